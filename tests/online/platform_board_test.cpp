// The per-location boards of the world map on the service: this game's best level goes there when
// a level opens, and the board shows every player's best with the right places; signed out, the
// device's own best is shown.
#ifdef WAYFARER_SERVER_BINARY

#include <gtest/gtest.h>

#include "engine/label.h"
#include "exploration/world_location_prefab.h"
#include "kit/widgets.h"
#include "online/play_fab_log_in.h"
#include "online_fixture.h"

namespace online_test {
namespace {

constexpr const char* kMap = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Map";
constexpr const char* kExplore = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton";
constexpr const char* kNext = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Next";

struct PlatformBoard : OnlineGame {
    // Opens the board of a land from its card on the world map.
    void OpenBoard(const std::string& land) {
        ASSERT_TRUE(Press(kMap));
        for (auto* card : app->runtime().FindObjectsOfType<WorldLocationPrefab>())
            if (card->thisLocation && card->thisLocation->LocationName == land) {
                ASSERT_TRUE(card->node()->Find("Buttons/Leaderboard")->Get<engine::Button>()->Click());
                app->Advance(0.05);
                Settle();
                app->Advance(0.05);
                return;
            }
        FAIL() << "no card for " << land;
    }
    std::vector<std::pair<std::string, std::string>> Rows() {
        std::vector<std::pair<std::string, std::string>> out;
        if (auto* rows = Find("Popups/LandBoard/Rows"))
            for (auto& r : rows->children())
                if (!r->destroyed() && r->Find("Name"))
                    out.emplace_back(r->Find("Name")->Get<engine::Label>()->text(),
                                     r->Find("Level")->Get<engine::Label>()->text());
        return out;
    }
};

}  // namespace

TEST_F(PlatformBoard, ALevelOpenedGoesToTheLandsBoardWhichRanksEveryPlayer) {
    ASSERT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    OtherPlayer ana(backend.address(), "device-ana-000002"), nameless(backend.address(), "device-nn-0000002");
    ana.Name("Ana");
    ASSERT_TRUE(ana.Call<online::ReportPlatformScoreResult>(
        &online::BackendClient::report_platform_score,
        online::ReportPlatformScoreRequest{"murgia_highest_level", 4}));
    ASSERT_TRUE(nameless.Call<online::ReportPlatformScoreResult>(
        &online::BackendClient::report_platform_score,
        online::ReportPlatformScoreRequest{"murgia_highest_level", 0}));
    Player::PlayerName = std::string("Mira");
    PlayFabLogIn::UpdateDisplayName("Mira");
    Settle();

    // This game opens level 1 of Murgia: its score is the level it completed (0), then 1.
    auto& murgia = *(*Player::locationData)["Murgia"];
    for (int level = 0; level < 2; ++level) {
        murgia.currentPoints = murgia.currentMaxPoints - 1;
        ASSERT_TRUE(Press(kExplore));  // the tap that completes the level
        ASSERT_TRUE(Press(kNext)) << level;
    }
    ASSERT_EQ(murgia.maxUnlockedLocation, 2);
    OpenBoard("Murgia");
    EXPECT_EQ(Rows(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"1. Ana", "level 5"}, {"2. Mira", "level 2"}, {"3. A nameless wayfarer", "level 1"}}));
    EXPECT_EQ(Find("Popups/LandBoard/Rows/Row1/Name")->Get<engine::Label>()->color, kit::colors::Gold)
        << "this player's row is marked";
}

TEST_F(PlatformBoard, WithoutTheServiceTheDevicesOwnBestIsShown) {
    auto& murgia = *(*Player::locationData)["Murgia"];
    murgia.currentPoints = murgia.currentMaxPoints - 1;
    ASSERT_TRUE(Press(kExplore));
    ASSERT_TRUE(Press(kNext));
    backend.Stop();
    OpenBoard("Murgia");
    EXPECT_EQ(Find("Popups/LandBoard"), nullptr);
    bool localShown = false;
    for (auto* label : app->runtime().FindObjectsOfType<engine::Label>())
        localShown =
            localShown || (label->term() == "LEADERBOARD_LOCAL_BEST" && label->node()->activeInHierarchy());
    EXPECT_TRUE(localShown) << "the device's best, level 1";
}

}  // namespace online_test

#endif
