// Running the service: health path, log lines, SIGTERM, restarts and two instances on one database.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "server_fixture.h"

namespace backend_test {
namespace {

using online::BackendClient;

class WayfarerServer : public ServerFixture {};

TEST_F(WayfarerServer, HealthLogLinesAndCleanShutdown) {
    // The ticket is copied out of the block because the player is gone by the time the log is
    // searched for it.
    std::string ticket;
    {
        auto p = player("device-ops-00001");
        ticket = p->client().session_ticket();
        httplib::Client client("127.0.0.1", server->port());
        auto res = client.Get("/v1/health");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(nlohmann::json::parse(res->body).value("Status", ""), "ok");
    }
    // The log is read after the stop so that it includes the lines written during shutdown. The
    // block above has already closed the clients.
    EXPECT_EQ(server->stop(), 0);
    std::istringstream lines(server->log());
    std::string line;
    std::vector<std::string> events;
    while (std::getline(lines, line)) {
        // Parsing without exceptions lets a line that is not JSON fail with its text shown.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        events.push_back(j.value("event", ""));
        EXPECT_EQ(line.find(ticket), std::string::npos) << "ticket in the log";
        EXPECT_EQ(line.find("device-ops-00001"), std::string::npos) << "device id in the log";
    }
    // back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(events.empty());
    EXPECT_NE(std::find(events.begin(), events.end(), "listening"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "request"), events.end());
    EXPECT_EQ(events.back(), "stopped");
}

TEST_F(WayfarerServer, InstancesShareOneDatabaseAndSurviveRestarts) {
    auto p = player("device-ops-00002");
    ASSERT_TRUE(p->call<online::UpdatePlayerStatisticsResult>(
                     &BackendClient::update_player_statistics,
                     online::UpdatePlayerStatisticsRequest{{{"Best Players", 42}}})
                    .ok());
    // A second instance on the same database honours the first one's ticket.
    ServerProcess second(kTestConfig, {}, server->database());
    // The request goes straight to the second port with the first instance's ticket, so both the
    // session and the score of 42 must come from the shared database.
    httplib::Client client("127.0.0.1", second.port());
    httplib::Headers headers{{"Authorization", "Bearer " + p->client().session_ticket()}};
    auto res = client.Post("/v1/leaderboard/get", headers, R"({"StatisticName": "Best Players"})",
                           "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    auto board = nlohmann::json::parse(res->body)["Leaderboard"];
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["StatValue"], 42);
    EXPECT_EQ(board[0]["PlayerId"], p->player_id());

    // Restarting re-applies no migration and loses nothing.
    const std::string database = server->database();
    // The player's client belongs to the instance about to be replaced, so it is released first.
    p.reset();
    EXPECT_EQ(second.stop(), 0);
    // The new process is built before the assignment destroys the old one, so it starts while the
    // first instance is still running. The database name was copied out beforehand.
    server = std::make_unique<ServerProcess>(kTestConfig, std::vector<std::string>{}, database);
    TestPlayer again(server->address());
    // A login that creates no player shows that the record outlived both earlier instances.
    EXPECT_FALSE(again.login("device-ops-00002").newly_created);
}

TEST(WayfarerServerStart, BadConfigurationStopsWithAMessage) {
    struct Case {
        const char* config;
        const char* message;
    };
    const Case cases[] = {
        {R"({"statistics": {"Kills": {"aggregation": "average"}}})", "unknown aggregation"},
        {R"({"statistics": {"Bad;Name": {}}})", "not allowed"},
        {R"({"threads": 0})", "positive integer"},
        {"not json", "not a JSON object"},
    };
    for (const Case& c : cases) {
        try {
            // A refused configuration makes the constructor throw, with the server's message
            // inside the exception text. Reaching the next line means that the server started
            // after all.
            ServerProcess process(c.config);
            ADD_FAILURE() << "started with " << c.config;
        } catch (const std::runtime_error& e) {
            // The search is for a fragment, so the wording around it can change without breaking
            // the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace backend_test
