// The game against a service that answers wrongly: every answer is checked before use, nothing
// crashes, and the session ticket reaches neither the log nor any file of the data folder.
#ifdef WAYFARER_SERVER_BINARY

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "online/play_fab_log_in.h"
#include "online/playfab_leaderboard_manager.h"
#include "online/world_explore_manager.h"
#include "online_fixture.h"
#include "state/save_cipher.h"

namespace online_test {
namespace {

// Runs the whole game against an in-process HTTP server that returns a body chosen by path alone.
// The fixture stores sound answers and hands over the server's address before the game is
// launched; a test then swaps one answer, makes the game ask again and looks at the sign-in state,
// the fame board or the data folder. The answer table is shared by the test thread and the
// server's threads, so reads and writes take one mutex. The ticket is long and distinctive, so
// finding it in a log line or file can only mean that it leaked there.
constexpr const char* kTicket = "5eC12e7d0b1e55ed5eC12e7d0b1e55ed5eC12e7d0b1e55ed5eC12e7d0b1e55ed";

// A service whose answers the test sets, on a loopback port.
class CannedService {
  public:
    // The port is bound before the thread starts, so address() is right as soon as the constructor
    // returns. Waiting for is_running() keeps the first request, or an early stop(), from racing
    // the start of the listener.
    CannedService() {
        auto canned = [this](const char* path) {
            // Capturing the path as a bare pointer works because the paths are string literals,
            // which outlive the handlers.
            server_.Post(path, [this, path](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                // The table is read per request, so a new answer applies from the next call
                // without a restart. A path with no answer yet still succeeds, with an empty JSON
                // object.
                const auto it = answers_.find(path);
                res.set_content(it == answers_.end() ? "{}" : it->second, "application/json");
            });
        };
        for (const char* p : {"/v1/login/device", "/v1/leaderboard/get", "/v1/player/data/get",
                              "/v1/player/data/update", "/v1/statistics/update", "/v1/player/display-name"})
            canned(p);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, which lets join() finish. Destroying a thread that
    // is still joinable would end the process.
    ~CannedService() {
        server_.stop();
        thread_.join();
    }
    // The body is stored unparsed, so text that is not JSON can be served under the JSON content
    // type. The path must be one of those registered in the constructor to be served.
    void Answer(const std::string& path, const std::string& body) {
        std::lock_guard lock(mutex_);
        answers_[path] = body;
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> answers_;
};

const std::string kGoodLogin = std::string(R"({"SessionTicket": ")") + kTicket +
                               R"(", "PlayerId": "AB12", "EntityKey": {"Id": "E12", "Type": "player"}})";

struct HostileService : OnlineGame {
    CannedService service;
    // The answers and the address have to be in place before the base SetUp, because that call
    // launches the game and waits for the sign-in. A set address also takes the place of the live
    // backend's.
    void SetUp() override {
        service.Answer("/v1/login/device", kGoodLogin);
        service.Answer("/v1/leaderboard/get", R"({"StatisticName": "Best Players", "Leaderboard": []})");
        service.Answer("/v1/player/data/update", R"({"Updated": 2})");
        address = service.address();
        OnlineGame::SetUp();
    }
    // Binary mode keeps the bytes of an enciphered save unchanged. A file that cannot be opened
    // reads as an empty string.
    std::string FileText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(HostileService, ASignInAnswerWithoutAUsableKeySignsNothingIn) {
    // One fault per answer: an entity id with path characters, an entity type other than player,
    // an empty ticket, a player id that is a number, and a top level that is no object.
    const std::string answers[] = {
        R"({"SessionTicket": "t", "PlayerId": "P", "EntityKey": {"Id": "../../x", "Type": "player"}})",
        R"({"SessionTicket": "t", "PlayerId": "P", "EntityKey": {"Id": "E1", "Type": "group"}})",
        R"({"SessionTicket": "", "PlayerId": "P", "EntityKey": {"Id": "E1", "Type": "player"}})",
        R"({"SessionTicket": "t", "PlayerId": 7, "EntityKey": {"Id": "E1", "Type": "player"}})",
        R"([1, 2, 3])",
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a);
        service.Answer("/v1/login/device", a);
        // Each answer is judged by a fresh launch. Restart settles before it returns, so the
        // answer has been handled when the state is read.
        Restart();
        EXPECT_FALSE(PlayFabLogIn::isPlayFabLoggedIn);
        EXPECT_FALSE(Player::entityId.has_value());
        EXPECT_EQ(Login()->state(), PlayFabLogIn::State::Unreachable);
    }
    // The sign-in is tried again and succeeds once the answer is sound.
    service.Answer("/v1/login/device", kGoodLogin);
    // The retry delay runs on game time but the answer arrives in real time, so each round
    // advances the game and then settles. Ten rounds are the limit, and the loop ends at the first
    // success.
    for (int i = 0; i < 10 && !PlayFabLogIn::isPlayFabLoggedIn; ++i) {
        app->Advance(PlayFabLogIn::kFirstRetry, 0.05);
        Settle();
    }
    EXPECT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    EXPECT_EQ(*Player::entityId, "E12");
}

TEST_F(HostileService, FaultyBoardAnswersAreToldAndNeverShown) {
    ASSERT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    auto* world = app->runtime().FindObjectOfType<WorldExploreManager>();
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Map"));
    ASSERT_TRUE(Press("MainCanvas/Screen/WorldLog/FameBoard/Header/Toggle"));
    // Builds a well-formed board of n rows with positions 0 to n-1, players P0, P1 and so on, and
    // 5 points each. With n = 2 the positions are 0 and 1, with one comma between the rows.
    auto rows = [](int n) {
        std::string s = R"({"StatisticName": "Best Players", "Leaderboard": [)";
        for (int i = 0; i < n; ++i)
            s += std::string(i ? "," : "") + R"({"Position": )" + std::to_string(i) + R"(, "PlayerId": "P)" +
                 std::to_string(i) + R"(", "StatValue": 5})";
        return s + "]}";
    };
    // In order: more rows than were asked for, a position and then a score too large for a 32-bit
    // int, positions falling from 3 to 1, a list that is a string, and text that does not parse.
    const std::string faulty[] = {
        rows(500),
        R"({"StatisticName": "Best Players", "Leaderboard": [{"Position": 1e30, "PlayerId": "P", "StatValue": 1}]})",
        R"({"StatisticName": "Best Players", "Leaderboard": [{"Position": 0, "PlayerId": "P", "StatValue": 99999999999}]})",
        R"({"StatisticName": "Best Players", "Leaderboard": [{"Position": 3, "PlayerId": "P", "StatValue": 1},
                                                             {"Position": 1, "PlayerId": "Q", "StatValue": 1}]})",
        R"({"StatisticName": "Best Players", "Leaderboard": "none"})",
        R"(not json at all)",
    };
    for (const auto& f : faulty) {
        // The trace is cut because the 500-row answer runs to over twenty thousand characters.
        SCOPED_TRACE(f.substr(0, 80));
        service.Answer("/v1/leaderboard/get", f);
        world->RefreshFameLeader();
        Settle();
        EXPECT_TRUE(world->Scores.empty());
        EXPECT_TRUE(Shown("MainCanvas/Screen/WorldLog/FameBoard/Body/Status"));
        EXPECT_EQ(TextOf("MainCanvas/Screen/WorldLog/FameBoard/Body/Status/Text"),
                  "The board could not be loaded; it will be tried again.");
    }

    // A sound board whose player data is odd: a portrait that is no number, a value of the wrong type.
    service.Answer("/v1/leaderboard/get", rows(2));
    // The service ignores which player is asked about, so this one body answers for both P0 and
    // P1. The number is written as a string, as the field requires, but is too large for an int.
    service.Answer("/v1/player/data/get",
                   R"({"PlayerId": "P0", "Data": {"ProfilePictureID": {"Value": "99999999999"}}})");
    world->RefreshFameLeader();
    Settle();
    ASSERT_EQ(world->Scores.size(), 2u);
    EXPECT_FALSE(Shown("MainCanvas/Screen/WorldLog/FameBoard/Body/Status"));
    EXPECT_TRUE(world->Scores[0]->activeSelf());
    EXPECT_EQ(world->Scores[0]->Find("Portrait")->Get<engine::Image>()->picture,
              world->Scores[1]->Find("Portrait")->Get<engine::Image>()->picture)
        << "a portrait outside the list shows the first one";
    // Here the value is a bare number instead of a string. Unlike a faulty board, which leaves no
    // rows, a fault in one player's data keeps the row in the list but inactive.
    service.Answer("/v1/player/data/get",
                   R"({"PlayerId": "P0", "Data": {"ProfilePictureID": {"Value": 12}}})");
    world->RefreshFameLeader();
    Settle();
    ASSERT_EQ(world->Scores.size(), 2u);
    EXPECT_FALSE(world->Scores[0]->activeSelf()) << "a row whose data is faulty stays unfilled";
}

