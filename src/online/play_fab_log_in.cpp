// Backend sign-in with retries, the player's data and the guard every backend call passes.
#include "online/play_fab_log_in.h"

#include <algorithm>
#include <thread>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "online/leaderbord_reward.h"
#include "online/playfab_leaderboard_manager.h"
#include "online/world_explore_manager.h"
#include "state/internet_checker.h"
#include "state/player.h"

namespace {

constexpr const char* kPictureKey = "ProfilePictureID";

// The service makes 16 hex characters; anything else in the answer is not a key to send back.
bool usableEntity(const online::EntityKey& key) {
    if (key.type != "player" || key.id.empty() || key.id.size() > 64) return false;
    return std::all_of(key.id.begin(), key.id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The run's sign-in, set when it wakes; it reads null once the component is gone.
struct RunningLogIn {
    engine::Weak<PlayFabLogIn> login;
};

}  // namespace

PlayFabLogIn* PlayFabLogIn::Running() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    // Kept for the run: the status lines ask in every frame, and a search walks every component.
    auto& rt = engine::Runtime::Current();
    PlayFabLogIn* kept = rt.PerRun<RunningLogIn>().login.get();
    return kept && kept->isActiveAndEnabled() ? kept : rt.FindObjectOfType<PlayFabLogIn>();
}

PlayFabLogIn::State PlayFabLogIn::state() const {
    // Before Start the client is not made yet, but a set address means a sign-in is coming.
    if (!client_) return backendAddress.empty() ? State::Off : State::SigningIn;
    if (!client_->enabled()) return State::Off;
    if (noNetwork_) return State::NoNetwork;
    if (!reachable_) return State::Unreachable;
    if (!isPlayFabLoggedIn) return State::SigningIn;
    return State::SignedIn;
}

std::string PlayFabLogIn::StateTerm() {
    auto* login = Running();
    switch (login ? login->state() : State::Off) {
        case State::Off:
            return "ONLINE_OFF";
        case State::NoNetwork:
            return "ONLINE_NO_NETWORK";
        case State::SigningIn:
            return "ONLINE_SIGNING_IN";
        case State::Unreachable:
            return "ONLINE_UNREACHABLE";
        case State::SignedIn:
            return {};
    }
    return {};
}

online::BackendClient* PlayFabLogIn::SignedInClient(const char* call) {
    auto* login = Running();
    if (!login || !login->client_ || !isPlayFabLoggedIn || !Player::entityId || Player::entityId->empty()) {
        engine::Log::Debug(std::string("not signed in: ") + call + " is not sent");
        return nullptr;
    }
    return login->client_.get();
}

online::BackendClient::ErrorHandler PlayFabLogIn::Failed(
    std::function<void(const online::BackendError&)> handler) {
    return [handler = std::move(handler)](const online::BackendError& e) {
        if (auto* login = Running()) {
            if (e.status == 0 && e.code == "network_error") login->NoteReached(false);
            // A ticket that ran out (or a service that forgot it) is renewed by a fresh sign-in.
            if (e.status == 401 && !login->loginInFlight_) login->LogIn();
        }
        if (handler) handler(e);
    };
}

void PlayFabLogIn::NoteReached(bool reached) {
    reachable_ = reached;
}

void PlayFabLogIn::LogIn() {
    if (!client_ || !client_->enabled() || loginInFlight_) return;
    if (!InternetChecker::isInternetConnected()) {
        // Without a network there is no sign-in for this run.
        noNetwork_ = true;
        engine::Log::Debug("Brak połączenia z internetem");
        return;
    }
    noNetwork_ = false;
    loginInFlight_ = true;
    engine::Weak<PlayFabLogIn> self(this);
    client_->login_with_device(
        {ReturnMobileID(), true},
        [self](const online::LoginResult& r) {
            if (auto* s = self.get()) s->OnLoginSuccess(r);
        },
        [self](const online::BackendError& e) {
            if (auto* s = self.get()) s->OnLoginFailure(e);
        });
}

void PlayFabLogIn::Reconnect(const std::string& address) {
    StopAllCoroutines();
    // The old client waits for its calls in flight (up to its timeout) when it goes: not on the
    // frame. Its answers are dropped unread.
    if (client_) std::thread([old = std::move(client_)]() mutable { old.reset(); }).detach();
    backendAddress = address;
    isPlayFabLoggedIn = false;
    Player::entityId = NullableString{};
    Player::entityType = NullableString{};
    playerId_.clear();
    loginInFlight_ = false;
    noNetwork_ = false;
    reachable_ = true;
    nextRetry_ = kFirstRetry;
    client_ = std::make_unique<online::BackendClient>(online::BackendClient::Settings{backendAddress});
    LogIn();
}

void PlayFabLogIn::OnLoginSuccess(const online::LoginResult& result) {
    loginInFlight_ = false;
    if (!usableEntity(result.entity) || result.player_id.empty() || result.session_ticket.empty()) {
        OnLoginFailure({0, "bad_response", "the sign-in answer holds no usable player key"});
        return;
    }
    reachable_ = true;
    nextRetry_ = kFirstRetry;
    // On the desktop the platform's game-services sign-in is this one.
    Player::isGPGSuccess = true;
    const bool first = !isPlayFabLoggedIn;
    Player::entityId = result.entity.id;
    Player::entityType = result.entity.type;
    playerId_ = result.player_id;
    engine::Log::Debug("Signed in to the game service as " + result.player_id);
    if (!first) return;  // a renewed ticket: the start-of-run work is done

    // The day that ended while the game was closed: its fame goes to "Best Players".
    isPlayFabLoggedIn = true;
    const auto today = engine::UtcNow().Date();
    if (Player::todayMonsterKilledDay.ToUniversalTime().Date().ticks < today.ticks &&
        InternetChecker::isInternetConnected() && Player::todayMonsterKilled != 0) {
        auto* reward = engine::Runtime::Current().FindObjectOfType<LeaderbordReward>();
        const int fame = reward ? reward->calculateFameReward(Player::todayMonsterKilled) : 0;
        PlayfabLeaderboardManager::SubmitScore(fame, LeaderbordReward::kFameStatistic);
        Player::todayMonsterKilledDay = engine::UtcNow();
        Player::todayMonsterKilled = 0;
        PlayfabLeaderboardManager::SubmitScore(0, LeaderbordReward::kDailyStatistic);
    }
    // Other players read the portrait and the key that guild administrators need.
    UpdatePlayerData(std::to_string(Player::PortraitID));
    if (Player::PlayerName && !Player::PlayerName->empty()) UpdateDisplayName(*Player::PlayerName);
    if (auto* world = engine::Runtime::Current().FindObjectOfType<WorldExploreManager>())
        world->RequestLeaderboard(LeaderbordReward::kFameStatistic);
    if (auto* boards = engine::Runtime::Current().FindObjectOfType<PlayfabLeaderboardManager>())
        StartCoroutine(boards->AutomaticRefreshLeaderBoard());
}

void PlayFabLogIn::OnLoginFailure(const online::BackendError& error) {
    loginInFlight_ = false;
    Player::isGPGSuccess = false;
    // Whatever the reason, online play waits for a later try.
    reachable_ = false;
    engine::Log::Warning("Sign-in to the game service failed: " + error.Report());
    StartCoroutine(RetryLogIn(nextRetry_));
    nextRetry_ = std::min(nextRetry_ * 2, kMaxRetry);
}

engine::Routine PlayFabLogIn::RetryLogIn(double wait) {
    co_await engine::wait_realtime(wait);
    LogIn();
}

std::string PlayFabLogIn::ReturnMobileID() {
    const auto& id = engine::Platform::Instance().deviceId;
    return id ? id->DeviceId() : std::string{};
}

void PlayFabLogIn::UpdateDisplayName(const std::string& UserName) {
    auto* client = SignedInClient("UpdateDisplayName");
    if (!client) return;
    client->update_display_name(
        {UserName}, Reached<online::UpdateDisplayNameResult>([](const online::UpdateDisplayNameResult& r) {
            engine::Log::Debug("Display name: " + r.display_name);
        }),
        Failed([](const online::BackendError& e) { engine::Log::Debug(e.Report()); }));
}

void PlayFabLogIn::UpdatePlayerData(const std::string& profilePictureID) {
    auto* client = SignedInClient("UpdatePlayerData");
    if (!client) return;
    online::UpdatePlayerDataRequest request;
    request.data[kPictureKey] = profilePictureID;
    // Guild administrators need the entity key to accept an application or remove a member.
    request.data["EntityId"] = *Player::entityId;
    request.permission = online::DataPermission::Public;
    client->update_player_data(
        request, Reached<online::UpdatePlayerDataResult>([](const online::UpdatePlayerDataResult&) {
            engine::Log::Debug("Player data updated");
        }),
        Failed([](const online::BackendError& e) { engine::Log::Debug(e.Report()); }));
}

void PlayFabLogIn::GetUserData(const std::string& key, const std::string& id) {
    auto* client = SignedInClient("GetUserData");
    if (!client) return;
    client->get_player_data({id, {}},
                            Reached<online::GetPlayerDataResult>([key](const online::GetPlayerDataResult& r) {
                                const auto it = r.data.find(key);
                                if (it == r.data.end())
                                    engine::Log::Debug("Key not found");
                                else
                                    engine::Log::Debug(key + " " + it->second.value);
                            }),
                            Failed([](const online::BackendError& e) { engine::Log::Debug(e.Report()); }));
}

void PlayFabLogIn::Awake() {
    engine::Runtime::Current().PerRun<RunningLogIn>().login = this;
    isPlayFabLoggedIn = false;
    Player::entityId = NullableString{};
    Player::entityType = NullableString{};
}

void PlayFabLogIn::Start() {
    // The scene sets the address after adding the component, so the client is made here.
    client_ = std::make_unique<online::BackendClient>(online::BackendClient::Settings{backendAddress});
    LogIn();
}

void PlayFabLogIn::Update() {
    if (!client_) return;
    // Answers come from outside the frame loop: while calls are out no frame is passed over, and
    // what an answer changed is news to the frame loop (and to the window, which draws it).
    const std::size_t handled = client_->poll();
    if (handled > 0 || client_->pending() > 0) engine::Runtime::Current().MarkChanged();
}

void PlayFabLogIn::OnDestroy() {
    client_.reset();
    isPlayFabLoggedIn = false;
}
