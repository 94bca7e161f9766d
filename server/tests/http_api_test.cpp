// Hostile and malformed requests against a real server: each is refused with its code and harms nothing.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "server_fixture.h"

namespace backend_test {
namespace {

using nlohmann::json;
using online::BackendClient;

// The defaults stand for a request that got no answer at all. Status 0 and an empty code match
// none of the refusals the tests expect, so a dropped connection fails the comparison instead of
// passing unnoticed.
struct RawReply {
    int status = 0;
    std::string code;
};

// These tests build the HTTP request by hand where the body or ticket must be broken in ways a
// typed client call could not express. Calls whose fields are merely odd go through BackendClient
// instead.
class HttpApi : public ServerFixture {
  protected:
    // An empty ticket sends no Authorization header at all, which is how the ticket_missing case
    // is reached. Besides returning status and code, the helper checks the body of the answer it
    // gets, so a test that compares nothing but the code still verifies its form.
    RawReply post(const std::string& path, const std::string& body, const std::string& ticket = "") {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(std::chrono::seconds(15));
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
        auto res = client.Post(path, headers, body, "application/json");
        // No response means there is no body to inspect, so this must return before res is
        // dereferenced.
        if (!res) return {};
        // With exceptions turned off, unparsable text gives a discarded value that is not an
        // object. A plain-text error page therefore shows up as a failed expectation with the body
        // printed, not as an exception that ends the test.
        json parsed = json::parse(res->body, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << "non-JSON answer: " << res->body;
        // An error answer must not carry statement text or the database library's name to the
        // caller. Both searches are case-sensitive.
        EXPECT_EQ(res->body.find("SELECT"), std::string::npos) << res->body;
        EXPECT_EQ(res->body.find("sqlite"), std::string::npos) << res->body;
        // The object check is repeated because the expectation above records a failure but does
        // not stop the function, and value() throws when called on something that is not an
        // object. A body without "Code" gives an empty string.
        return {res->status, parsed.is_object() ? parsed.value("Code", "") : ""};
    }

    // The player object is gone when this returns; the ticket text is all that is kept. The tests
    // depend on the session staying valid on the server without the client that opened it.
    std::string ticket_of(const std::string& device) {
        auto p = player(device);
        return p->client().session_ticket();
    }

    // ASSERT_TRUE leaves this helper, not the calling test, and it needs a void return type. It
    // comes after the bad requests because a crash or hang may show up no earlier than the next
    // request.
    void expect_alive() {
        httplib::Client client("127.0.0.1", server->port());
        auto res = client.Get("/v1/health");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
};

// At 0.5 tokens per second a bucket regains one token every two seconds. The expected counts rest
// on the bursts alone, so the calls in these tests have to finish before a refill matters.
class RateLimits : public ServerFixture {
  protected:
    std::string config() const override {
        return R"({"rate_limits": {"per_address": {"per_second": 0.5, "burst": 8},
                                   "per_session": {"per_second": 0.5, "burst": 3}}})";
    }
};

// Health checks from behind a balancer: each forwarded client has its own address budget of 2.
int health_status(int port, const std::string& forwarded_for) {
    // Returns 0 when no answer arrives, which cannot be confused with the 200 and 429 the tests
    // look for.
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/v1/health", httplib::Headers{{"X-Forwarded-For", forwarded_for}});
    return res ? res->status : 0;
}

// The refill of 0.1 per second gives a token back after ten seconds, so a handful of quick
// requests sees a fixed budget of 2.
class ForwardedAddresses : public ServerFixture {
  protected:
    std::string config() const override {
        return R"({"trust_forwarded_for": true, "rate_limits": {"per_address": {"per_second": 0.1, "burst": 2}}})";
    }
};

TEST_F(ForwardedAddresses, LimitKeysOnTheAddressTheBalancerAppended) {
    EXPECT_EQ(health_status(server->port(), "9.9.9.9, 10.0.0.1"), 200);
    EXPECT_EQ(health_status(server->port(), "8.8.8.8, 10.0.0.1"), 200);  // forged first entry, same client
    EXPECT_EQ(health_status(server->port(), "10.0.0.1"), 429);
    EXPECT_EQ(health_status(server->port(), "10.0.0.2"), 200);
}

TEST_F(ForwardedAddresses, TheBalancersOwnHeaderLineCountsNotTheClients) {
    // A balancer that adds its own header line after the one the client sent.
    auto status = [&](const std::string& forged) {
        // The header container is a multimap, so both X-Forwarded-For entries are kept and sent as
        // separate lines rather than one replacing the other.
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers{{"X-Forwarded-For", forged}, {"X-Forwarded-For", "10.0.0.9"}};
        auto res = client.Get("/v1/health", headers);
        return res ? res->status : 0;
    };
    EXPECT_EQ(status("1.1.1.1"), 200);
    EXPECT_EQ(status("2.2.2.2"), 200);
    EXPECT_EQ(status("3.3.3.3"), 429);  // all three were 10.0.0.9, whose budget is 2
}

TEST_F(RateLimits, ForwardedForIsIgnoredUnlessTrusted) {
    // The ten requests claim ten different addresses. If the header were honoured, each would have
    // its own bucket and none would be refused; counted as one address, 10 - 8 = 2 are.
    int refused = 0;
    for (int i = 0; i < 10; ++i)
        if (health_status(server->port(), "10.0.0." + std::to_string(i)) == 429) ++refused;
    EXPECT_EQ(refused, 2);  // burst of 8 for the one real address
}

TEST_F(HttpApi, MalformedBodiesAreRefused) {
    const std::string ticket = ticket_of("device-hostile-01");
    // The brackets balance, so this is well-formed JSON nested 20000 deep. That is why it is
    // expected as invalid_request and not malformed_json, and the liveness check at the end shows
    // that the depth did not bring the server down.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    struct Case {
        std::string body;
        const char* code;
    };
    // The cases go from broken syntax to wrong shape to wrong values. The second lacks its final
    // closing brace, the third starts with bytes that are not valid UTF-8, and an empty body
    // counts as malformed. The later ones parse, so their codes name the field at fault.
    const Case cases[] = {
        {"{", "malformed_json"},
        {R"({"Data": {"A": "1"})", "malformed_json"},
        {"\xff\xfe{}", "malformed_json"},
        {"", "malformed_json"},
        {"[1, 2]", "invalid_request"},
        {deep, "invalid_request"},
        {R"({"Data": "not an object"})", "invalid_request"},
        {R"({"Data": {"A": 5}})", "invalid_data_value"},
        {R"({"Data": {"A": "1"}, "Permission": "everyone"})", "invalid_permission"},
    };
    for (const Case& c : cases) {
        // The ticket is valid throughout, so a refusal can be put down to the body.
        auto reply = post("/v1/player/data/update", c.body, ticket);
        // Cutting the body to 40 characters keeps the deeply nested case, 40000 characters long,
        // out of the failure message.
        EXPECT_EQ(reply.status, 400) << c.body.substr(0, 40);
        EXPECT_EQ(reply.code, c.code) << c.body.substr(0, 40);
    }
    expect_alive();
}