TEST_F(HostileService, TheTicketReachesNoLogLineAndNoFile) {
    ASSERT_TRUE(PlayFabLogIn::isPlayFabLoggedIn);
    // The fight and the quit come before the search, so it covers what the game writes while
    // playing and while closing.
    Kill(1);
    app->Quit();
    for (const auto& line : engine::Log::Lines()) EXPECT_EQ(line.find(kTicket), std::string::npos) << line;
    const SaveCipher cipher;
    // The counters show that the loop really looked at something; an empty folder would otherwise
    // pass without a single comparison.
    int files = 0, deciphered = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!f.is_regular_file()) continue;
        ++files;
        const std::string text = FileText(f.path());
        EXPECT_EQ(text.find(kTicket), std::string::npos) << f.path();
        // A ticket inside an enciphered save would not show in the raw bytes, so whatever
        // deciphers is searched a second time. Other files fail to decipher and get the raw search
        // only.
        if (auto plain = cipher.Decrypt(text); plain.ok) {
            ++deciphered;
            EXPECT_EQ(plain.text.find(kTicket), std::string::npos) << f.path() << " deciphered";
        }
    }
    EXPECT_GT(files, 1);
    EXPECT_GE(deciphered, 1) << "the save was read as the game writes it";
}

}  // namespace
}  // namespace online_test

#endif
