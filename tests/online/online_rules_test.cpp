// The rules of the online screens that need no service: the address check, the day's fame, the
// countdown, the board answer check, the guild name check and the content file.
#include <gtest/gtest.h>

#include <fstream>

#include "online/backend_address.h"
#include "online/guild_parent.h"
#include "online/leaderboard_content.h"
#include "online/leaderbord_reward.h"
#include "online/playfab_leaderboard_manager.h"
#include "support/temp_dir.h"

namespace {

using online::AddressFault;

// Checks the pure rules behind the online screens with tables of inputs and exact results, without
// launching a game or a service. The loops use non-fatal expectations, so one wrong case does not
// hide the next, and the failure text names the case. For the checks that return text, an empty
// string means accepted. Only the content test touches the disk: it loads the shipped file, then
// writes faulty ones to a temporary folder.
TEST(BackendAddress, OnlyHttpOrHttpsWithAHostAndAPortIsTaken) {
    // A port may be left out, but a colon must be followed by one from 1 to 65535, so 0, 65536,
    // 80a and a bare colon all fail. A single closing slash is accepted while a path is not. The
    // scheme is case-sensitive, and a missing host is reported even when the port is good.
    const struct {
        const char* address;
        AddressFault fault;
    } cases[] = {
        {"http://127.0.0.1:8470", AddressFault::None},
        {"https://play.example.org", AddressFault::None},
        {"http://game-server:80/", AddressFault::None},
        {"http://[::1]:8470", AddressFault::None},
        {"127.0.0.1:8470", AddressFault::Scheme},
        {"ftp://host:21", AddressFault::Scheme},
        {"HTTP://host", AddressFault::Scheme},
        {"http://host:8470/v1", AddressFault::Extra},
        {"http://user@host", AddressFault::Extra},
        {"http://ho st", AddressFault::Extra},
        {"http://host:0", AddressFault::Port},
        {"http://host:65536", AddressFault::Port},
        {"http://host:80a", AddressFault::Port},
        {"http://host:", AddressFault::Port},
        {"http://", AddressFault::NoHost},
        {"http://:8470", AddressFault::NoHost},
        {"http://bad_host", AddressFault::BadHost},
        {"http://-host", AddressFault::BadHost},
        {"http://a..b", AddressFault::BadHost},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(online::CheckBackendAddress(c.address), c.fault) << c.address;
        // Keeps the code and its description in step: the text is empty for None and for no other
        // fault listed here.
        EXPECT_EQ(online::DescribeAddressFault(online::CheckBackendAddress(c.address)).empty(),
                  c.fault == AddressFault::None)
            << c.address;
    }
}

TEST(LeaderbordReward, EveryTierReachedAddsItsPoints) {
    LeaderbordReward reward;
    reward.FameRewardList = {{10, 5}, {50, 10}, {100, 20}};
    // Tiers add up and their limits are inclusive: 9 kills earn nothing, 10 earn 5, 60 reach two
    // tiers for 5 + 10 = 15, and from 100 on the total stays at 5 + 10 + 20 = 35.
    const struct { int kills, fame; } cases[] = {{0, 0}, {9, 0}, {10, 5}, {60, 15}, {100, 35}, {100000, 35}};
    for (const auto& c : cases) EXPECT_EQ(reward.calculateFameReward(c.kills), c.fame) << c.kills;
    // The reward object remembers its latest result, so this relies on the table ending with a
    // case worth 35.
    EXPECT_EQ(reward.currentTodayReward, 35);
    // Inserted at the front to keep the tiers in ascending order.
    reward.FameRewardList.insert(reward.FameRewardList.begin(), FameData{0, 2});
    EXPECT_EQ(reward.calculateFameReward(0), 2) << "a tier at 0 kills pays for a day without kills";
}

TEST(PlayfabLeaderboardManager, TheCountdownShowsWhatIsLeftOfTheUtcDay) {
    // The result is 86399 minus the seconds since midnight, one less than what is really left. At
    // 00:00:30 that is 86369, shown as 23:59:29. Midnight therefore shows 23:59:59 instead of
    // 24:00:00, and the last second of the day shows zero.
    const struct {
        int h, m, s;
        const char* shown;
    } cases[] = {
        {23, 0, 0, "00:59:59"}, {0, 0, 30, "23:59:29"}, {0, 0, 0, "23:59:59"}, {23, 59, 59, "00:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(PlayfabLeaderboardManager::TimeLeftInDay(
                      engine::DateTime::FromParts(2026, 12, 31, c.h, c.m, c.s, 0, engine::DateTimeKind::Utc)),
                  c.shown);
}

TEST(PlayfabLeaderboardManager, ABoardAnswerIsUsedOnlyWhenItIsOne) {
    auto board = [](std::vector<online::LeaderboardEntry> rows) {
        online::GetLeaderboardResult r;
        r.leaderboard = std::move(rows);
        return r;
    };
    std::string why;
    // Equal positions are a tie and are allowed; only a falling position is a fault. Three rows
    // for a limit of 3 is the largest board accepted.
    EXPECT_TRUE(PlayfabLeaderboardManager::Usable(board({{0, "A", "", 9}, {1, "B", "", 5}, {1, "C", "", 5}}),
                                                  3, why));
    // An empty board is a valid answer, as when nobody has a score yet.
    EXPECT_TRUE(PlayfabLeaderboardManager::Usable(board({}), 3, why));
    // Each board breaks a single rule, so a rejection can be traced to it. The first has four rows
    // where three were asked for.
    const struct {
        const char* what;
        online::GetLeaderboardResult result;
    } faulty[] = {
        {"more rows than asked", board({{0, "A", "", 9}, {1, "B", "", 5}, {2, "C", "", 1}, {3, "D", "", 0}})},
        {"positions going down", board({{2, "A", "", 9}, {1, "B", "", 5}})},
        {"a negative position", board({{-1, "A", "", 9}})},
        {"no player identifier", board({{0, "", "", 9}})},
    };
    for (const auto& f : faulty) EXPECT_FALSE(PlayfabLeaderboardManager::Usable(f.result, 3, why)) << f.what;
}

TEST(GuildParent, TheNameCheckSaysWhatIsWrong) {
    // Length is counted in characters, not bytes: the two Polish letters take four bytes in UTF-8
    // and are still too short. The long name has 45 characters. Spaces inside a name are fine, but
    // not at its start or two in a row.
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"Murgia Rangers", ""},
        {"Łowcy z Murgii", ""},
        {"ab", "GUILD_MSG_NAME_LENGTH"},
        {"ąę", "GUILD_MSG_NAME_LENGTH"},
        {"A name that is much too long for a guild name", "GUILD_MSG_NAME_LENGTH"},
        {" Rangers", "GUILD_MSG_NAME_SPACES"},
        {"Murgia  Rangers", "GUILD_MSG_NAME_SPACES"},
        {"Rangers;DROP", "GUILD_MSG_NAME_CHARS"},
        {"\"Quoted\"", "GUILD_MSG_NAME_CHARS"},
    };
    for (const auto& c : cases) EXPECT_EQ(GuildParent::NameFault(c.name), c.fault) << c.name;
}

