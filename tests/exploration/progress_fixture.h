// The whole game headless for the location-progress, world-map and content-lock tests: a new game
// after its loading sequence, with helpers to press controls and reach levels of a location.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/label.h"
#include "engine/node.h"
#include "exploration/current_progress_manager.h"
#include "exploration/explore_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"
#include "ui/universal_popup.h"

namespace progress_test {

inline constexpr const char* kRow =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/";

struct ProgressApp : ::testing::Test {
    testing_support::TempDir dir;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(engine::DateTime{});
    std::unique_ptr<GameApp> app;
    CurrentProgressManager* progress = nullptr;
    ExploreManager* explore = nullptr;
    bool offline = false;

    void SetUp() override { Start(); }

    void Start() {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = clock;
        o.seed = 11;
        o.language = "en";
        o.offline = offline;
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        app->Advance(6);
        progress = app->runtime().FindObjectOfType<CurrentProgressManager>();
        explore = app->runtime().FindObjectOfType<ExploreManager>();
        ASSERT_NE(progress, nullptr);
        ASSERT_NE(explore, nullptr);
        ClosePopups();
    }
    void Restart() {
        app->Focus(false);
        app->SaveAndFlush();
        app.reset();
        Start();
    }

    engine::Node* Find(const std::string& path) { return app->root().Find(path); }
    engine::Button* Btn(const std::string& path) {
        auto* n = Find(path);
        return n ? n->Get<engine::Button>() : nullptr;
    }
    // Presses a control as the player does; false when it could not be pressed.
    bool Press(const std::string& path) {
        auto* b = Btn(path);
        if (!b) {
            ADD_FAILURE() << "no button " << path;
            return false;
        }
        const bool pressed = b->Click();
        app->Advance(0.05);
        return pressed;
    }
    std::string TextOf(const std::string& path) {
        auto* n = Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<missing " + path + ">";
    }

    LocationSaveData& Record(const std::string& location = "Murgia") {
        return *(*Player::locationData)[location];
    }
    // Fills the points of the current level of the explored location.
    void FillPoints() {
        auto& r = Record(explore->CurrentLocation()->LocationName);
        r.currentPoints = r.currentMaxPoints;
        progress->RefreshCurrentProgress();
    }
    // Completes levels of Murgia with the next arrow until its highest unlocked level is `level`.
    void ReachMurgiaLevel(int level) {
        while (Record().maxUnlockedLocation < level) {
            FillPoints();
            ASSERT_TRUE(Press(std::string(kRow) + "Next"));
        }
    }

    std::vector<UniversalPopup*> Popups() {
        std::vector<UniversalPopup*> out;
        for (auto& w : Find("Popups")->children())
            if (!w->destroyed())
                if (auto* p = w->FindInChildren<UniversalPopup>()) out.push_back(p);
        return out;
    }
    void ClosePopups() {
        for (auto& w : Find("Popups")->children())
            if (w->FindInChildren<UniversalPopup>()) w->Destroy();
        app->Advance(0.05);
    }
};

}  // namespace progress_test
