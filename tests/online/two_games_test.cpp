// Two games on two devices and one service, as scripted headless runs of the wayfarer program:
// each sees the other on the daily board at its place, and a guild founded by one is joined by
// the other through an application that the founder accepts.
#ifdef WAYFARER_SERVER_BINARY

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/live_backend.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(WAYFARER_BINARY_DIR) / "app" / "wayfarer";
constexpr const char* kMap = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Map";
constexpr const char* kBoardRows = "MainCanvas/Screen/LogCanvas/Pages/Daily/Rows/";
constexpr const char* kGuild = "MainCanvas/Screen/FameCanvas/";

struct TwoGames : ::testing::Test {
    testing_support::LiveBackend backend;
    testing_support::TempDir dir;
    std::string output;

    void SetUp() override {
        if (!fs::exists(kGame)) GTEST_SKIP() << "the wayfarer program is not built";
    }

    // Taps until the first skill is bought, then lets the hero explore (and fight) on its own.
    static std::string Hunt() {
        std::ostringstream s;
        for (int i = 0; i < 240; ++i)
            s << "at " << 6 + i / 3.0
              << " click MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton\n";
        for (int t : {70, 75, 80, 85})
            s << "at " << t
              << " click "
                 "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/"
                 "LevelUpButton\n";
        return s.str();
    }
    // Runs one game of `device` for `seconds` of game time with the script; returns its exit code.
    int Play(const std::string& device, const std::string& script, double seconds, int seed) {
        const fs::path file = dir.path() / (device + ".script");
        std::ofstream(file) << script;
        const std::string cmd = "'" + kGame.string() + "' --headless --run-for " + std::to_string(seconds) +
                                " --seed " + std::to_string(seed) + " --data-dir '" +
                                (dir.path() / device).string() + "' --lang en --backend " +
                                backend.address() + " --script '" + file.string() + "' 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) output += buf;
        const int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir.path() / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The text of the label at `path` in a dump, or "<none>".
    static std::string Text(const nlohmann::json& dump, const std::string& path) {
        for (const auto& n : dump["nodes"])
            if (n["path"] == path)
                for (const auto& w : n["widgets"])
                    if (w.contains("text")) return w["text"].get<std::string>();
        return "<none>";
    }
    static bool Has(const nlohmann::json& dump, const std::string& path) {
        for (const auto& n : dump["nodes"])
            if (n["path"] == path) return true;
        return false;
    }
    // Place and score of every board row, in board order.
    static std::vector<std::pair<std::string, std::string>> Board(const nlohmann::json& dump) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; Has(dump, kBoardRows + ("Row_" + std::to_string(i))); ++i) {
            const std::string row = kBoardRows + ("Row_" + std::to_string(i)) + "/";
            rows.emplace_back(Text(dump, row + "Place"), Text(dump, row + "Score"));
        }
        return rows;
    }
    // Highest first; a place is one more than the number of players with a higher score, so a tie
    // shares it.
    static void ExpectPlaces(const std::vector<std::pair<std::string, std::string>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int score = std::stoi(rows[i].second);
            int higher = 0;
            for (const auto& r : rows) higher += std::stoi(r.second) > score;
            EXPECT_EQ(rows[i].first, std::to_string(higher + 1)) << "row " << i;
            if (i > 0) {
                EXPECT_GE(std::stoi(rows[i - 1].second), score);
            }
        }
    }
    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(TwoGames, EachSeesTheOtherOnTheDailyBoardAndTheyShareAGuild) {
    const std::string openBoard =
        std::string("at 900 wait online\nat 901 click ") + kMap +
        "\nat 902 click MainCanvas/Screen/WorldLog/Header/Ranking\nat 903 wait online\n";
    const std::string openGuild =
        std::string("wait online\nat 911 click ") + kMap +
        "\nat 912 click MainCanvas/Screen/WorldLog/Header/Guild\nat 913 wait online\n";
    // The first hunts, then founds a guild.
    ASSERT_EQ(
        Play("first",
             Hunt() + openBoard + "at 904 dump " + Path("first-board.json") + "\nat 910 " + openGuild +
                 "at 914 type " + kGuild + "Body/Join/Create/Name Murgia Rangers\nat 915 click " + kGuild +
                 "Body/Join/Create/Found\nat 916 wait online\nat 917 dump " + Path("first-guild.json") + "\n",
             920, 1),
        0)
        << output;
    auto first = Dump("first-guild.json");
    ASSERT_EQ(Text(first, std::string(kGuild) + "Body/MyGuild/Top/Names/Name"), "Murgia Rangers") << output;
    EXPECT_EQ(Text(first, std::string(kGuild) + "Body/MyGuild/Top/Names/Role"), "Leader");

    // The second hunts, sees both on the board and asks to join the first's guild.
    ASSERT_EQ(Play("second",
                   Hunt() + openBoard + "at 904 dump " + Path("second-board.json") + "\nat 910 " + openGuild +
                       "at 914 click " + kGuild +
                       "Body/Join/Directory/List/Row_0/Action\nat 915 wait online\nat 916 dump " +
                       Path("second-apply.json") + "\n",
                   920, 2),
              0)
        << output;
    ASSERT_EQ(Board(Dump("first-board.json")).size(), 1u) << "alone on the board at first";
    const auto secondBoard = Board(Dump("second-board.json"));
    ASSERT_EQ(secondBoard.size(), 2u) << output;
    ExpectPlaces(secondBoard);
    auto apply = Dump("second-apply.json");
    EXPECT_EQ(Text(apply, std::string(kGuild) + "Body/Join/Directory/List/Row_0/Text/Name"),
              "Murgia Rangers");
    EXPECT_EQ(Text(apply, std::string(kGuild) + "Message"), "Asked to join");

    // The first comes back: the second is on its board too, and its application is accepted.
    const std::string back =
        std::string("at 8 wait online\nat 9 click ") + kMap +
        "\nat 10 click MainCanvas/Screen/WorldLog/Header/Ranking\nat 11 wait online\nat 12 dump " +
        Path("first-board-2.json") + "\nat 13 click " + kMap +
        "\nat 14 click MainCanvas/Screen/WorldLog/Header/Guild\nat 15 wait online\n";
    ASSERT_EQ(Play("first",
                   back + "at 16 click " + kGuild + "Body/MyGuild/Applicants/List/Row_0/Action\n" +
                       "at 17 wait online\nat 18 dump " + Path("first-accept.json") + "\n",
                   20, 3),
              0)
        << output;
    const auto firstBoard = Board(Dump("first-board-2.json"));
    ASSERT_EQ(firstBoard.size(), 2u) << "the second is on the first's board";
    ExpectPlaces(firstBoard);
    auto accepted = Dump("first-accept.json");
    EXPECT_EQ(Text(accepted, std::string(kGuild) + "Message"), "The player has joined your guild.");
    EXPECT_TRUE(Has(accepted, std::string(kGuild) + "Body/MyGuild/Members/Row_1"))
        << "the founder and one more";

    // And the second is a member.
    ASSERT_EQ(Play("second", back + "at 16 dump " + Path("second-member.json") + "\n", 20, 4), 0) << output;
    auto member = Dump("second-member.json");
    EXPECT_EQ(Text(member, std::string(kGuild) + "Body/MyGuild/Top/Names/Name"), "Murgia Rangers");
    EXPECT_EQ(Text(member, std::string(kGuild) + "Body/MyGuild/Top/Names/Role"), "Member");
}

}  // namespace

#endif
