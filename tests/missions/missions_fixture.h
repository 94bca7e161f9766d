// The whole scene headless with the fake clock, set up for driving the missions screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "missions/mission_manager.h"
#include "missions/mission_prefab.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"
#include "ui/universal_popup.h"

namespace missions_test {

// A content record for tests: only the fields a case cares about.
inline Mission MakeMission(int id, float time, int hero = 1, int murgia = 0, int exp = 100, int silver = 10,
                           int gold = 1) {
    Mission m;
    m.id = id;
    m.TitleKey = "MISSION_TEST_" + std::to_string(id);
    m.DescriptionKey = "MISSION_TEST_DESC";
    m.LevelToUnlock = hero;
    m.LocationLevelToUnlock = murgia;
    m.Time = time;
    m.ExpReward = exp;
    m.SilverReward = silver;
    m.GoldReward = gold;
    return m;
}

struct MissionsScene : testing_support::GameFixture {
    MissionManager* manager = nullptr;
    // Replaces the shipped list when not empty; kept across restarts.
    std::vector<Mission> missions;
    bool offline = false;

    void SetUp() override {
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(3600));
        clock->SetLocal(engine::DateTime::FromParts(2027, 3, 10, 9, 0, 0, 0, engine::DateTimeKind::Local));
        Start();
    }
    void TearDown() override {
        app.reset();
        engine::SetTimeZone(nullptr);
    }

    // Starts the game on the data folder and waits until loading has finished.
    void Start() {
        settings.seed = 7;
        settings.offline = offline;
        ASSERT_NO_FATAL_FAILURE(LaunchAndLoad());
        manager = app->runtime().FindObjectOfType<MissionManager>();
        ASSERT_NE(manager, nullptr);
        if (!missions.empty()) manager->Database.Missions = missions;
        Player::isNextStart = true;  // the profile is made and the guide done: restarts skip both
        Player::isTutorialFinish = true;
    }
    // Closes the game as the player does: focus lost, saved to disk, gone.
    void Close() {
        testing_support::GameFixture::Close();
        manager = nullptr;
    }
    void Restart() {
        Close();
        Start();
    }

    // Presses the missions button and lets the listing run.
    void OpenMissions() {
        ASSERT_TRUE(Btn("MainCanvas/NavBar/Missions")->Click());
        app->Advance(0.05);
    }
    // Runs `seconds` of game time with the wall clock moving along.
    void Play(double seconds) {
        for (double left = seconds; left > 0; left -= 1) {
            const double step = left < 1 ? left : 1;
            clock->AdvanceSeconds(step);
            app->Advance(step, 0.25);
        }
    }

    engine::Node* Entry(int id) {
        return app->root().Find("MainCanvas/Screen/MissionsCanvas/List/Available/Mission_" +
                                std::to_string(id));
    }
    MissionPrefab* Prefab(int id) {
        auto* n = Entry(id);
        return n ? n->Get<MissionPrefab>() : nullptr;
    }
    engine::Button* Btn(const std::string& path) {
        auto* n = app->root().Find(path);
        return n ? n->Get<engine::Button>() : nullptr;
    }
    engine::Button* EntryButton(int id, const std::string& name) {
        auto* n = Entry(id);
        auto* b = n ? n->Find("Body/Buttons/" + name) : nullptr;
        return b ? b->Get<engine::Button>() : nullptr;
    }
    bool Shows(int id, const std::string& path) {
        auto* n = Entry(id);
        auto* c = n ? n->Find(path) : nullptr;
        return c && c->activeInHierarchy();
    }
    std::string TimerText(int id) {
        auto* n = Entry(id);
        auto* t = n ? n->Find("Body/Time/Timer") : nullptr;
        return t ? t->Get<engine::Label>()->text() : "<no timer>";
    }
    // Texts of the message windows open now, oldest first.
    std::vector<std::string> PopupTexts() {
        std::vector<std::string> texts;
        for (const auto& w : app->root().Child("Popups")->children())
            if (auto* p = w->destroyed() ? nullptr : w->FindInChildren<UniversalPopup>();
                p && p->UniversalPanel && p->UniversalPanel->activeSelf())
                texts.push_back(p->textLabel->text());
        return texts;
    }
    std::vector<int> ListedIds() {
        std::vector<int> ids;
        for (auto* e : manager->CurrentMission)
            if (e->node()->activeSelf()) ids.push_back(e->id);
        return ids;
    }
    static void SetMurgiaLevel(int level) {
        auto& rec = (*Player::locationData)["Murgia"];
        if (!rec) rec = std::make_shared<LocationSaveData>();
        rec->currentLocation = level;
        if (rec->maxUnlockedLocation < level) rec->maxUnlockedLocation = level;
    }
    static void SetSkillLevel(const std::string& key, int level) {
        auto& rec = (*Player::ExplorerSkillDatabase)[key];
        if (!rec) rec = std::make_shared<ExplorerSkillPlayerData>();
        rec->level = level;
    }
};

}  // namespace missions_test