TEST_F(HttpApi, OversizedBodyIsRefused) {
    const std::string ticket = ticket_of("device-hostile-02");
    // The value alone is 204800 characters. The JSON around it is well formed, so size is the one
    // thing left to refuse.
    const std::string body = R"({"Data": {"A": ")" + std::string(200 * 1024, 'x') + R"("}})";
    auto reply = post("/v1/player/data/update", body, ticket);
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.code, "payload_too_large");
    expect_alive();
}

TEST_F(HttpApi, MissingForgedOrExpiredTicketsAreRefused) {
    const std::string ticket = ticket_of("device-hostile-03");
    const std::string body = R"({"StatisticName": "Best Players"})";
    EXPECT_EQ(post("/v1/leaderboard/get", body).code, "ticket_missing");
    EXPECT_EQ(post("/v1/leaderboard/get", body, "abc").code, "ticket_invalid");
    EXPECT_EQ(post("/v1/leaderboard/get", body, "' OR 1=1 --").code, "ticket_invalid");
    std::string forged = ticket;
    // Changes one character to a different one whatever it was: 'a' becomes 'b', anything else
    // becomes 'a'. The length stays the same, so the refusal cannot come from a length check. The
    // ticket must be longer than ten characters for this index to exist.
    forged[10] = forged[10] == 'a' ? 'b' : 'a';
    EXPECT_EQ(post("/v1/leaderboard/get", body, forged).status, 401);
    EXPECT_EQ(post("/v1/leaderboard/get", body, forged).code, "ticket_invalid");
    // The genuine ticket still works after the forged ones, so the refusals did not end the
    // session. It also shows that the body itself is acceptable.
    EXPECT_EQ(post("/v1/leaderboard/get", body, ticket).status, 200);

    // The test configuration gives sessions one hour.
    server->set_time(std::time(nullptr) + 3601);
    // One second past the hour is enough to expire the ticket that was accepted just above. This
    // step has to stay last, since the moved clock would expire the ticket for the other checks
    // too.
    EXPECT_EQ(post("/v1/leaderboard/get", body, ticket).code, "ticket_expired");
}

