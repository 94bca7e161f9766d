// Operating the service: health on a full disk, two instances behind a round-robin client, group names across
// them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "migrations.h"
#include "server_fixture.h"
#include "storage.h"

namespace backend_test {
namespace {

using nlohmann::json;

// Runs the service as real child processes and talks to it over loopback HTTP. Requests go through
// call(), which opens a new client and flattens the outcome into a Reply, and login() builds on it
// to obtain the session ticket that later calls send as a bearer token. The disk test fills one
// capped server, while the round-robin fixture points two servers at one database and alternates
// between them. The migration test starts no server: it builds an old SQLite file by hand and
// opens it through Storage.
struct Reply {
    int status = 0;
    json body;
};

// Sends the body only for methods other than "GET", and those go out as a POST whatever the name
// says. When no response arrives at all, the Reply keeps status 0 and a null body, so a status
// comparison fails instead of the test crashing on a missing result.
Reply call(int port, const std::string& method, const std::string& path, const json& body = json::object(),
           const std::string& ticket = "") {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(std::chrono::seconds(15));
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto res = method == "GET" ? client.Get(path, headers)
                               : client.Post(path, headers, body.dump(), "application/json");
    if (!res) return {};
    // With exceptions switched off, a body that is not JSON becomes a discarded value instead of a
    // throw, and the HTTP status is still returned.
    return {res->status, json::parse(res->body, nullptr, false)};
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A JSON error object
// without a SessionTicket gives an empty string.
std::string login(int port, const std::string& device) {
    Reply r = call(port, "POST", "/v1/login/device", {{"DeviceId", device}, {"CreateAccount", true}});
    EXPECT_EQ(r.status, 200) << r.body.dump();
    return r.body.value("SessionTicket", "");
}

TEST(HealthCheck, AFullDiskIsUnhealthyWhileReadsStillWork) {
    if (ServerProcess::using_postgres()) GTEST_SKIP() << "the file size limit applies to SQLite's own files";
    // Room for the schema and a few hundred kilobytes of data, then every write fails.
    ServerProcess server(kTestConfig, {}, "", 512 * 1024);
    // This session is opened while writes still work. The leaderboard read at the end needs a
    // ticket, and a login at that point would itself have to write.
    const std::string ticket = login(server.port(), "device-full-disk-01");
    // A healthy answer first shows that the 503 below comes from the filling and not from the way
    // the server was started.
    ASSERT_EQ(call(server.port(), "GET", "/v1/health").status, 200);
    json data = json::object();
    // Ten values of 1000 characters, 'a' to 'j', make about 10,000 bytes per player, and ten keys
    // stay under the configured limit of 12.
    for (int k = 0; k < 10; ++k) data["Key" + std::to_string(k)] = std::string(1000, 'a' + k);
    int status = 200;
    // At about 10,000 bytes a round, the 524,288-byte cap is reached after some 50 players, even
    // before counting overhead. The 400 rounds are only a backstop against looping forever.
    for (int i = 0; i < 400 && status == 200; ++i) {
        // A new player each round makes the stored data grow, where one player would send the same
        // ten keys again. The suffixes run from 100 to 499 and so never meet the 01 used above.
        const std::string writer = login(server.port(), "device-full-disk-" + std::to_string(100 + i));
        if (writer.empty()) break;  // the login's own write failed
        status = call(server.port(), "POST", "/v1/player/data/update", {{"Data", data}}, writer).status;
    }
    Reply health = call(server.port(), "GET", "/v1/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_EQ(health.body.value("Code", ""), "storage_unavailable");
    // Reads go on: the leaderboard answers from what is stored.
    EXPECT_EQ(call(server.port(), "POST", "/v1/leaderboard/get", {{"StatisticName", "Best Players"}}, ticket)
                  .status,
              200);
}

// A client that sends each request to the next instance in turn, as a round-robin balancer does.
class RoundRobin : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first instance must be up before the second, which takes over its database address.
        // The empty argument list is spelled out as a vector because make_unique cannot deduce a
        // type from bare braces.
        first = std::make_unique<ServerProcess>(kLimits);
        second = std::make_unique<ServerProcess>(kLimits, std::vector<std::string>{}, first->database());
    }
    void TearDown() override {
        // The second server has to go first. The first one owns the shared store, and its
        // destructor deletes the folder or drops the PostgreSQL database that the second would
        // still have open.
        second.reset();
        first.reset();
    }
    Reply next(const std::string& path, const json& body, const std::string& ticket = "") {
        // Even turns go to the first instance and odd turns to the second. Every call advances the
        // count, so adding or removing a request in a test shifts all later ones to the other
        // instance.
        const int port = (turn++ % 2 == 0 ? first : second)->port();
        return call(port, "POST", path, body, ticket);
    }

    // A rate of 0 turns the address limit off, leaving only the session limit to act. At 0.01
    // tokens per second one token takes 100 seconds to return, so the burst of 3 is effectively
    // all a session gets here.
    static constexpr const char* kLimits = R"({"rate_limits": {"per_address": {"per_second": 0},
                                                "per_session": {"per_second": 0.01, "burst": 3}}})";
    std::unique_ptr<ServerProcess> first, second;
    int turn = 0;
};