TEST(LeaderboardContent, TheShippedFileLoadsAndFaultsNameTheEntry) {
    LeaderboardContent shipped;
    ASSERT_EQ(shipped.Load(std::string(WAYFARER_TEST_DATA_DIR) + "/../../content/leaderboards.json"), "");
    EXPECT_GE(shipped.PlayerBots.size(), 20u);
    for (const auto& m : shipped.Milestones) EXPECT_FALSE(m.rewards.empty()) << m.id;

    testing_support::TempDir dir;
    // Twenty names satisfy the minimum, so the cases that use this list fail on their milestones
    // and not on the names.
    const std::string bots =
        R"("PlayerBots": ["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s","t"])";
    const std::string tiers = R"("FameRewardList": [{"MonsterKillReq": 10, "Reward": 5}])";
    // Each file has one fault to be found, and the expected text is the place the message must
    // name. The last file also lacks its names and milestones, yet the message must point at the
    // negative tier.
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"too few names",
         R"({"FameRewardList": [{"MonsterKillReq": 1, "Reward": 1}], "PlayerBots": ["a"], "Milestones": []})",
         "PlayerBots"},
        {"a milestone without rewards",
         "{" + tiers + "," + bots +
             R"(, "Milestones": [{"id": "m", "MonsterKillToUnlock": 5, "rewards": []}]})",
         "Milestones[0]"},
        {"an id used twice",
         "{" + tiers + "," + bots +
             R"(, "Milestones": [{"id": "m", "MonsterKillToUnlock": 5, "rewards": [{"typ": "gold", "goldRew": 1}]},
                                 {"id": "m", "MonsterKillToUnlock": 6, "rewards": [{"typ": "gold", "goldRew": 1}]}]})",
         "used twice"},
        {"an unknown reward",
         "{" + tiers + "," + bots +
             R"(, "Milestones": [{"id": "m", "MonsterKillToUnlock": 5, "rewards": [{"typ": "pet"}]}]})",
         "rewards[0]"},
        {"a negative tier", R"({"FameRewardList": [{"MonsterKillReq": -1, "Reward": 5}]})",
         "FameRewardList[0]"},
    };
    for (const auto& c : cases) {
        const auto file = dir.path() / "leaderboards.json";
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load opens it. Reusing the name overwrites the previous case.
        std::ofstream(file) << c.text;
        // A new object per case keeps entries from an earlier load out of the result.
        LeaderboardContent content;
        const std::string fault = content.Load(file.string());
        // Only parts of the message are compared, so its wording can change as long as it names
        // both the entry and the file.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        EXPECT_NE(fault.find("leaderboards.json"), std::string::npos) << c.what;
    }
}

}  // namespace
