// The whole main scene headless: new game, later starts, migrations, top bar, autosave, navigation.
#include "scene/game_app.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "session/save_load_data.h"
#include "state/player.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "support/game_fixture.h"
#include "ui/canvas_manager.h"

namespace {

// Despite its name, NewGame resumes a save if the fixture's folder holds one. Several tests rely
// on this by writing a save first and then calling Start.
struct GameAppTest : testing_support::GameFixture {
    std::unique_ptr<GameApp> Start() {
        settings.seed = 1;
        return NewGame();
    }

    // A missing node or label comes back as a text that names the path, so a failed comparison
    // says what was missing and the test can go on.
    std::string TextAt(GameApp& app, const std::string& path) {
        auto* n = app.root().Find(path);
        if (!n) return "<no node " + path + ">";
        auto* l = n->Get<engine::Label>();
        return l ? l->text() : "<no label at " + path + ">";
    }

    // Writes a save file holding `save`.
    void WriteSave(const PlayerSave& save) {
        // The save must be written before Start, because the game loads it while starting. SaveNow
        // reports whether the write succeeded, so a test does not go on with no file.
        SaveFile f(dir.path());
        ASSERT_TRUE(f.SaveNow(SaveJson::Write(save)));
    }

    // Reads the file through a separate SaveFile, so the values come from disk and not from the
    // static Player fields. The result may be null when loading fails, as the check here does not
    // end the test.
    std::unique_ptr<PlayerSave> ReadSave() {
        SaveFile f(dir.path());
        auto r = f.Load();
        EXPECT_EQ(r.outcome, SaveLoadOutcome::Loaded) << r.message;
        return std::move(r.save);
    }
};

}  // namespace

TEST_F(GameAppTest, TheLoadingScreenFadesOutOverItsLastSecond) {
    auto app = Start();
    // Gives -1 once the screen is gone, which no visible or faded alpha can be mistaken for.
    const auto alpha = [&] {
        auto* screen = app->root().Find("LoadingScreen");
        return screen ? screen->Get<engine::Group>()->alpha : -1.f;
    };
    // The fade runs from 4 s to 5 s. At 3.9 s the screen is still whole, at 4.5 s it is about half
    // faded, which the wide bounds of 0.25 and 0.75 allow for, and at 5.5 s its node has been
    // removed.
    app->Advance(3.9);
    EXPECT_FLOAT_EQ(alpha(), 1.f) << "whole until the fade starts";
    app->Advance(0.6);
    EXPECT_GT(alpha(), 0.25f);
    EXPECT_LT(alpha(), 0.75f);
    app->Advance(1.0);
    EXPECT_EQ(app->root().Find("LoadingScreen"), nullptr);
}

TEST_F(GameAppTest, NewGameHasTheNewGameValuesAndIsSavedWithinFiveSecondsAfterLoading) {
    auto app = Start();
    // One frame is enough: the new hero's values are in place long before the loading sequence
    // ends.
    app->Frame(0.016);
    EXPECT_EQ(Player::NumberOfSlotsInInventory, 100);
    EXPECT_EQ(Player::PlayerLevel, 1);
    EXPECT_EQ(Player::PlayerCurrentLevelEpxToLevelUp, 5933);
    EXPECT_EQ(Player::ItemAttackBonus, 1);
    EXPECT_EQ(Player::ItemDefenseBonus, 1);
    EXPECT_EQ(Player::ItemSpeedBonus, 1);
    EXPECT_EQ(Player::WeaponItem->name.value_or(""), "WEAPON_NAME_2");
    EXPECT_EQ(Player::CurrentWorldLocationLevel.value_or(""), "Murgia");
    EXPECT_FALSE(Player::isNextStart);

    // The loading sequence takes 5 s; the first autosave follows 5 s after its step 4 (at 4 s).
    app->Advance(8.5);
    // The clock stands at about 8.516 s with the first frame included, just short of the autosave
    // at 9 s. The next second takes it past that.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "PlayerSave.json"));
    app->Advance(1.0);
    EXPECT_TRUE(SaveLoadData::isDataLoaded);
    EXPECT_EQ(app->root().Find("LoadingScreen"), nullptr);
    // The file is written on another thread, so it is read only after a flush.
    app->SaveAndFlush();
    auto saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->NumberOfSlotsInInventory, 100);
    EXPECT_EQ(saved->PlayerLevel, 1);
    EXPECT_EQ(saved->PlayerGold, 5);
    EXPECT_EQ(saved->PlayerSilver, 20);
    EXPECT_EQ(saved->PlayerCurrentLevelEpxToLevelUp, 5933);
    EXPECT_EQ(saved->FreeStarterChest, 6);
    EXPECT_EQ(saved->SpeedItem->SpeedBonus, 1);
}