// Turn 0 is the login on the first instance, made without a ticket. The update and the first group
// creation fall on the second instance, the board read and the repeated name on the first, which
// leaves one token on each.
TEST_F(RoundRobin, SessionsAndWritesHoldAcrossInstancesAndEachHasItsOwnRateBucket) {
    const Reply login_reply =
        next("/v1/login/device", {{"DeviceId", "device-round-robin-01"}, {"CreateAccount", true}});
    // Stops here on a failed login, because the const lookup of EntityKey below has no fallback
    // for a missing key, unlike value().
    ASSERT_EQ(login_reply.status, 200);
    const std::string ticket = login_reply.body.value("SessionTicket", "");
    const json entity = login_reply.body["EntityKey"];
    // Written through one instance, read through the other.
    EXPECT_EQ(next("/v1/statistics/update",
                   {{"Statistics", {{{"StatisticName", "Best Players"}, {"Value", 42}}}}}, ticket)
                  .status,
              200);
    const Reply board = next("/v1/leaderboard/get", {{"StatisticName", "Best Players"}}, ticket);
    ASSERT_EQ(board.status, 200);
    // The size must hold before element 0 is read, so this is an ASSERT.
    ASSERT_EQ(board.body["Leaderboard"].size(), 1u);
    EXPECT_EQ(board.body["Leaderboard"][0]["StatValue"], 42);
    EXPECT_EQ(
        next("/v1/groups/create", {{"GroupName", "Round Robin Guild"}, {"Entity", entity}}, ticket).status,
        200);
    // The same name in capitals reaches the instance that did not create the group, so the refusal
    // cannot rest on one process's memory.
    const Reply taken =
        next("/v1/groups/create", {{"GroupName", "ROUND ROBIN GUILD"}, {"Entity", entity}}, ticket);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.body.value("Code", ""), "group_name_taken");
    // Four of the six session tokens (three per instance) are spent: one more on each, then none.
    EXPECT_EQ(next("/v1/leaderboard/get", {{"StatisticName", "Best Players"}}, ticket).status, 200);
    EXPECT_EQ(next("/v1/leaderboard/get", {{"StatisticName", "Best Players"}}, ticket).status, 200);
    EXPECT_EQ(next("/v1/leaderboard/get", {{"StatisticName", "Best Players"}}, ticket).body.value("Code", ""),
              "rate_limited");
    EXPECT_EQ(next("/v1/leaderboard/get", {{"StatisticName", "Best Players"}}, ticket).body.value("Code", ""),
              "rate_limited");
}

// A database from before case-insensitive names, holding two groups that differ only in case.
TEST(GroupNameMigration, ExistingGroupsKeepTheirNamesAndNewOnesCompareWithoutCase) {
    // The process id keeps test processes running at the same time apart, and the removal below
    // clears what an earlier run with the same id may have left.
    const auto folder =
        std::filesystem::temp_directory_path() / ("wayfarer-migrate-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "old.db").string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string script =
            "CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL);";
        // Only versions 1 and 2 are applied, each followed by its own row in schema_migrations.
        // The file therefore looks like one last opened at version 2, with the later steps still
        // to run.
        for (const auto& step : backend::migrations())
            if (step.version <= 2)
                script += step.script + "INSERT INTO schema_migrations VALUES (" +
                          std::to_string(step.version) + ", 0);";
        // Both rows go in under the old schema. The INSERT names no columns, so it depends on the
        // guilds table having exactly three at version 2.
        script += "INSERT INTO guilds VALUES ('G1', 'Rangers', 1), ('G2', 'RANGERS', 2);";
        ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    {
        auto storage = backend::Storage::open("sqlite:" + path, 1);
        EXPECT_EQ(storage->find_group("G1")->group_name, "Rangers");
        EXPECT_EQ(storage->find_group("G2")->group_name, "RANGERS");
        // "rangers" differs from the two stored names only in case and is refused. "Rangers of
        // Murgia" passes, so whole names are compared and not their beginnings.
        EXPECT_FALSE(storage->create_group({"G3", "rangers"}, "E1", 3));
        EXPECT_TRUE(storage->create_group({"G4", "Rangers of Murgia"}, "E1", 4));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace backend_test
