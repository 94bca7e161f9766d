// Login, player data, statistics and leaderboards, driven through the client library against a real server.
#include <gtest/gtest.h>

#include "server_fixture.h"

namespace backend_test {
namespace {

using online::BackendClient;
using online::DataPermission;

// 2031-03-04 23:59:50 UTC, ten seconds before a midnight.
constexpr std::int64_t kBeforeMidnight = 1930607990;
// Five seconds past midnight: 1930607990 + 15 = 1930608005, and 1930608000 is exactly 22345 days
// of 86400 seconds.
constexpr std::int64_t kAfterMidnight = kBeforeMidnight + 15;

// The three fixtures add nothing to the base and only group the tests by name. Their tests keep
// players in local variables, which are destroyed before TearDown runs, so no TearDown of their
// own is needed to close connections first.
class Login : public ServerFixture {};
class PlayerData : public ServerFixture {};
class Statistics : public ServerFixture {};

// Sends one statistic per request; the nested braces are the request, its list and the single name
// and value. The server combines the value with what it holds, so the board may show another
// number than the one sent.
Outcome<online::UpdatePlayerStatisticsResult> submit(TestPlayer& p, const std::string& name, int value) {
    return p.call<online::UpdatePlayerStatisticsResult>(
        &BackendClient::update_player_statistics, online::UpdatePlayerStatisticsRequest{{{name, value}}});
}

// `start` counts entries from zero: over five entries, start 2 and count 3 give the third to the
// fifth. The check is non-fatal because the function returns a value, so a failed call gives an
// empty list and a recorded failure.
std::vector<online::LeaderboardEntry> board(TestPlayer& p, const std::string& name, int start = 0,
                                            int count = 20) {
    auto outcome = p.call<online::GetLeaderboardResult>(&BackendClient::get_leaderboard,
                                                        online::GetLeaderboardRequest{name, start, count});
    EXPECT_TRUE(outcome.ok()) << outcome.code();
    return outcome.ok() ? outcome.result->leaderboard : std::vector<online::LeaderboardEntry>{};
}

// The empty key list asks for every key the reader is allowed to see.
Outcome<online::GetPlayerDataResult> read_data(TestPlayer& reader, const std::string& player_id) {
    return reader.call<online::GetPlayerDataResult>(&BackendClient::get_player_data,
                                                    online::GetPlayerDataRequest{player_id, {}});
}

// One permission covers all keys of the request, so keys with different permissions need separate
// calls. A nullopt value deletes its key.
Outcome<online::UpdatePlayerDataResult> write_data(TestPlayer& p,
                                                   std::map<std::string, std::optional<std::string>> data,
                                                   DataPermission permission) {
    return p.call<online::UpdatePlayerDataResult>(
        &BackendClient::update_player_data, online::UpdatePlayerDataRequest{std::move(data), permission});
}

TEST_F(Login, SameDeviceSignsInToSamePlayer) {
    // The clients are built by hand because the test compares the login answers themselves.
    TestPlayer first(server->address());
    const auto a = first.login("device-phone-0001");
    TestPlayer again(server->address());
    const auto b = again.login("device-phone-0001");
    EXPECT_TRUE(a.newly_created);
    EXPECT_FALSE(b.newly_created);
    EXPECT_EQ(a.player_id, b.player_id);
    EXPECT_EQ(a.entity, b.entity);
    EXPECT_EQ(a.entity.type, "player");
    // Each login issues a new ticket, though player and entity stay the same.
    EXPECT_NE(a.session_ticket, b.session_ticket);
    EXPECT_EQ(a.session_ticket.size(), 64u);
    // Both sessions stay valid.
    EXPECT_TRUE(read_data(first, a.player_id).ok());
    EXPECT_TRUE(read_data(again, a.player_id).ok());

    TestPlayer other(server->address());
    EXPECT_NE(other.login("device-phone-0002").player_id, a.player_id);
}

TEST_F(Login, UnknownDeviceWithoutCreateFlagIsRefused) {
    TestPlayer p(server->address());
    // The false forbids creating an account, so an unknown device is an error here.
    auto outcome = p.call<online::LoginResult>(&BackendClient::login_with_device,
                                               online::LoginWithDeviceRequest{"device-never-seen", false});
    EXPECT_EQ(outcome.code(), "account_not_found");
    EXPECT_EQ(outcome.error->status, 404);
    // A refused login must leave the client without a ticket.
    EXPECT_TRUE(p.client().session_ticket().empty());
}

TEST_F(PlayerData, OwnerReadsEveryKeyOthersOnlyPublicOnes) {
    auto owner = player("device-owner-01");
    auto other = player("device-other-01");
    ASSERT_TRUE(write_data(*owner, {{"ProfilePictureID", "7"}}, DataPermission::Public).ok());
    ASSERT_TRUE(write_data(*owner, {{"Secret", "hidden"}}, DataPermission::Private).ok());

    auto own = read_data(*owner, owner->player_id());
    ASSERT_TRUE(own.ok());
    ASSERT_EQ(own.result->data.size(), 2u);
    EXPECT_EQ(own.result->data.at("ProfilePictureID").value, "7");
    EXPECT_EQ(own.result->data.at("ProfilePictureID").permission, DataPermission::Public);
    EXPECT_EQ(own.result->data.at("Secret").value, "hidden");
    EXPECT_EQ(own.result->data.at("Secret").permission, DataPermission::Private);

    auto seen = read_data(*other, owner->player_id());
    ASSERT_TRUE(seen.ok());
    // A private key is left out of the answer without any error, so the reader is not told that it
    // exists.
    ASSERT_EQ(seen.result->data.size(), 1u);
    EXPECT_EQ(seen.result->data.at("ProfilePictureID").value, "7");

    // Overwriting changes value and permission together; null removes a key.
    ASSERT_TRUE(write_data(*owner, {{"ProfilePictureID", "3"}}, DataPermission::Private).ok());
    ASSERT_TRUE(write_data(*owner, {{"Secret", std::nullopt}}, DataPermission::Private).ok());
    // One key has turned private and the other is deleted, so nothing is left for others to see.
    EXPECT_TRUE(read_data(*other, owner->player_id()).result->data.empty());
    own = read_data(*owner, owner->player_id());
    ASSERT_EQ(own.result->data.size(), 1u);
    EXPECT_EQ(own.result->data.at("ProfilePictureID").value, "3");
}

TEST_F(PlayerData, KeyFilterAndUnknownPlayer) {
    auto owner = player("device-owner-02");
    ASSERT_TRUE(write_data(*owner, {{"A", "1"}, {"B", "2"}}, DataPermission::Public).ok());
    auto filtered = owner->call<online::GetPlayerDataResult>(
        &BackendClient::get_player_data, online::GetPlayerDataRequest{owner->player_id(), {"B"}});
    ASSERT_TRUE(filtered.ok());
    ASSERT_EQ(filtered.result->data.size(), 1u);
    EXPECT_EQ(filtered.result->data.at("B").value, "2");
    // An unknown player is an error, unlike a known one without visible data, who gives an empty
    // map.
    EXPECT_EQ(read_data(*owner, "0123456789ABCDEF").code(), "player_not_found");
}

// Ten keys are stored first. Three new ones would make 13, over the limit of 12, and the request
// is refused whole although two would have fitted. The last write replaces K1 and adds X1, which
// makes 11 keys and passes.
TEST_F(PlayerData, KeyLimitRefusesTheWholeRequest) {
    auto owner = player("device-owner-03");
    std::map<std::string, std::optional<std::string>> ten;
    for (int i = 0; i < 10; ++i) ten["K" + std::to_string(i)] = "v";
    ASSERT_TRUE(write_data(*owner, ten, DataPermission::Public).ok());
    // The test configuration allows 12 keys: 3 more are refused, and none of them is kept.
    auto over = write_data(*owner, {{"X1", "1"}, {"X2", "2"}, {"X3", "3"}}, DataPermission::Public);
    EXPECT_EQ(over.code(), "data_key_limit");
    EXPECT_EQ(read_data(*owner, owner->player_id()).result->data.size(), 10u);
    // Replacing existing keys stays within the limit.
    EXPECT_TRUE(write_data(*owner, {{"K1", "new"}, {"X1", "1"}}, DataPermission::Public).ok());
}

TEST_F(PlayerData, DisplayNameIsShownOnLeaderboards) {
    auto p = player("device-named-01");
    auto named = p->call<online::UpdateDisplayNameResult>(&BackendClient::update_display_name,
                                                          online::UpdateDisplayNameRequest{"Zażółć Hero"});
    ASSERT_TRUE(named.ok()) << named.code();
    ASSERT_TRUE(submit(*p, "Best Players", 4).ok());
    auto entries = board(*p, "Best Players");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].display_name, "Zażółć Hero");
    EXPECT_EQ(entries[0].player_id, p->player_id());
}

