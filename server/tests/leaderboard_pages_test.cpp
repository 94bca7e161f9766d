// Leaderboard pages at any start: positions and rows against a model of the ordered board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>

#include "server_fixture.h"
#include "storage.h"

namespace backend_test {
namespace {

using online::BackendClient;

struct Ranked {
    std::string player_id;
    std::int64_t value;
};

// Highest first, then by player identifier; a position counts the players strictly above.
std::vector<Ranked> ordered(const std::map<std::string, std::int64_t>& values) {
    std::vector<Ranked> out;
    out.reserve(values.size());
    for (const auto& [id, v] : values) out.push_back({id, v});
    // The identifier breaks ties, so two players never compare as equal and the model has exactly
    // one valid order. Rows can then be compared index by index.
    std::sort(out.begin(), out.end(), [](const Ranked& a, const Ranked& b) {
        return a.value != b.value ? a.value > b.value : a.player_id < b.player_id;
    });
    return out;
}

// Tied players share a position and the next lower value skips ahead. Values 30, 30, 5 give
// positions 0, 0, 2. Counting starts at zero.
std::int64_t above(const std::vector<Ranked>& board, std::int64_t value) {
    return std::count_if(board.begin(), board.end(), [&](const Ranked& r) { return r.value > value; });
}

// Values on both sides of the rank tree's bucket edges, ties included.
constexpr std::int64_t kEdgeValues[] = {
    0,        1,         -1, 255, 256, -256,       65535,       65536,           -65536,   16777215,
    16777216, -16777217, 30, 30,  30,  2147483647, -2147483647, -2147483647 - 1, 123456789};

class LeaderboardPages : public ServerFixture {};

TEST_F(LeaderboardPages, EveryStartMatchesTheOrderedBoard) {
    // The fixed seed makes the generator give the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<std::unique_ptr<TestPlayer>> players;
    // The two maps model two ways of combining updates: best keeps the highest value a player ever
    // sent, for HighScore, and last keeps the most recent one, for MonsterKilled.
    std::map<std::string, std::int64_t> best, last;
    for (int i = 0; i < 24; ++i) {
        players.push_back(player("device-pages-" + std::to_string(100 + i)));
        TestPlayer& p = *players.back();
        // Two updates of each board per request, applied in order; a later request moves the value again.
        for (int round = 0; round < 2; ++round) {
            // The value 30 stands three times among the 19 entries, so it is drawn more often and
            // makes ties likelier among the 24 players.
            const std::int64_t a = kEdgeValues[random() % std::size(kEdgeValues)];
            const std::int64_t b = kEdgeValues[random() % std::size(kEdgeValues)];
            auto outcome = p.call<online::UpdatePlayerStatisticsResult>(
                &BackendClient::update_player_statistics,
                online::UpdatePlayerStatisticsRequest{{{"HighScore", static_cast<int>(a)},
                                                       {"MonsterKilled", static_cast<int>(a)},
                                                       {"HighScore", static_cast<int>(b)},
                                                       {"MonsterKilled", static_cast<int>(b)}}});
            ASSERT_TRUE(outcome.ok()) << outcome.code();
            // The lookup must come before best[...] creates the entry. With no earlier value, a
            // takes its place, which leaves the maximum unchanged. Using the map's default of 0
            // would be wrong for a player who has sent nothing but negative values: -1 and -256
            // must give -1.
            auto it = best.find(p.player_id());
            best[p.player_id()] = std::max({a, b, it == best.end() ? a : it->second});
            last[p.player_id()] = b;
        }
    }
    for (const auto& [statistic, model] :
         {std::pair{"HighScore", ordered(best)}, {"MonsterKilled", ordered(last)}}) {
        // The range runs to one past the end and beyond, so with 24 players starts 24 and 25 ask
        // for pages that must be empty yet still succeed.
        for (int start = 0; start <= static_cast<int>(model.size()) + 1; ++start) {
            auto outcome = players[0]->call<online::GetLeaderboardResult>(
                &BackendClient::get_leaderboard, online::GetLeaderboardRequest{statistic, start, 5});
            ASSERT_TRUE(outcome.ok()) << outcome.code();
            const auto& rows = outcome.result->leaderboard;
            // The inner minimum keeps the unsigned subtraction from wrapping. With 24 players,
            // start 22 leaves 2 rows, and start 25 is held to 24 and leaves 0.
            const std::size_t expected =
                std::min<std::size_t>(5, model.size() - std::min<std::size_t>(model.size(), start));
            ASSERT_EQ(rows.size(), expected) << statistic << " at " << start;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Ranked& want = model[static_cast<std::size_t>(start) + i];
                EXPECT_EQ(rows[i].player_id, want.player_id) << statistic << " at " << start + i;
                EXPECT_EQ(rows[i].stat_value, want.value) << statistic << " at " << start + i;
                // The position is not the index start + i: inside a group of ties it stays at the
                // first index of the group, even when the page begins in the middle of it.
                EXPECT_EQ(rows[i].position, above(model, want.value)) << statistic << " at " << start + i;
            }
        }
    }
}

TEST_F(LeaderboardPages, APeriodStartsItsOwnCounts) {
    // 2031-03-04 23:59:50 UTC and the next day.
    constexpr std::int64_t kBeforeMidnight = 1930607990;
    // The clock is set before the players log in, so their sessions begin at the simulated time
    // and are still valid fifteen seconds later.
    server->set_time(kBeforeMidnight);
    std::vector<std::unique_ptr<TestPlayer>> players;
    for (int i = 0; i < 6; ++i) {
        players.push_back(player("device-period-" + std::to_string(10 + i)));
        ASSERT_TRUE(players.back()
                        ->call<online::UpdatePlayerStatisticsResult>(
                            &BackendClient::update_player_statistics,
                            online::UpdatePlayerStatisticsRequest{{{"DailyFame", 100 + i}}})
                        .ok());
    }
    // Ten seconds reach midnight, so this is five seconds into the next day.
    server->set_time(kBeforeMidnight + 15);
    // Two players come back the next day; yesterday's four others are not on today's board.
    for (int i : {1, 4})
        ASSERT_TRUE(players[i]
                        ->call<online::UpdatePlayerStatisticsResult>(
                            &BackendClient::update_player_statistics,
                            online::UpdatePlayerStatisticsRequest{{{"DailyFame", 7 * i}}})
                        .ok());
    // The lambda returns a value, so it cannot use ASSERT_TRUE. It records a failure and hands
    // back an empty list, which the size check after the first call then catches.
    auto page = [&](int start) {
        auto outcome = players[0]->call<online::GetLeaderboardResult>(
            &BackendClient::get_leaderboard, online::GetLeaderboardRequest{"DailyFame", start, 10});
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() ? outcome.result->leaderboard : std::vector<online::LeaderboardEntry>{};
    };
    // Today's values are 7 for player 1 and 28 for player 4, so player 1 is second, at position 1.
    // Yesterday's values of 100 to 105 would have pushed both down had they still counted.
    auto second = page(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].player_id, players[1]->player_id());
    EXPECT_EQ(second[0].stat_value, 7);
    EXPECT_EQ(second[0].position, 1);
    EXPECT_TRUE(page(2).empty());
}

