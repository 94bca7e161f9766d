// The backend sign-in of this device, once per start with retries, and the player's own data on
// the backend (display name, portrait). Every game call to the backend goes through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "online/backend_client.h"

class PlayFabLogIn : public engine::Component {
  public:
    // What the online screens tell the player.
    enum class State {
        Off,          // no backend address is set
        NoNetwork,    // the device reports no network
        SigningIn,    // the first sign-in is on its way
        Unreachable,  // the service did not answer (sign-in or a later call); retried
        SignedIn,
    };

    // True from the first successful sign-in to the end of the run.
    static inline bool isPlayFabLoggedIn = false;

    // The address of the service ("http://host:port"); empty switches the backend off. Set by the
    // scene before the component starts.
    std::string backendAddress;

    // The sign-in of this run; null before the scene is built.
    static PlayFabLogIn* Running();
    State state() const;
    // The term a screen shows for the state; empty when signed in and reachable.
    static std::string StateTerm();
    // The client for a call that needs the signed-in player; null (and a debug line naming the
    // call) before the sign-in, so no request ever carries an unset entity key.
    static online::BackendClient* SignedInClient(const char* call);
    // Wraps a handler so the outcome of every call updates the reachability the screens show.
    template <class Result>
    static online::BackendClient::ResultHandler<Result> Reached(std::function<void(const Result&)> handler);
    static online::BackendClient::ErrorHandler Failed(
        std::function<void(const online::BackendError&)> handler);
    // Calls sent and not yet handled (tests and scripted runs wait for them).
    std::size_t Pending() const { return client_ ? client_->pending() : 0; }
    // The signed-in player's backend identifier (leaderboard rows), empty before the sign-in.
    const std::string& PlayerId() const { return playerId_; }

    void LogIn();
    // Another address from the options: the old client goes (its answers with it) and the sign-in
    // starts over.
    void Reconnect(const std::string& address);
    void OnLoginSuccess(const online::LoginResult& result);
    void OnLoginFailure(const online::BackendError& error);

    static std::string ReturnMobileID();
    static void UpdateDisplayName(const std::string& UserName);
    static void UpdatePlayerData(const std::string& profilePictureID);
    static void GetUserData(const std::string& key, const std::string& id);

    // Waits between failed sign-ins, in seconds of real time: doubled after each failure up to the cap.
    static constexpr double kFirstRetry = 2;
    static constexpr double kMaxRetry = 120;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string kindName() const override { return "PlayFabLogIn"; }

  private:
    engine::Routine RetryLogIn(double wait);
    void NoteReached(bool reached);

    std::unique_ptr<online::BackendClient> client_;
    std::string playerId_;
    bool loginInFlight_ = false;
    bool noNetwork_ = false;
    bool reachable_ = true;
    double nextRetry_ = kFirstRetry;
};

template <class Result>
online::BackendClient::ResultHandler<Result> PlayFabLogIn::Reached(
    std::function<void(const Result&)> handler) {
    return [handler = std::move(handler)](const Result& r) {
        if (auto* login = Running()) login->NoteReached(true);
        if (handler) handler(r);
    };
}
