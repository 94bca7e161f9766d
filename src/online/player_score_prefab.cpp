// Filling a leaderboard row.
#include "online/player_score_prefab.h"

#include <charconv>

#include "engine/node.h"

// Puts ready-made text into the row's optional widgets, picks the portrait from the identifier
// text and shows the reward only on rows flagged for it.
void PlayerScorePrefab::Populate(const std::string& name, const std::string& score, const std::string& ID,
                                 const std::string& place, const std::string& reward) {
    node()->Show();
    int index = 0;
    const auto [ptr, ec] = std::from_chars(ID.data(), ID.data() + ID.size(), index);
    // The whole text must be a number: "7" gives 7, while "7a", an empty text or an overflow falls
    // back to portrait 0.
    if (ec != std::errc{} || ptr != ID.data() + ID.size()) index = 0;
    if (PlayerName) PlayerName->SetText(name);
    if (PlayerScore) PlayerScore->SetText(score);
    if (PlayerPlace) PlayerPlace->SetText(place);
    if (PlayerProfileImage && portraitOf) {
        std::string picture = portraitOf(index);
        if (picture.empty()) picture = portraitOf(0);
        PlayerProfileImage->picture = picture;
    }
    if (PlayerReward) {
        if (isWithReward) {
            PlayerReward->node()->Show();
            PlayerReward->SetParameter("FAME", reward);
        } else {
            PlayerReward->node()->Hide();
        }
    }
}