// The storage straight: a seeded board of a few thousand players, then moves across buckets.
TEST(LeaderboardStorage, SeededBoardPagesMatchTheFullOrder) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Clearing it first removes what an earlier run with the same id may have left.
    const auto folder =
        std::filesystem::temp_directory_path() / ("wayfarer-pages-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    {
        // The storage lives in its own block so that it is released before the folder holding its
        // database is deleted.
        auto storage = backend::Storage::open("sqlite:" + (folder / "board.db").string(), 2);
        const std::int64_t now = std::time(nullptr);
        ASSERT_EQ(storage->seed_players(3000, "Best Players", 0, now), 3000);
        // Seeded players move: up past a level-1 edge, down to a tie, and to the very top.
        storage->update_statistics("seed-5", {{"Best Players", backend::Aggregation::Last, 0, 16777216}},
                                   now);
        storage->update_statistics("seed-6", {{"Best Players", backend::Aggregation::Sum, 0, -2000000}}, now);
        storage->update_statistics("seed-7", {{"Best Players", backend::Aggregation::Max, 0, 2147483647}},
                                   now);
        storage->update_statistics("seed-8", {{"Best Players", backend::Aggregation::Last, 0, 30}}, now);
        storage->update_statistics("seed-9", {{"Best Players", backend::Aggregation::Last, 0, 30}}, now);
        // Asking for 5000 rows gets the whole board of 3000 in one page, and the smaller pages are
        // then compared with it.
        const std::vector<backend::BoardRow> full = storage->board_page("Best Players", 0, 0, 5000).rows;
        ASSERT_EQ(full.size(), 3000u);
        std::vector<Ranked> model;
        model.reserve(full.size());
        for (const auto& r : full) model.push_back({r.player_id, r.value});
        // The model comes from the storage under test, so its order has to be proved on its own
        // before it can serve as a reference.
        EXPECT_TRUE(std::is_sorted(model.begin(), model.end(), [](const Ranked& a, const Ranked& b) {
            return a.value != b.value ? a.value > b.value : a.player_id < b.player_id;
        }));
        EXPECT_EQ(model.front().player_id, "seed-7");
        // Start 2997 leaves exactly one full page of 3, and 2999 leaves a single row.
        for (std::int64_t start : {1, 2, 255, 256, 999, 1500, 2997, 2999}) {
            const backend::BoardPage page = storage->board_page("Best Players", 0, start, 3);
            ASSERT_FALSE(page.rows.empty()) << start;
            EXPECT_EQ(page.rows[0].player_id, model[static_cast<std::size_t>(start)].player_id) << start;
            // With ties the first position can be lower than start, because it counts the players
            // with a higher value and not the rows skipped.
            EXPECT_EQ(page.first_position, above(model, page.rows[0].value)) << start;
        }
        // The first start is exactly the board's size and the second far beyond it. Both must give
        // an empty page.
        EXPECT_TRUE(storage->board_page("Best Players", 0, 3000, 3).rows.empty());
        EXPECT_TRUE(storage->board_page("Best Players", 0, 10000000, 3).rows.empty());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace backend_test