// Large amounts are shortened: the 5933 experience needed for the next level reads "5.933k", and
// 1500 reads "1.5k".
TEST_F(GameAppTest, TopBarShowsTheFormatsOfTheHero) {
    auto app = Start();
    app->Advance(0.5);
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Health/Value"), "10 / 10");
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/HeroLevel/Value"), "0/5.933k");
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Row/Money/Gold/Value"), "5");
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Row/Money/Silver/Value"), "20");
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Row/Who/Level/Value"), "1");
    // The field is changed directly, so the game has to run for a moment before the label shows
    // it.
    Player::PlayerCurrentExp = 1500;
    app->Advance(0.1);
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Exp/Value"), "1.5k exp");
    // With level 500 unlocked and 12 wisdom, the same label gains a second part after the
    // experience.
    Player::MaxUnlockedLevel = 500;
    Player::PlayerCurrentWisdom = 12;
    app->Advance(0.1);
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Exp/Value"), "1.5k exp · 12 wisdom");
}

TEST_F(GameAppTest, LaterStartResumesTheSavedHero) {
    {
        // The block ends the first game before the second opens the same folder.
        auto app = Start();
        app->Advance(6);
        // Set by hand because a new game leaves it false; the saved hero is to be taken for one
        // that has played before.
        Player::isNextStart = true;
        Player::PlayerName = "Aldric";
        Player::PlayerGold = 77;
        app->SaveAndFlush();
    }
    auto app = Start();
    app->Advance(0.5);
    EXPECT_EQ(Player::PlayerGold, 77);
    EXPECT_EQ(TextAt(*app, "MainCanvas/TopBar/Row/Who/Name"), "Aldric");
}

TEST_F(GameAppTest, OlderVersionWithoutMurgiaRecordIsMigratedAndSavedAtOnce) {
    // The save holds its progress only in the old single fields and has no entry in locationData.
    // The migration has to build the Murgia record from them: 33 points, level 2 as the current
    // location and 4 as the highest unlocked.
    PlayerSave old;
    old.GameVersion = "0.0.1";
    old.isNextStart = true;
    old.CurrentWorldLocationLevel = "Murgia";
    old.CurrentLevelProgress = 33;
    old.CurrentLevel = 2;
    old.MaxUnlockedLevel = 4;
    old.PlayerLevel = 3;
    WriteSave(old);
    auto app = Start();
    // Loading is still under way at 2.1 s, but the migration must already be done.
    app->Advance(2.1);
    ASSERT_TRUE(Player::locationData->contains("Murgia"));
    const auto& rec = *Player::locationData->at("Murgia");
    // The limit is 50 for this older save that names Murgia, while the next test expects 100 for a
    // save that names no location.
    EXPECT_EQ(rec.currentMaxPoints, 50);
    EXPECT_EQ(rec.currentPoints, 33);
    EXPECT_EQ(rec.currentLocation, 2);
    EXPECT_EQ(rec.maxUnlockedLocation, 4);
    // The version moves up to the running one, so the next start no longer sees an old save.
    EXPECT_EQ(Player::GameVersion.value_or(""), WAYFARER_VERSION);
    app->SaveAndFlush();
    auto saved = ReadSave();
    EXPECT_TRUE(saved->locationData->contains("Murgia"));
}

TEST_F(GameAppTest, SaveWithoutLocationNameGetsAMurgiaRecordOfOneHundredPoints) {
    PlayerSave s;
    // The save has the current version, so an old version cannot be what brings about the new
    // record; the missing location name is what sets it apart.
    s.GameVersion = WAYFARER_VERSION;
    s.isNextStart = true;
    s.CurrentLevelProgress = 12;
    s.CurrentLevel = 1;
    WriteSave(s);
    auto app = Start();
    app->Advance(2.1);
    EXPECT_EQ(Player::CurrentWorldLocationLevel.value_or(""), "Murgia");
    ASSERT_TRUE(Player::locationData->contains("Murgia"));
    EXPECT_EQ(Player::locationData->at("Murgia")->currentMaxPoints, 100);
    EXPECT_EQ(Player::locationData->at("Murgia")->currentPoints, 12);
    EXPECT_EQ(Player::locationData->at("Murgia")->currentLocation, 1);
}