// How a statistic combines its values is set on the server by name; the client sends all four in
// the same way.
TEST_F(Statistics, EachStatisticAggregatesAsConfigured) {
    auto p = player("device-stats-01");
    struct Case {
        const char* statistic;
        // Sent one by one in this order. For HighScore and FastestRun the expected value stands in
        // the middle, so keeping just the last submission would fail; for Best Players 10 + 15 - 5
        // gives 20.
        std::vector<int> submissions;
        int expected;
    };
    const Case cases[] = {
        {"MonsterKilled", {5, 9, 3}, 3},     // last value
        {"Best Players", {10, 15, -5}, 20},  // sum
        {"HighScore", {7, 12, 4}, 12},       // best
        {"FastestRun", {70, 42, 55}, 42},    // lowest
    };
    for (const Case& c : cases) {
        for (int v : c.submissions) ASSERT_TRUE(submit(*p, c.statistic, v).ok()) << c.statistic;
        auto entries = board(*p, c.statistic);
        // Several submissions by one player still make a single entry.
        ASSERT_EQ(entries.size(), 1u) << c.statistic;
        EXPECT_EQ(entries[0].stat_value, c.expected) << c.statistic;
    }
}

TEST_F(Statistics, SumStaysWithinThirtyTwoBits) {
    auto p = player("device-stats-02");
    ASSERT_TRUE(submit(*p, "Best Players", 2147483000).ok());
    ASSERT_TRUE(submit(*p, "Best Players", 2000).ok());
    // The true sum is 2147485000, above the largest signed 32-bit value. The result stops at that
    // maximum instead of wrapping to a negative number.
    EXPECT_EQ(board(*p, "Best Players")[0].stat_value, 2147483647);
}

