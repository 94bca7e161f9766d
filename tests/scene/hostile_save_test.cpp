// Save files the game can read but that hold nulls, out-of-range indices and negative or zero
// values: the game starts and plays ten minutes headless, every screen opened, without a fault.
#include <gtest/gtest.h>

#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/button.h"
#include "engine/log.h"
#include "exploration/explore_manager.h"
#include "items/inventory_manager.h"
#include "scene/game_app.h"
#include "session/save_load_data.h"
#include "state/player.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "state/save_normaliser.h"
#include "support/game_fixture.h"
#include "support/press_step.h"

namespace {

using Json = nlohmann::ordered_json;

// Top-level members that hold records by key, and lists of records.
const char* const kRecordDictionaries[] = {"ExplorerSkillDatabase", "EnemyKilledData", "CartographyData",
                                           "CartSkillsData",        "locationData",    "CrystalsData"};
// NullEveryElement appends to these, so they must be arrays in the save; push_back throws on an
// object.
const char* const kRecordLists[] = {"Inventory",      "EnemyKilledLists", "Quests",
                                    "PlayerMissions", "LeaderboardData",  "ownedMounts"};

// Only objects and arrays at the top level become null. Plain numbers, texts and flags keep their
// values, so the rest of the save stays as the played game wrote it.
void NullEveryRecordAndCollection(Json& save) {
    for (auto& v : save)
        if (v.is_structured()) v = nullptr;
}

// The containers stay and their contents become null, which is a different path through loading
// than a container that is null itself.
void NullEveryElement(Json& save) {
    for (const char* name : kRecordDictionaries)
        for (auto& v : save[name]) v = nullptr;
    // Set by name, so that these two keys hold a null even if the played save had no such entry;
    // operator[] adds a missing key.
    save["ExplorerSkillDatabase"]["Skill_2_Base"] = nullptr;
    save["locationData"]["Murgia"] = nullptr;
    // The null goes behind the records already there, so a list can hold good entries followed by
    // a bad one.
    for (const char* name : kRecordLists) save[name].push_back(nullptr);
}

// Skills alternate between two forms of damage: the first object gets a list holding one null, the
// second a null in place of the list, the third a list again. Entries that are not objects are
// passed over without turning the flag.
void NullNestedCollections(Json& save) {
    bool flip = false;
    for (auto& skill : save["ExplorerSkillDatabase"]) {
        if (!skill.is_object()) continue;
        skill["Upgrades"] = flip ? Json(nullptr) : Json::array({nullptr});
        flip = !flip;
    }
}

// 100000 goes into single members, into each location and into an added mission. The location name
// and the item enums are put out of range in their own way, as a text and as 99.
void IndicesOutOfRange(Json& save) {
    for (const char* name : {"PortraitID", "CurrentBookID", "DailyDayNumber", "CurrentLevel",
                             "MaxUnlockedLevel", "TutorialCurrentStep", "OrbCurrentLevel", "FameLevel"})
        save[name] = 100000;
    save["CurrentWorldLocationLevel"] = "Nowhere";
    save["CurrentBookData"]["id"] = 100000;
    for (auto& loc : save["locationData"])
        for (const char* name : {"allLocation", "maxUnlockedLocation", "currentLocation"}) loc[name] = 100000;
    // Added behind the existing missions and marked as started, so the list mixes ordinary entries
    // with one whose id is far too high.
    Json mission = Json::object({{"id", 100000}, {"isStart", true}});
    save["PlayerMissions"].push_back(mission);
    for (const char* slot : {"WeaponItem", "ArmorItem", "SpeedItem", "MountItem"})
        for (const char* name : {"type", "rarity", "genre"}) save[slot][name] = 99;
}

// Every number anywhere in the file, nested records included.
void SetEveryNumber(Json& j, int value) {
    // Floats are tested first because is_number() is true for them too. A float stays a float and
    // an integer an integer, so only the value is hostile and not its JSON type. Texts, flags and
    // nulls are left alone.
    if (j.is_number_float())
        j = static_cast<double>(value);
    else if (j.is_number())
        j = value;
    else if (j.is_structured())
        for (auto& v : j) SetEveryNumber(v, value);
}

// -1 is a negative amount and, for members used as an index, a position just before the first
// element.
void EveryNumberNegative(Json& save) {
    SetEveryNumber(save, -1);
}
void EveryNumberZero(Json& save) {
    SetEveryNumber(save, 0);
}
// Adding 1 to this value no longer fits in 32 bits, so sums that grow during play start right at
// the edge.
void EveryNumberAtTheTop(Json& save) {
    SetEveryNumber(save, INT32_MAX);
}
// This value has no positive counterpart in 32 bits, so negating it overflows as well as
// subtracting from it.
void EveryNumberAtTheBottom(Json& save) {
    SetEveryNumber(save, INT32_MIN);
}

// The 64-bit members at the ends of their range, the 32-bit ones at the top of theirs.
void LongsAtTheEnds(Json& save) {
    // This has to come first: it covers the whole file, and the 64-bit members below then replace
    // their values. Run later, it would bring them back to INT32_MAX.
    SetEveryNumber(save, INT32_MAX);
    for (const char* name :
         {"CurrentLevelProgress", "CurrentLevelProgressLimit", "PlayerCurrentLevelExp",
          "PlayerCurrentLevelEpxToLevelUp", "PlayerCurrentExp", "CartographyIncome", "AllCartographyIncome",
          "ThisAscensionCartographyIncome", "MaxThisAscensionCartographyIncome"})
        save[name] = INT64_MAX;
    for (auto& loc : save["locationData"]) {
        loc["currentPoints"] = INT64_MAX;
        loc["currentMaxPoints"] = INT64_MAX;
    }
    for (auto& skill : save["ExplorerSkillDatabase"]) skill["currentCost"] = INT64_MAX;
    // The loop above has just set this member to INT64_MAX, so the line must stay after it. The
    // experience is now at the upper end and its limit at the lower end, and their difference does
    // not fit in 64 bits.
    save["PlayerCurrentLevelEpxToLevelUp"] = INT64_MIN;
}

// The hero's item bonuses at the top while the items in the bag carry the largest bonuses too.
void ItemBonusesAtTheTop(Json& save) {
    // Equipping an item adds its bonus to these totals. With both at INT32_MAX the plain sum would
    // be about twice what an int can hold.
    for (const char* name : {"ItemAttackBonus", "ItemDefenseBonus", "ItemHealthBonus", "ItemIntelectBonus",
                             "ItemSpeedBonus", "ItemLuckBonus"})
        save[name] = INT32_MAX;
    // PlayedSave puts copies of three worn items in the bag, so this loop has records to change.
    for (auto& item : save["Inventory"])
        for (const char* name :
             {"DamageBonus", "ArmorBonus", "SpeedBonus", "LifeBonus", "IntelectBonus", "LuckBonus"})
            item[name] = INT32_MAX;
}

void InventoryCapacityAtTheTop(Json& save) {
    // A single number is changed, since the size of the inventory grid depends on it.
    // HostileCapacity checks the value that loading makes of it.
    save["NumberOfSlotsInInventory"] = INT32_MAX;
}

// The name becomes part of the test name, so it must be unique and made of letters and digits
// only. The function changes the parsed save in place.
struct HostileCase {
    const char* name;
    void (*mutate)(Json&);
};

const HostileCase kCases[] = {
    {"NullRecordsAndCollections", NullEveryRecordAndCollection},
    {"NullElements", NullEveryElement},
    {"NullNestedCollections", NullNestedCollections},
    {"IndicesOutOfRange", IndicesOutOfRange},
    {"EveryNumberNegative", EveryNumberNegative},
    {"EveryNumberZero", EveryNumberZero},
    {"EveryNumberAtTheTop", EveryNumberAtTheTop},
    {"EveryNumberAtTheBottom", EveryNumberAtTheBottom},
    {"LongsAtTheEnds", LongsAtTheEnds},
    {"ItemBonusesAtTheTop", ItemBonusesAtTheTop},
    {"InventoryCapacityAtTheTop", InventoryCapacityAtTheTop},
};

// What the player presses in turn, each on the screen the step before opened: "A//B" is the first
// button named B under A that can be pressed. Every tab, a skill level, the hero's equipment,
// an upgrade of an equipped item and of the first item in the bag, equipping it, and a mission.
const char* const kNavigation[] = {"MainCanvas/NavBar/Explore",
                                   "MainCanvas/Screen/WorldCanvas/SkillDrawer//LevelUpButton",
                                   "MainCanvas/NavBar/Hero",
                                   "MainCanvas/Screen/HeroCanvas/Tabs/HeroEquipment",
                                   "MainCanvas/Screen/HeroCanvas//Slot",
                                   "Popups//Upgrade",
                                   "Popups//Close",
                                   "MainCanvas/NavBar/Inventory",
                                   "MainCanvas/Screen/Inventory/InventoryGroup/Scroll/Grid/Slot0",
                                   "Popups//Upgrade",
                                   "Popups//Use",
                                   "Popups//Close",
                                   "MainCanvas/NavBar/Missions",
                                   "MainCanvas/Screen/MissionsCanvas//Start",
                                   "MainCanvas/Screen/MissionsCanvas//TakeReward",
                                   "MainCanvas/NavBar/Shop"};

struct HostileSave : testing_support::GameFixtureT<::testing::TestWithParam<HostileCase>> {
    // The test calls this twice on one directory, first for the played save and then for the
    // hostile one. The fixed seed gives both runs the same starting point.
    std::unique_ptr<GameApp> Start() {
        settings.seed = 3;
        return NewGame();
    }

