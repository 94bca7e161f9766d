// Daily board, submissions and the automatic refresh.
#include "online/playfab_leaderboard_manager.h"

#include <cstdio>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "online/known_players.h"
#include "online/leaderbord_reward.h"
#include "online/play_fab_log_in.h"
#include "online/player_score_prefab.h"
#include "online/world_explore_manager.h"
#include "state/player.h"
#include "ui/canvas_manager.h"

namespace {

// Sends statistic updates and runs the daily board: opening it requests the top rows, a usable
// answer rebuilds the table, and a further request per row fetches the player's data that fills
// it. The callbacks hold weak handles, because the board or a row can be gone when an answer
// arrives. A failed or unusable board answer sets one flag, which Update shows only while the
// sign-in has no message of its own. Two endless routines drive the countdown and the refresh of
// the world map's board.
constexpr const char* kPictureKey = "ProfilePictureID";

// A row's name: the display name, or a stand-in made from the identifier for a player who has
// not chosen one.
std::string ShownName(const online::LeaderboardEntry& e) {
    if (!e.display_name.empty()) return e.display_name;
    // The identifier "A1B2C3" becomes "Wayfarer A1B2"; one shorter than four characters is used
    // whole.
    return "Wayfarer " + e.player_id.substr(0, 4);
}

}  // namespace

// True means the update was handed to the client, not that the service accepted it: a failure
// arrives later and is only logged.
bool PlayfabLeaderboardManager::SubmitScore(int playerScore, const std::string& LeaderboardName) {
    auto* client = PlayFabLogIn::SignedInClient("SubmitScore");
    if (!client) return false;
    client->update_player_statistics(
        {{{LeaderboardName, playerScore}}},
        PlayFabLogIn::Reached<online::UpdatePlayerStatisticsResult>(
            [](const online::UpdatePlayerStatisticsResult&) {
                engine::Log::Debug("Successfully submitted high score");
            }),
        PlayFabLogIn::Failed([](const online::BackendError& e) { engine::Log::Debug(e.Report()); }));
    return true;
}

void PlayfabLeaderboardManager::ShowCanvas() {
    // The first tier in list order above today's count wins, so the list has to rise for this to
    // be the nearest one. With tiers at 10, 50 and 100 and 20 kills today, the 50 tier is next and
    // 30 kills remain; at exactly 50 kills the next is 100.
    const FameData* next = nullptr;
    if (leaderboardReward)
        for (const FameData& tier : leaderboardReward->FameRewardList)
            if (tier.MonsterKillReq > Player::todayMonsterKilled) {
                next = &tier;
                break;
            }
    if (next) {
        nextReward = next->Reward;
        monsterToKill = next->MonsterKillReq - Player::todayMonsterKilled;
    }
    CanvasManager::Show(LeaderboardCanvas);
    if (LeaderboardTitle) LeaderboardTitle->SetTerm("LEADERBOARD_MONSTER_KILLER_DAILY_TITLE");
    RequestLeaderboard(LeaderbordReward::kDailyStatistic, kDailyRows);
    if (leaderboardDesc) {
        // With every tier reached the line says so instead of naming a tier already taken.
        leaderboardDesc->SetTerm(next ? "LEADERBOARD_NEXT_REWARD" : "LEADERBOARD_ALL_REWARDS");
        leaderboardDesc->SetParameter("REWARD", std::to_string(nextReward));
        leaderboardDesc->SetParameter("ENEMY", std::to_string(monsterToKill));
    }
    if (todayReward && leaderboardReward)
        todayReward->SetParameter(
            "REWARD", std::to_string(leaderboardReward->calculateFameReward(Player::todayMonsterKilled)));
    // The kept id outlives the call, so opening the board again finds the first countdown still
    // running.
    if (!engine::Runtime::Current().scheduler().IsRunning(countdown_))
        countdown_ = StartCoroutine(RefresfDailyLeaderboard());
}

void PlayfabLeaderboardManager::RequestLeaderboard(const std::string& name, int count) {
    // Asked first so that a board opened before the sign-in returns quietly; SignedInClient would
    // log a line.
    if (!PlayFabLogIn::isPlayFabLoggedIn) return;
    auto* client = PlayFabLogIn::SignedInClient("RequestLeaderboard");
    if (!client) return;
    engine::Weak<PlayfabLeaderboardManager> self(this);
    client->get_leaderboard(
        {name, 0, count},
        PlayFabLogIn::Reached<online::GetLeaderboardResult>(
            [self, count](const online::GetLeaderboardResult& r) {
                auto* s = self.get();
                if (!s) return;
                std::string why;
                // An unusable answer leaves the rows already on screen, since the table is cleared
                // only once DisplayLeaderboard runs.
                if (!Usable(r, count, why)) {
                    engine::Log::Warning("The daily board's answer is not usable: " + why);
                    s->requestFailed_ = true;
                    return;
                }
                s->requestFailed_ = false;
                s->DisplayLeaderboard(r);
            }),
        PlayFabLogIn::Failed([self](const online::BackendError& e) {
            engine::Log::Debug(e.Report());
            if (auto* s = self.get()) s->requestFailed_ = true;
        }));
}