TEST_F(Statistics, DailyStatisticsStartOverAtUtcMidnight) {
    // The server's clock is set by hand, so the day can change without waiting. It has to be set
    // before the first submission, which must count for the old day.
    server->set_time(kBeforeMidnight);
    auto p = player("device-daily-01");
    ASSERT_TRUE(submit(*p, "MonsterKilled", 12).ok());
    ASSERT_TRUE(submit(*p, "DailyFame", 5).ok());
    ASSERT_TRUE(submit(*p, "DailyFame", 5).ok());
    ASSERT_TRUE(submit(*p, "Best Players", 30).ok());
    EXPECT_EQ(board(*p, "MonsterKilled").at(0).stat_value, 12);
    EXPECT_EQ(board(*p, "DailyFame").at(0).stat_value, 10);

    server->set_time(kAfterMidnight);
    // The old day's entries vanish as soon as the clock passes midnight, before anything new is
    // submitted.
    EXPECT_TRUE(board(*p, "MonsterKilled").empty());
    EXPECT_TRUE(board(*p, "DailyFame").empty());
    EXPECT_EQ(board(*p, "Best Players").at(0).stat_value, 30);  // never resets

    // A sum of the new day starts from zero, not from yesterday's total.
    ASSERT_TRUE(submit(*p, "DailyFame", 3).ok());
    ASSERT_TRUE(submit(*p, "MonsterKilled", 1).ok());
    // 3 and not 13: the 10 from the day before is not carried over.
    EXPECT_EQ(board(*p, "DailyFame").at(0).stat_value, 3);
    EXPECT_EQ(board(*p, "MonsterKilled").at(0).stat_value, 1);
    ASSERT_TRUE(submit(*p, "Best Players", 5).ok());
    // This statistic has no reset, so the sum runs on over midnight: 30 + 5.
    EXPECT_EQ(board(*p, "Best Players").at(0).stat_value, 35);
}

TEST_F(Statistics, TiedValuesShareAPosition) {
    const int values[] = {30, 50, 10, 30, 30};
    std::vector<std::unique_ptr<TestPlayer>> players;
    // Each value needs its own player, because a player has one entry per board.
    for (int i = 0; i < 5; ++i) {
        players.push_back(player("device-tie-0" + std::to_string(i)));
        ASSERT_TRUE(submit(*players.back(), "HighScore", values[i]).ok());
    }
    auto entries = board(*players[0], "HighScore");
    ASSERT_EQ(entries.size(), 5u);
    // A position is the number of players with a strictly higher value. All three with 30 have one
    // player above them and share position 1; the 10 has four above it and gets 4, so positions 2
    // and 3 are not used.
    const int expected_positions[] = {0, 1, 1, 1, 4};
    const int expected_values[] = {50, 30, 30, 30, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].position, expected_positions[i]) << i;
        EXPECT_EQ(entries[i].stat_value, expected_values[i]) << i;
    }
    // Ids are checked only at the two ends, where the value is unique. The order among the three
    // tied players is not laid down here.
    EXPECT_EQ(entries[0].player_id, players[1]->player_id());
    EXPECT_EQ(entries[4].player_id, players[2]->player_id());

    // A page that starts inside the tie still reports the shared position.
    auto page = board(*players[0], "HighScore", 2, 3);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0].position, 1);
    EXPECT_EQ(page[1].position, 1);
    EXPECT_EQ(page[2].position, 4);
    // Whatever order the tie has, a page must keep the one of the full list, or paging could
    // repeat or skip a player.
    EXPECT_EQ(page[0].player_id, entries[2].player_id);
    // Starting just past the last entry gives an empty page, not an error.
    EXPECT_TRUE(board(*players[0], "HighScore", 5, 3).empty());
}

}  // namespace
}  // namespace backend_test
