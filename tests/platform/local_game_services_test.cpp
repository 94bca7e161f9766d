// Desktop game services: the best score per leaderboard, kept across starts.
#include "platform/local_game_services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

// Scores go through a file in a temporary directory, and a second service object on the same
// directory stands in for the next start of the game. The inner scope destroys the first object
// before the second reads.
TEST(LocalGameServices, KeepsTheBestScorePerLeaderboardAcrossStarts) {
    testing_support::TempDir dir;
    {
        platform::LocalGameServices services(dir.path());
        EXPECT_FALSE(services.Best("a").has_value());
        services.ReportScore("a", 3);
        services.ReportScore("a", 1);  // lower: ignored
        // Zero is a real score: it must come back as 0 after the restart, not as an empty
        // optional.
        services.ReportScore("b", 0);
        EXPECT_EQ(services.Best("a"), 3);
    }
    platform::LocalGameServices again(dir.path());
    EXPECT_EQ(again.Best("a"), 3);
    EXPECT_EQ(again.Best("b"), 0);
    std::string shown;
    std::int64_t best = -2;
    again.show = [&](const std::string& id, std::int64_t score) {
        shown = id;
        best = score;
    };
    again.ShowLeaderboard("a");
    EXPECT_EQ(shown, "a");
    EXPECT_EQ(best, 3);
    again.ShowLeaderboard("none");
    // A board without a score still calls the callback, with -1 in place of a score.
    EXPECT_EQ(best, -1);
}

TEST(LocalGameServices, ABrokenFileStartsEmptyAndIsReplacedAtTheNextReport) {
    testing_support::TempDir dir;
    std::ofstream(dir.path() / platform::LocalGameServices::kFileName) << "{ not json";
    platform::LocalGameServices services(dir.path());
    EXPECT_FALSE(services.Best("a").has_value());
    services.ReportScore("a", 4);
    // Read by another object while the first is still alive, so the report itself must write the
    // file, not the destructor.
    EXPECT_EQ(platform::LocalGameServices(dir.path()).Best("a"), 4);
}

}  // namespace