TEST_F(GameAppTest, UnreadableSaveIsKeptAsideAndThePlayerIsTold) {
    {
        // The inner block closes the stream, so the text is on disk before the game looks for a
        // save.
        std::ofstream out(dir.path() / "PlayerSave.json");
        out << "this is not a save";
    }
    auto app = Start();
    app->Advance(0.5);
    auto* popup = app->root().Find("Popups/UniversalPopup");
    ASSERT_NE(popup, nullptr);
    // The message must name the file, so the player can tell which one could not be read.
    EXPECT_NE(TextAt(*app, "Popups/UniversalPopup/UniversalPanel/Text").find("PlayerSave.json"),
              std::string::npos);
    EXPECT_EQ(Player::PlayerLevel, 1) << "a new game";
    // The copy is found by the start of its name, because whatever follows "unreadable" is not
    // fixed here.
    bool keptAside = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("PlayerSave.json.unreadable")) keptAside = true;
    EXPECT_TRUE(keptAside);
    // The popup is looked for again only after the game has run a little, which gives the click
    // time to remove it.
    app->root().Find("Popups/UniversalPopup/UniversalPanel/Ok")->Get<engine::Button>()->Click();
    app->Advance(0.1);
    EXPECT_EQ(app->root().Find("Popups/UniversalPopup"), nullptr);
}

TEST_F(GameAppTest, AutosaveStandsStillWhileGameTimeIsPaused) {
    auto app = Start();
    // At 5.5 s loading is over and the first autosave, due at 9 s, is still 3.5 s away.
    app->Advance(5.5);
    app->runtime().time().setPaused(true);
    // Twenty seconds would carry the game far past the autosave if the pause did not hold its
    // timer.
    app->Advance(20);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "PlayerSave.json"));
    app->runtime().time().setPaused(false);
    // Five more seconds bring game time to 10.5 s, past the due time. The test then calls Flush
    // and not SaveAndFlush, which would write the file itself and hide a missing autosave.
    app->Advance(5);
    // The writer runs on its own thread; wait for it through the component.
    app->runtime().FindObjectOfType<SaveLoadData>()->Flush();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "PlayerSave.json"));
}

TEST_F(GameAppTest, NavigationButtonsSwitchTheScreens) {
    auto app = Start();
    app->Advance(6);
    auto group = [&](const std::string& path) { return app->root().Find(path)->Get<engine::Group>(); };
    ASSERT_TRUE(app->root().Find("MainCanvas/NavBar/Hero")->Get<engine::Button>()->Click());
    // The screens are switched through the alpha of their Group, 1 for shown and 0 for hidden,
    // while the top bar and the hero page are switched by being active or not.
    EXPECT_EQ(group("MainCanvas/Screen/HeroCanvas")->alpha, 1.f);
    EXPECT_EQ(group("MainCanvas/Screen/WorldCanvas")->alpha, 0.f);
    EXPECT_FALSE(app->root().Find("MainCanvas/TopBar")->activeSelf());
    EXPECT_TRUE(app->root().Find("MainCanvas/Screen/HeroCanvas/Pages/HeroMain")->activeSelf());
    // Going back to Explore must undo both changes: the world returns and so does the top bar that
    // the hero screen had hidden.
    ASSERT_TRUE(app->root().Find("MainCanvas/NavBar/Explore")->Get<engine::Button>()->Click());
    EXPECT_EQ(group("MainCanvas/Screen/WorldCanvas")->alpha, 1.f);
    EXPECT_TRUE(app->root().Find("MainCanvas/TopBar")->activeSelf());
    ASSERT_TRUE(app->root().Find("MainCanvas/NavBar/Shop")->Get<engine::Button>()->Click());
    EXPECT_EQ(group("MainCanvas/Screen/Shop")->alpha, 1.f);
    EXPECT_EQ(TextAt(*app, "MainCanvas/Screen/Shop/Header/Title"), "Shop");
}
