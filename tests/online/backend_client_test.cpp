// BackendClient: handlers on the polling thread, backend off, transport failures and error bodies.
#include "online/backend_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace online {
namespace {

// A stand-in service on a loopback port that answers from a canned table.
class StubService {
  public:
    // The routes are registered before the server thread starts, so the table is complete when the
    // first request arrives. Each route gives one kind of answer: a good login, a JSON error,
    // valid JSON of the wrong shape, and an error whose body is not JSON.
    StubService() {
        server_.Post("/v1/login/device", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                R"({"SessionTicket": "t-123", "PlayerId": "P1", "EntityKey": {"Id": "E1", "Type": "player"},
                                "NewlyCreated": true})",
                "application/json");
        });
        server_.Post("/v1/player/display-name", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // Kept so the test can see what the client really sent, not just what it stored.
            last_authorization_ = req.get_header_value("Authorization");
            res.status = 403;
            res.set_content(R"({"Status": 403, "Code": "not_owner", "Message": "no"})", "application/json");
        });
        server_.Post("/v1/leaderboard/get", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"Leaderboard": "not a list"})", "application/json");
        });
        server_.Post("/v1/statistics/update", [](const httplib::Request&, httplib::Response& res) {
            res.status = 502;
            res.set_content("<html>gateway</html>", "text/html");
        });
        // Binding here rather than on the thread means the port is known once the constructor
        // returns. Letting the system pick it avoids clashes with ports already in use.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the listening loop runs is lost and the join below would wait forever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StubService() {
        // Stopping makes the listening call return, which lets the join finish. A std::thread
        // destroyed while still joinable would end the program.
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, so the caller never holds a reference to a string the
    // server thread may be writing.
    std::string last_authorization() const {
        std::lock_guard lock(mutex_);
        return last_authorization_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;  // the header is written on the server's thread
    std::string last_authorization_;
};

// Polls like the frame loop until `done` or five seconds pass.
void poll_until(BackendClient& client, const bool& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A plain bool is enough because the handlers that set it run inside poll() on this same
    // thread. On timeout the loop just returns, so callers must check the outcome themselves.
    while (!done && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(BackendClient, EmptyAddressFailsEveryCallOnTheNextPoll) {
    BackendClient client({"", 1});
    EXPECT_FALSE(client.enabled());
    std::string code;
    bool result_called = false;
    // Even a call that cannot be sent is queued: it counts as pending until poll() runs its error
    // handler, and no handler runs inside the call itself.
    client.get_leaderboard(
        {"Best Players", 0, 10}, [&](const GetLeaderboardResult&) { result_called = true; },
        [&](const BackendError& e) { code = e.code; });
    EXPECT_TRUE(code.empty()) << "handlers wait for poll()";
    EXPECT_EQ(client.pending(), 1u);
    EXPECT_EQ(client.poll(), 1u);
    EXPECT_EQ(code, "backend_off");
    EXPECT_FALSE(result_called);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(BackendClient, ResultsRunOnThePollingThreadAndTheTicketIsSentAfterLogin) {
    StubService stub;
    BackendClient client({stub.address(), 2});
    // The test thread does the polling, so a handler that ran on another thread would report a
    // different id.
    const auto main_thread = std::this_thread::get_id();
    bool done = false;
    LoginResult login;
    client.login_with_device(
        {"device-12345678", true},
        [&](const LoginResult& r) {
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            login = r;
            done = true;
        },
        [&](const BackendError& e) {
            ADD_FAILURE() << e.Report();
            done = true;
        });
    poll_until(client, done);
    ASSERT_TRUE(done);
    EXPECT_EQ(login.player_id, "P1");
    EXPECT_EQ(login.entity, (EntityKey{"E1", "player"}));
    // The client takes the ticket out of the login answer by itself; the next call passes none,
    // yet the stub must see it in the header.
    EXPECT_EQ(client.session_ticket(), "t-123");

    // Without this reset the next wait would return at once, before any answer had come.
    done = false;
    BackendError error;
    client.update_display_name(
        {"Hero"}, [&](const UpdateDisplayNameResult&) { done = true; },
        [&](const BackendError& e) {
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            error = e;
            done = true;
        });
    poll_until(client, done);
    EXPECT_EQ(stub.last_authorization(), "Bearer t-123");
    EXPECT_EQ(error.status, 403);
    EXPECT_EQ(error.code, "not_owner");
    EXPECT_EQ(error.Report(), "403 not_owner: no");
}

TEST(BackendClient, BrokenAnswersAndUnreachableServiceReachTheErrorHandler) {
    StubService stub;
    BackendClient client({stub.address(), 1});
    // Wrapping each request in a function lets calls with different argument types share one loop
    // and one set of checks.
    struct Case {
        const char* what;
        std::function<void(BackendClient::ErrorHandler)> call;
        int status;
        const char* code;
    };
    // The first answer arrives as a normal HTTP success and fails only when its body is read, so
    // its status is 0. The second keeps the 502 it came with, though its body cannot be read
    // either.
    const Case cases[] = {
        {"body of the wrong shape",
         [&](auto on_error) {
             client.get_leaderboard({"X", 0, 1}, nullptr, on_error);
         },
         0, "bad_response"},
        {"error without JSON",
         [&](auto on_error) {
             client.update_player_statistics({{{"X", 1}}}, nullptr, on_error);
         },
         502, "bad_response"},
    };
    for (const Case& c : cases) {
        bool done = false;
        BackendError error;
        c.call([&](const BackendError& e) {
            error = e;
            done = true;
        });
        poll_until(client, done);
        EXPECT_EQ(error.status, c.status) << c.what;
        EXPECT_EQ(error.code, c.code) << c.what;
    }

    // Nothing listens on port 1 of loopback.
    BackendClient nowhere({"http://127.0.0.1:1", 1, std::chrono::milliseconds(2000)});
    bool done = false;
    std::string code;
    nowhere.login_with_device({"device-12345678", true}, nullptr, [&](const BackendError& e) {
        code = e.code;
        done = true;
    });
    poll_until(nowhere, done);
    EXPECT_EQ(code, "network_error");
}

TEST(BackendClient, DestroyingWithCallsInFlightRunsNoHandler) {
    StubService stub;
    // Declared outside the client's scope, so it outlives the handlers that refer to it. It is
    // atomic so that a handler wrongly run on another thread would still be counted properly.
    std::atomic<int> handled{0};
    {
        BackendClient client({stub.address(), 1});
        // Twenty calls are queued and poll() is never called, so the client is destroyed at the
        // end of this block with their handlers still unrun. They must be dropped, not run during
        // destruction.
        for (int i = 0; i < 20; ++i)
            client.login_with_device(
                {"device-12345678", true}, [&](const LoginResult&) { ++handled; },
                [&](const BackendError&) { ++handled; });
    }
    EXPECT_EQ(handled.load(), 0);
}

}  // namespace
}  // namespace online
