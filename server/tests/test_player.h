// TestPlayer: one game client of the backend, with calls that wait for their handler.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "online/backend_client.h"

namespace backend_test {

template <typename Result>
struct Outcome {
    std::optional<Result> result;
    std::optional<online::BackendError> error;

    bool ok() const { return result.has_value(); }
    // The error code, or "ok": lets a table of cases compare one string.
    std::string code() const { return error ? error->code : std::string("ok"); }
};

class TestPlayer {
  public:
    explicit TestPlayer(const std::string& address)
        : client_({address, 1, std::chrono::milliseconds(10000)}) {}

    // Sends through the client library and polls on this thread, as the frame
    // loop does, until the result or the error handler has run.
    template <typename Result, typename Request, typename Method>
    Outcome<Result> call(Method method, const Request& request) {
        Outcome<Result> outcome;
        bool done = false;
        const auto caller = std::this_thread::get_id();
        (client_.*method)(
            request,
            [&](const Result& r) {
                EXPECT_EQ(std::this_thread::get_id(), caller) << "result handler off the polling thread";
                outcome.result = r;
                done = true;
            },
            [&](const online::BackendError& e) {
                EXPECT_EQ(std::this_thread::get_id(), caller) << "error handler off the polling thread";
                outcome.error = e;
                done = true;
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            if (client_.poll() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!done) ADD_FAILURE() << "no handler ran within 15 s";
        return outcome;
    }

    // Logs in (creating the account) and remembers who this player is.
    online::LoginResult login(const std::string& device_id) {
        auto outcome = call<online::LoginResult>(&online::BackendClient::login_with_device,
                                                 online::LoginWithDeviceRequest{device_id, true});
        if (!outcome.ok()) {
            ADD_FAILURE() << "login failed: " << outcome.error->Report();
            return {};
        }
        login_ = *outcome.result;
        return login_;
    }

    const std::string& player_id() const { return login_.player_id; }
    const online::EntityKey& entity() const { return login_.entity; }
    online::BackendClient& client() { return client_; }

  private:
    online::BackendClient client_;
    online::LoginResult login_;
};

}  // namespace backend_test
