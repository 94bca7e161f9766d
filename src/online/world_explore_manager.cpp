// The fame board of the world map and its slide.
#include "online/world_explore_manager.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "online/known_players.h"
#include "online/play_fab_log_in.h"
#include "online/player_score_prefab.h"
#include "online/playfab_leaderboard_manager.h"

// Requests the world map's fame board, rebuilds its rows from a usable answer and slides the panel
// open or closed. A row is created first and filled later by a request for that player's data; the
// callbacks hold weak handles, because the component or the row can be gone by then. Update shows
// the sign-in state and, only when that is empty, a failed board request. Show and Hide switch the
// state at once, while the height is still on its way.
void WorldExploreManager::RequestLeaderboard(const std::string& name) {
    auto* client = PlayFabLogIn::SignedInClient("WorldExploreManager.RequestLeaderboard");
    if (!client) return;
    engine::Weak<WorldExploreManager> self(this);
    client->get_leaderboard(
        {name, 0, kRows},
        PlayFabLogIn::Reached<online::GetLeaderboardResult>([self](const online::GetLeaderboardResult& r) {
            auto* s = self.get();
            if (!s) return;
            std::string why;
            if (!PlayfabLeaderboardManager::Usable(r, kRows, why)) {
                engine::Log::Warning("The fame board's answer is not usable: " + why);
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

void WorldExploreManager::DisplayLeaderboard(const online::GetLeaderboardResult& result) {
    // The old rows go even if the parent or the template is not set and no new ones can be made.
    ClearTable();
    auto* client = PlayFabLogIn::SignedInClient("WorldExploreManager.DisplayLeaderboard");
    if (!fameHeroParent || !FamePlayerPrefab) return;
    const std::string me = PlayFabLogIn::Running() ? PlayFabLogIn::Running()->PlayerId() : std::string{};
    for (const auto& entry : result.leaderboard) {
        engine::Node* row = fameHeroParent->Instantiate(FamePlayerPrefab);
        if (!row) continue;
        // Listed before the checks below, so ClearTable finds the row even if it is never filled.
        Scores.push_back(row);
        if (entry.player_id == me) row->layout.border = engine::Color::Hex(0xFFD15C);  // the player's own row
        auto* prefab = row->Get<PlayerScorePrefab>();
        if (!prefab || !client) continue;
        engine::Weak<PlayerScorePrefab> weak(prefab);
        client->get_player_data(
            {entry.player_id, {}},
            PlayFabLogIn::Reached<online::GetPlayerDataResult>(
                [weak, entry](const online::GetPlayerDataResult& d) {
                    KnownPlayers::Running().Note(entry.player_id, entry.display_name, d.data);
                    auto* row = weak.get();
                    if (!row) return;
                    const auto it = d.data.find("ProfilePictureID");
                    // Unlike on the daily board, a player with no stored picture gets no
                    // substitute name; the row stays as instantiated.
                    if (it == d.data.end()) {
                        engine::Log::Debug("Key not found");
                        return;
                    }
                    const std::string name = entry.display_name.empty()
                                                 ? "Wayfarer " + entry.player_id.substr(0, 4)
                                                 : entry.display_name;
                    // The reward "0" is visible only if the template itself sets isWithReward,
                    // since nothing here does.
                    row->Populate(name, std::to_string(entry.stat_value), it->second.value,
                                  std::to_string(static_cast<long long>(entry.position) + 1), "0");
                }),
            PlayFabLogIn::Failed([](const online::BackendError& e) { engine::Log::Debug(e.Report()); }));
    }
}

void WorldExploreManager::ClearTable() {
    for (engine::Node* row : Scores) row->Destroy();
    Scores.clear();
}

void WorldExploreManager::Slide(float to) {
    if (!PanelParent) return;
    auto& tweens = engine::Runtime::Current().tweens();
    // Drops a slide still under way, so that two tweens never write the height against each other.
    tweens.CancelAll(this);
    // Starting from the present height lets a slide turn round halfway without a jump: closing at
    // 264 runs from 264 to 64 and passes 164 at t = 0.5.
    const float from = PanelParent->layout.height;
    engine::Node* panel = PanelParent;
    tweens.Add(this, kSlideSeconds, false,
               [panel, from, to](float t) { panel->layout.height = from + (to - from) * t; });
}

void WorldExploreManager::Show() {
    Slide(kOpenHeight);
    if (PanelBody) PanelBody->Show();
    if (MainClose) {
        MainClose->node()->Show();
        MainClose->interactable = true;
    }
    isLogBig = true;
    state = State::isFullSize;
}

void WorldExploreManager::Hide() {
    Slide(kClosedHeight);
    if (PanelBody) PanelBody->Hide();
    if (MainClose) {
        // Switched off as well as hidden; Show restores both, so the two must change together.
        MainClose->interactable = false;
        MainClose->node()->Hide();
    }
    isLogBig = false;
    state = State::isSmall;
}

void WorldExploreManager::Move() {
    // This only ever opens: at full size the call does nothing, and closing goes through Hide.
    if (state == State::isSmall) Show();
}

void WorldExploreManager::Update() {
    std::string term = PlayFabLogIn::StateTerm();
    if (term.empty() && requestFailed_) term = "ONLINE_BOARD_FAILED";
    status.Show(term);
}

void WorldExploreManager::OnDestroy() {
    // The running tween writes through a plain pointer to the panel, so it must not outlive this
    // component. At shutdown the runtime may be gone already, hence the check.
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().tweens().CancelAll(this);
}