TEST_F(HttpApi, WritingAnotherPlayersRecordsIsRefused) {
    auto victim = player("device-victim-01");
    const std::string attacker = ticket_of("device-attacker-01");
    const json other = victim->player_id();
    struct Case {
        const char* path;
        json body;
    };
    // The last case names the owner by a number instead of a string and must still answer
    // not_owner, not a type error. The extra braces around the statistic make a JSON array holding
    // one object; without them the two pairs would become the object itself.
    const Case cases[] = {
        {"/v1/player/data/update",
         {{"PlayerId", other}, {"Data", {{"ProfilePictureID", "666"}}}, {"Permission", "public"}}},
        {"/v1/statistics/update",
         {{"PlayerId", other}, {"Statistics", {{{"StatisticName", "Best Players"}, {"Value", 9}}}}}},
        {"/v1/player/display-name", {{"PlayerId", other}, {"DisplayName", "Hacked"}}},
        {"/v1/player/data/update", {{"PlayerId", 12}, {"Data", {{"ProfilePictureID", "666"}}}}},
    };
    for (const Case& c : cases) {
        auto reply = post(c.path, c.body.dump(), attacker);
        EXPECT_EQ(reply.status, 403) << c.path;
        EXPECT_EQ(reply.code, "not_owner") << c.path;
    }
    // A 403 alone would not show that nothing was written. Reading the record back as its owner
    // proves that the picture was not stored.
    auto data = victim->call<online::GetPlayerDataResult>(
        &BackendClient::get_player_data, online::GetPlayerDataRequest{victim->player_id(), {}});
    ASSERT_TRUE(data.ok());
    EXPECT_TRUE(data.result->data.empty());
    // The refused update carried the value 9 for this board, so an empty board shows that it was
    // not recorded.
    auto top = victim->call<online::GetLeaderboardResult>(
        &BackendClient::get_leaderboard, online::GetLeaderboardRequest{"Best Players", 0, 10});
    EXPECT_TRUE(top.result->leaderboard.empty());
}