    // The save of a hero who played a minute: skills, locations and items are all filled in.
    Json PlayedSave() {
        {
            // The app lives in an inner block, so it is destroyed before the file it wrote is
            // opened below.
            auto app = Start();
            app->Advance(6);
            auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
            // At most sixty clicks, one second of play apart. The loop ends early if the manager
            // or its button is missing.
            for (int i = 0; i < 60 && explore && explore->MainExploreButton; ++i) {
                explore->MainExploreButton->Click();
                app->Advance(1);
            }
            app->SaveAndFlush();
        }
        SaveFile file(dir.path());
        auto report = file.Load();
        // ASSERT cannot be used in a function that returns a value, so a failed load is reported
        // here and an empty object is returned.
        EXPECT_EQ(report.outcome, SaveLoadOutcome::Loaded) << report.message;
        if (!report.save) return Json::object();
        // and a bag with the items it started with
        Json save = Json::parse(SaveJson::Write(*report.save));
        // Copies of the worn items go into the bag, so the changes that walk the inventory find at
        // least three records there.
        for (const char* slot : {"WeaponItem", "ArmorItem", "SpeedItem"})
            save["Inventory"].push_back(save[slot]);
        return save;
    }

    void Press(GameApp& app, const std::string& step) { testing_support::PressStep(app.root(), step); }
};

TEST_P(HostileSave, TheGameStartsAndPlaysTenMinutes) {
    Json save = PlayedSave();
    ASSERT_TRUE(save.is_object());
    // The change is made on the JSON and not on the game's own save type, which could not hold
    // such things as a null in place of a number or list.
    GetParam().mutate(save);
    {
        SaveFile file(dir.path());
        ASSERT_TRUE(file.SaveNow(save.dump(2)));
    }
    // The game inside PlayedSave has logged too. Clearing here makes the check at the end speak
    // for the hostile run alone.
    engine::Log::Clear();

    auto app = Start();
    ASSERT_EQ(app->error(), "");
    app->Advance(6);
    auto* load = app->runtime().FindObjectOfType<SaveLoadData>();
    ASSERT_NE(load, nullptr);
    // Without this check a game that refused the file and began afresh would pass the ten minutes
    // and prove nothing.
    ASSERT_EQ(load->loadOutcome, SaveLoadOutcome::Loaded) << "the hostile file itself is played";
    auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    // One pass is one second. A navigation step is taken at every fifteenth, which makes 40
    // presses: the 16 steps twice over and then the first eight again, ending on the inventory.
    for (int s = 0; s < 600; ++s) {
        if (explore->MainExploreButton) explore->MainExploreButton->Click();
        if (s % 15 == 0) Press(*app, kNavigation[(s / 15) % std::size(kNavigation)]);
        app->Advance(1, 0.05);
    }
    app->SaveAndFlush();

    EXPECT_FALSE(engine::Log::Contains("routine ended by an error"));
    // What the game wrote back reads again.
    SaveFile file(dir.path());
    EXPECT_EQ(file.Load().outcome, SaveLoadOutcome::Loaded);
    // Some cases write -1 or INT32_MIN into the numbers of the save, and others start at the top
    // where an overflowing sum would turn negative. In all of them the purse must end at zero or
    // more.
    EXPECT_GE(Player::PlayerGold, 0);
    EXPECT_GE(Player::PlayerSilver, 0);
}

using HostileCapacity = HostileSave;

// The alias gives the same fixture a second suite name, because TEST_P and TEST_F cannot share
// one. This test runs once and has no parameter, so GetParam must not be called in it.
TEST_F(HostileCapacity, AnInventoryCapacityBeyondReasonIsCutWhenLoading) {
    const int32_t kept = SaveNormaliser::kMaxInventorySlots;
    // The cases stand on both sides of the limit: far above, one above, exactly on it, and 250,
    // which must pass through unchanged.
    const struct {
        int32_t saved, loaded;
    } cases[] = {{INT32_MAX, kept}, {kept + 1, kept}, {kept, kept}, {250, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // From the second case on, this plays on from the file the case before left in the
        // directory. That does no harm, as the capacity is overwritten on the next line.
        Json save = PlayedSave();
        save["NumberOfSlotsInInventory"] = c.saved;
        ASSERT_TRUE(SaveFile(dir.path()).SaveNow(save.dump(2)));

        auto app = Start();
        app->Advance(6);
        EXPECT_EQ(Player::NumberOfSlotsInInventory, c.loaded);
        Press(*app, "MainCanvas/NavBar/Inventory");
        app->Advance(1);
        auto* inventory = app->runtime().FindObjectOfType<InventoryManager>();
        ASSERT_NE(inventory, nullptr);
        // The grid must be built from the cut number; a grid built from the raw one would try to
        // hold INT32_MAX slots in the first case.
        EXPECT_EQ(inventory->InventorySlot.size(), static_cast<size_t>(c.loaded));
        ASSERT_EQ(app->SaveAndFlush(), "");
        // The cut value is what gets written back, so the oversized number is gone from the file
        // after one save.
        EXPECT_EQ(SaveFile(dir.path()).Load().save->NumberOfSlotsInInventory, c.loaded);
    }
}

// The last argument turns the case name into the test's suffix, so a failure shows as NullElements
// and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, HostileSave, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