// Rows are created at once in the order of the answer, while their texts arrive one by one in
// whatever order the data requests finish. Without a client the rows stay as instantiated.
void PlayfabLeaderboardManager::DisplayLeaderboard(const online::GetLeaderboardResult& result) {
    ClearTable();
    auto* client = PlayFabLogIn::SignedInClient("DisplayLeaderboard");
    if (!Parent || !SimplePlayerScorePrefab) return;
    // Empty while nobody is signed in. Usable refuses rows with an empty identifier, so in a
    // checked answer no row then matches by accident.
    const std::string me = PlayFabLogIn::Running() ? PlayFabLogIn::Running()->PlayerId() : std::string{};
    for (const auto& entry : result.leaderboard) {
        engine::Node* row = Parent->Instantiate(SimplePlayerScorePrefab);
        if (!row) continue;
        // Recorded before the component is looked up, so ClearTable also removes a row that has no
        // PlayerScorePrefab.
        Scores.push_back(row);
        auto* prefab = row->Get<PlayerScorePrefab>();
        if (!prefab) continue;
        if (entry.player_id == me) row->layout.border = engine::Color::Hex(0xFFD15C);  // the player's own row
        if (!client) continue;
        engine::Weak<PlayerScorePrefab> weak(prefab);
        engine::Weak<PlayfabLeaderboardManager> self(this);
        client->get_player_data(
            {entry.player_id, {}},
            PlayFabLogIn::Reached<online::GetPlayerDataResult>(
                [weak, self, entry](const online::GetPlayerDataResult& d) {
                    // Comes before the handles are checked, so the player's data is noted even
                    // when the row is already gone.
                    KnownPlayers::Running().Note(entry.player_id, entry.display_name, d.data);
                    auto* row = weak.get();
                    auto* s = self.get();
                    if (!row || !s) return;
                    // Positions count from 0 and places from 1. Widening before the addition keeps
                    // the largest int from overflowing.
                    const std::string place = std::to_string(static_cast<long long>(entry.position) + 1);
                    const auto it = d.data.find(kPictureKey);
                    if (it != d.data.end()) {
                        // Has to be set before Populate, which reads it to show or hide the
                        // reward.
                        row->isWithReward = true;
                        const int fame = s->leaderboardReward
                                             ? s->leaderboardReward->calculateFameReward(entry.stat_value)
                                             : 0;
                        row->Populate(ShownName(entry), std::to_string(entry.stat_value), it->second.value,
                                      place, std::to_string(fame));
                    } else {
                        // A player with no stored picture gets a name from PlayerBots, no score
                        // and portrait 0. The name is drawn anew on each rebuild, so it can change
                        // between refreshes.
                        const int i = engine::Random::Range(0, 20);
                        // A list too short for the drawn index gives an empty name instead of a
                        // read past its end.
                        const std::string bot = static_cast<std::size_t>(i) < s->PlayerBots.size()
                                                    ? s->PlayerBots[static_cast<std::size_t>(i)]
                                                    : std::string{};
                        row->Populate(bot, "", "0", place, "0");
                    }
                }),
            PlayFabLogIn::Failed([](const online::BackendError& e) { engine::Log::Debug(e.Report()); }));
    }
}

void PlayfabLeaderboardManager::ClearTable() {
    for (engine::Node* row : Scores) row->Destroy();
    // The list holds plain pointers, so it is emptied with the rows; otherwise the next call would
    // destroy them a second time.
    Scores.clear();
}

engine::Routine PlayfabLeaderboardManager::RefresfDailyLeaderboard() {
    for (;;) {
        // Written before the wait, so the label is right as soon as the routine runs instead of a
        // second later.
        if (timerLabel) timerLabel->SetParameter("TIME", TimeLeftInDay(engine::UtcNow()));
        co_await engine::wait_seconds(1);
    }
}

engine::Routine PlayfabLeaderboardManager::AutomaticRefreshLeaderBoard() {
    for (;;) {
        // Waiting first puts the first refresh one full interval after the start. The map is
        // looked up anew each round, and a round without one is skipped.
        co_await engine::wait_seconds(kAutomaticRefreshSeconds);
        if (auto* world = engine::Runtime::Current().FindObjectOfType<WorldExploreManager>())
            world->RequestLeaderboard(LeaderbordReward::kFameStatistic);
    }
}

std::string PlayfabLeaderboardManager::TimeLeftInDay(const engine::DateTime& utc) {
    // Ending one tick before midnight keeps the hours below 24: at 00:00:00 the label reads
    // 23:59:59, and at 22:30:00 it reads 01:29:59.
    const engine::DateTime end = utc.Date().AddDays(1).AddTicks(-1);
    const engine::TimeSpan left = end - utc;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    return text;
}

bool PlayfabLeaderboardManager::Usable(const online::GetLeaderboardResult& result, int count,
                                       std::string& why) {
    // Fewer rows than asked for, even none, are accepted.
    if (static_cast<int>(result.leaderboard.size()) > count) {
        why = std::to_string(result.leaderboard.size()) + " rows for " + std::to_string(count) + " asked";
        return false;
    }
    // Starting at 0 also refuses a negative first position. Equal positions pass, so 0, 1, 1, 2 is
    // usable and 0, 2, 1 is not.
    int last = 0;
    for (const auto& e : result.leaderboard) {
        if (e.position < last) {
            why = "positions go down";
            return false;
        }
        // An identifier longer than 64 characters is refused under the same reason as an empty
        // one.
        if (e.player_id.empty() || e.player_id.size() > 64) {
            why = "a row without a player identifier";
            return false;
        }
        last = e.position;
    }
    return true;
}

void PlayfabLeaderboardManager::Update() {
    // Another screen chosen from the navigation hides the board, as it does the map.
    if (canvas && LeaderboardCanvas && canvas->CurrentPanel != CanvasManager::MainPanels::Log &&
        LeaderboardCanvas->alpha > 0.f)
        CanvasManager::Hide(LeaderboardCanvas);
    std::string term = PlayFabLogIn::StateTerm();
    // The sign-in state goes first, because a failed board request says little while the service
    // itself is out of reach.
    if (term.empty() && requestFailed_) term = "ONLINE_BOARD_FAILED";
    status.Show(term);
}