TEST_F(HttpApi, InjectionShapedTextIsRefusedOrStoredVerbatim) {
    auto p = player("device-injector-01");
    const std::string drop = "x'); DROP TABLE players; --";
    struct Case {
        const char* what;
        std::function<std::string()> call;
        const char* code;
    };
    // The calls are stored as functions and run in the loop below. They capture p and drop by
    // reference, which holds because the table does not outlive the test.
    const Case cases[] = {
        {"display name with quote",
         [&] {
             return p
                 ->call<online::UpdateDisplayNameResult>(&BackendClient::update_display_name,
                                                         online::UpdateDisplayNameRequest{"Rob'); --"})
                 .code();
         },
         "invalid_display_name"},
        {"display name with semicolon",
         [&] {
             return p
                 ->call<online::UpdateDisplayNameResult>(&BackendClient::update_display_name,
                                                         online::UpdateDisplayNameRequest{"a;b;c"})
                 .code();
         },
         "invalid_display_name"},
        {"display name too short",
         [&] {
             return p
                 ->call<online::UpdateDisplayNameResult>(&BackendClient::update_display_name,
                                                         online::UpdateDisplayNameRequest{"ab"})
                 .code();
         },
         "invalid_display_name"},
        {"display name with direction mark",
         [&] {
             // U+202E reverses the display direction of the text after it. The name is longer than
             // the "ab" case, so the refusal is not about shortness.
             return p
                 ->call<online::UpdateDisplayNameResult>(
                     &BackendClient::update_display_name,
                     // The hostile name under test.
                     online::UpdateDisplayNameRequest{
                         "abc\u202Edef"})  // NOLINT(misc-misleading-bidirectional)
                 .code();
         },
         "invalid_display_name"},
        {"data key with SQL",
         [&] {
             return p
                 ->call<online::UpdatePlayerDataResult>(
                     &BackendClient::update_player_data,
                     online::UpdatePlayerDataRequest{{{drop, "1"}}, online::DataPermission::Public})
                 .code();
         },
         "invalid_data_key"},
        {"data key with double quote",
         [&] {
             return p
                 ->call<online::UpdatePlayerDataResult>(
                     &BackendClient::update_player_data,
                     online::UpdatePlayerDataRequest{{{"a\"b", "1"}}, online::DataPermission::Public})
                 .code();
         },
         "invalid_data_key"},
        {"statistic name with SQL",
         [&] {
             return p
                 ->call<online::UpdatePlayerStatisticsResult>(
                     &BackendClient::update_player_statistics,
                     online::UpdatePlayerStatisticsRequest{{{drop, 1}}})
                 .code();
         },
         "invalid_statistic_name"},
        {"statistic not configured",
         [&] {
             // The name is well formed, so it passes the check that stops the SQL text above and
             // fails because no such statistic is configured. Reading its board below gives the
             // same code.
             return p
                 ->call<online::UpdatePlayerStatisticsResult>(
                     &BackendClient::update_player_statistics,
                     online::UpdatePlayerStatisticsRequest{{{"GoldEarned", 1}}})
                 .code();
         },
         "unknown_statistic"},
        {"leaderboard of statistic not configured",
         [&] {
             return p
                 ->call<online::GetLeaderboardResult>(&BackendClient::get_leaderboard,
                                                      online::GetLeaderboardRequest{"GoldEarned", 0, 10})
                 .code();
         },
         "unknown_statistic"},
        {"player id with SQL",
         [&] {
             return p
                 ->call<online::GetPlayerDataResult>(&BackendClient::get_player_data,
                                                     online::GetPlayerDataRequest{"1' OR '1'='1", {}})
                 .code();
         },
         "invalid_player_id"},
        {"group name with SQL",
         [&] {
             return p
                 ->call<online::CreateGroupResult>(&BackendClient::create_group,
                                                   online::CreateGroupRequest{drop, p->entity()})
                 .code();
         },
         "invalid_group_name"},
        {"leaderboard count too large",
         [&] {
             return p
                 ->call<online::GetLeaderboardResult>(
                     &BackendClient::get_leaderboard,
                     online::GetLeaderboardRequest{"Best Players", 0, 100000})
                 .code();
         },
         "invalid_request"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;

    // Values are data: stored and returned exactly, the tables still there.
    ASSERT_TRUE(p->call<online::UpdatePlayerDataResult>(
                     &BackendClient::update_player_data,
                     online::UpdatePlayerDataRequest{{{"Motto", drop}}, online::DataPermission::Public})
                    .ok());
    // A new login with the same device must find the same player, which it could not do had the
    // stored text removed the players table. Reading through this second session also shows that
    // the value came from the server.
    TestPlayer again(server->address());
    EXPECT_EQ(again.login("device-injector-01").player_id, p->player_id());
    auto data = again.call<online::GetPlayerDataResult>(&BackendClient::get_player_data,
                                                        online::GetPlayerDataRequest{p->player_id(), {}});
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data.result->data.at("Motto").value, drop);
}

TEST_F(HttpApi, StatisticValuesOutsideThirtyTwoBitsAreRefused) {
    const std::string ticket = ticket_of("device-hostile-04");
    // The first two are one past each end of the 32-bit range. The third is 2^64 - 1, which would
    // turn into -1 if it were forced into a signed 64-bit integer. The last two are a fraction and
    // a quoted string. They are pasted in as raw text because a typed request holds an int.
    for (const char* value : {"2147483648", "-2147483649", "18446744073709551615", "1.5", "\"7\""}) {
        const std::string body =
            std::string(R"({"Statistics": [{"StatisticName": "HighScore", "Value": )") + value + "}]}";
        EXPECT_EQ(post("/v1/statistics/update", body, ticket).code, "invalid_statistic_value") << value;
    }
}

TEST_F(RateLimits, SessionAndAddressLimitsAnswerRateLimited) {
    auto p = player("device-limited-01");  // one address token used by the login
    int refused = 0;
    std::string code;
    for (int i = 0; i < 5; ++i) {
        // Calls 1 to 3 use up the session's burst and calls 4 and 5 are refused. The refused calls
        // still cost address tokens, which the sum of 6 further down relies on: one login and five
        // calls.
        auto outcome = p->call<online::GetLeaderboardResult>(
            &BackendClient::get_leaderboard, online::GetLeaderboardRequest{"Best Players", 0, 10});
        if (!outcome.ok()) {
            ++refused;
            code = outcome.code();
            EXPECT_EQ(outcome.error->status, 429);
        }
    }
    EXPECT_EQ(refused, 2);  // burst of 3 per session
    EXPECT_EQ(code, "rate_limited");
    // Address budget: 8 in all, 6 spent above; a fresh session gets one more call, then nothing.
    TestPlayer q(server->address());
    // The login is token 7 and the next call token 8.
    EXPECT_EQ(q.call<online::LoginResult>(&BackendClient::login_with_device,
                                          online::LoginWithDeviceRequest{"device-limited-02", true})
                  .code(),
              "ok");
    EXPECT_EQ(q.call<online::GetLeaderboardResult>(&BackendClient::get_leaderboard,
                                                   online::GetLeaderboardRequest{"Best Players", 0, 10})
                  .code(),
              "ok");
    // This session has tokens left from its burst of 3, so the refusal here comes from the shared
    // address budget. Together with the loop above, both limits are shown to answer with the same
    // code.
    EXPECT_EQ(q.call<online::GetLeaderboardResult>(&BackendClient::get_leaderboard,
                                                   online::GetLeaderboardRequest{"Best Players", 0, 10})
                  .code(),
              "rate_limited");
}

}  // namespace
}  // namespace backend_test
