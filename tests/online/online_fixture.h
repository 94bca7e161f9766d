// The whole game headless against a real service, and other players that speak to the service
// directly through the client library.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/node.h"
#include "exploration/explore_manager.h"
#include "online/backend_client.h"
#include "online/play_fab_log_in.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/live_backend.h"
#include "support/temp_dir.h"

namespace online_test {

inline constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";

// Another player of the same service: blocking calls through the game's client library.
class OtherPlayer {
  public:
    OtherPlayer(const std::string& address, const std::string& device) : client_({address, 1}) {
        auto r = Call<online::LoginResult>(&online::BackendClient::login_with_device,
                                           online::LoginWithDeviceRequest{device, true});
        if (r) login = *r;
    }
    template <class Result, class Request>
    std::optional<Result> Call(
        void (online::BackendClient::*method)(const Request&, online::BackendClient::ResultHandler<Result>,
                                              online::BackendClient::ErrorHandler),
        const Request& request) {
        bool done = false;
        std::optional<Result> out;
        (client_.*method)(
            request,
            [&](const Result& r) {
                out = r;
                done = true;
            },
            [&](const online::BackendError& e) {
                error = e;
                done = true;
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            client_.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return out;
    }
    // Publishes data and a daily kill count, as a game would.
    void Publish(std::map<std::string, std::optional<std::string>> data) {
        online::UpdatePlayerDataRequest r;
        r.data = std::move(data);
        r.permission = online::DataPermission::Public;
        Call<online::UpdatePlayerDataResult>(&online::BackendClient::update_player_data, r);
    }
    void Stat(const std::string& name, int value) {
        Call<online::UpdatePlayerStatisticsResult>(&online::BackendClient::update_player_statistics,
                                                   online::UpdatePlayerStatisticsRequest{{{name, value}}});
    }
    void Name(const std::string& name) {
        Call<online::UpdateDisplayNameResult>(&online::BackendClient::update_display_name,
                                              online::UpdateDisplayNameRequest{name});
    }

    online::LoginResult login;
    online::BackendError error;

  private:
    online::BackendClient client_;
};

struct OnlineGame : ::testing::Test {
    testing_support::LiveBackend backend;
    testing_support::TempDir dir;
    std::shared_ptr<engine::FakeClock> clock =
        std::make_shared<engine::FakeClock>(engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL));
    std::unique_ptr<GameApp> app;
    std::optional<std::string> address;  // unset: the live service
    bool offline = false;

    void SetUp() override {
        engine::Log::Clear();
        Start();
    }

    // `keepPopups`: the windows of the launch (the welcome back) stay open.
    void Start(bool keepPopups = false) {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 5;
        o.language = "en";
        o.backendAddress = address.value_or(backend.address());
        o.offline = offline;
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        // The sign-in is answered before the loading sequence reads it, as in a launch whose
        // loading takes its seconds in real time; headless they pass in a blink.
        Settle();
        app->Advance(6);
        Settle();
        if (!keepPopups) ClosePopups();
    }
    void Restart() {
        app->Quit();
        app.reset();
        Start();
    }

    PlayFabLogIn* Login() { return app->runtime().FindObjectOfType<PlayFabLogIn>(); }
    // Runs frames without moving game time until every call sent so far has been answered.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int quiet = 0;
        while (std::chrono::steady_clock::now() < deadline && quiet < 3) {
            app->Advance(0.001, 0.001);
            auto* l = Login();
            quiet = l && l->Pending() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    engine::Node* Find(const std::string& path) { return app->root().Find(path); }
    bool Press(const std::string& path) {
        auto* n = Find(path);
        auto* b = n ? n->Get<engine::Button>() : nullptr;
        if (!b) {
            ADD_FAILURE() << "no button " << path;
            return false;
        }
        const bool pressed = b->Click();
        app->Advance(0.05);
        Settle();
        return pressed;
    }
    std::string TextOf(const std::string& path) {
        auto* n = Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<missing " + path + ">";
    }
    bool Shown(const std::string& path) {
        auto* n = Find(path);
        return n && n->activeInHierarchy();
    }
    void ClosePopups() {
        for (auto& w : Find("Popups")->children()) w->Destroy();
        app->Advance(0.05);
    }
    // Plays until the hero has won `kills` more fights: the first skill bought from a full purse
    // (exploring on its own), then game time.
    void Kill(int kills) {
        auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
        ASSERT_NE(explore, nullptr);
        const auto& skills = *Player::ExplorerSkillDatabase;
        if (!skills.contains("Skill_2_Base") || skills.at("Skill_2_Base")->level == 0) {
            Player::PlayerCurrentExp += 1000000;
            Player::PlayerGold += 100000;
            app->Advance(0.1);
            ASSERT_TRUE(Press(kBuySkill2Base));
        }
        const int target = Player::todayMonsterKilled + kills;
        for (int s = 0; s < 20000 && Player::todayMonsterKilled < target; ++s) app->Advance(1, 0.05);
        ASSERT_GE(Player::todayMonsterKilled, target);
        Settle();
    }
};

}  // namespace online_test
