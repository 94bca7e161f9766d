// Location content: the game's own locations.json and the checks that catch a broken file.
#include "exploration/location_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/localization.h"
#include "engine/picture_map.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Tests the location loader on small files written to a temporary folder and on the shipped
// content. ValidFile() builds a good document, which a test loads as it is or after one change;
// Load answers with an empty string on success and with a message otherwise. GameLocations loads
// the real locations.json before each of its tests, which then check how the levels grow and
// whether texts and pictures exist.
const std::string kContent = WAYFARER_SOURCE_CONTENT_DIR;

// One level with acceptable values throughout, so that a case which spoils one field leaves the
// loader a single thing to refuse. Its four chances add up to 0.92, below the limit of 1 that the
// shipped levels are held to.
json ValidLevel() {
    // A braced list made up only of pairs that start with a string becomes a JSON object, and
    // other lists become arrays. That is why the junk and enemy entries have one more pair of
    // braces: it makes them arrays holding one object.
    return json{
        {"ExploreLevelName", "L1"},
        {"Location", "Murgia_1"},
        {"type", "Forest"},
        {"ExplorerStepChance", 0.7},
        {"ChanceOn_AdTresureFound", 0.02},
        {"ChanceOn_CollectionTresureFound", 0.04},
        {"ChanceOn_Fight", 0.16},
        {"StartExplorationStepTime", 2.0},
        {"ExpForStep", 5},
        {"WisdomForStep", 1},
        {"MaxGoldTresure", 3},
        {"MaxSilverTresure", 40},
        {"MaxSilverFightReward", 10},
        {"MaxTrapDamage", 3},
        {"TrapTimeToDamage", 3.0},
        {"EnemyMaxHealth", 4},
        {"EnemyMinDMG", 1},
        {"EnemyMaxDMG", 3},
        {"MinSpeed", 1},
        {"MaxSpeed", 2},
        {"MinAttack", 1},
        {"MaxAttack", 3},
        {"MinDefense", 1},
        {"MaxDefense", 3},
        {"MinHealth", 2},
        {"MaxHealth", 5},
        {"StepDatapbase", {"S1", "S2"}},
        {"TrashItemsToFind",
         {{{"ID", 1}, {"Name", "J1"}, {"Icon", "InventoryItems/Crap/J1"}, {"Value", 2}, {"type", "Crap"}}}},
        {"Enemy", {{{"id", 1}, {"Name", "E1"}, {"Icon", "Enemies/E1"}, {"ExpForKill", 6}}}}};
}

// Wraps the level in a single location. The two found texts are the fewest the loader accepts, so
// dropping one is enough to get the file refused.
json ValidFile() {
    return json{{"locations",
                 {{{"LocationID", 0},
                   {"LocationName", "Murgia"},
                   {"playerLevelToUnlock", 0},
                   {"expStartPoint", 0},
                   {"crystalIcon", "Crystals/Frylite"},
                   {"crystalType", "Uldar"},
                   {"leaderboardData", "board"},
                   {"ExploreTresuresFoundTexts", {"F1", "F2"}},
                   {"ExloperDevelData", {ValidLevel()}}}}}};
}

struct LocationFileTest : ::testing::Test {
    testing_support::TempDir dir;
    // The path is the same on each call, so a second Write in a test replaces the first file. The
    // stream is a temporary that closes at the end of its statement, which puts the text on disk
    // before the path is returned.
    std::string Write(const std::string& text) {
        const std::string path = (dir.path() / "locations.json").string();
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(LocationFileTest, ValidFileLoadsEveryField) {
    LocationDatabase db;
    ASSERT_EQ(db.Load(Write(ValidFile().dump())), "");
    ASSERT_EQ(db.Missions.size(), 1u);
    const LocationData* loc = db.Find("Murgia");
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(db.Find("Nowhere"), nullptr);
    EXPECT_EQ(loc->crystalType, LocationData::CrystalType::Uldar);
    EXPECT_STREQ(LocationData::CrystalName(loc->crystalType), "Uldar");
    const auto& level = loc->ExloperDevelData.at(0);
    // The JSON number is a double and the field a float, so the expected value is a float too.
    EXPECT_FLOAT_EQ(level.ChanceOn_Fight, 0.16f);
    EXPECT_EQ(level.EnemyMaxDMG, 3);
    EXPECT_EQ(level.TrashItemsToFind.at(0).Icon, "InventoryItems/Crap/J1");
    EXPECT_EQ(level.Enemy.at(0).ExpForKill, 6);
}

TEST_F(LocationFileTest, BrokenFilesAreRefusedWithTheEntryAndFieldNamed) {
    // Each case makes one change to a valid document and gives a part of the message it must
    // cause. Only a part is compared, so some cases also pin down the path to the entry and others
    // just the field and the reason.
    const struct {
        const char* name;
        std::function<void(json&)> change;
        const char* expected;
    } cases[] = {
        {"empty step stories",
         [](json& j) { j["locations"][0]["ExloperDevelData"][0]["StepDatapbase"] = json::array(); },
         "locations[0], ExloperDevelData[0], field \"StepDatapbase\": needs at least 1"},
        {"one found text", [](json& j) { j["locations"][0]["ExploreTresuresFoundTexts"] = {"F1"}; },
         "locations[0], field \"ExploreTresuresFoundTexts\": needs at least 2"},
        {"no enemies", [](json& j) { j["locations"][0]["ExloperDevelData"][0]["Enemy"] = json::array(); },
         "field \"Enemy\": needs at least 1"},
        {"no junk", [](json& j) { j["locations"][0]["ExloperDevelData"][0].erase("TrashItemsToFind"); },
         "field \"TrashItemsToFind\": missing"},
        {"misspelt key", [](json& j) { j["locations"][0]["ExloperDevelData"][0]["ExpForStepp"] = 3; },
         "ExloperDevelData[0], field \"ExpForStepp\": unknown field"},
        {"unknown enemy key", [](json& j) { j["locations"][0]["ExloperDevelData"][0]["Enemy"][0]["hp"] = 3; },
         "Enemy[0], field \"hp\": unknown field"},
        {"text for a number", [](json& j) { j["locations"][0]["ExloperDevelData"][0]["ExpForStep"] = "5"; },
         "field \"ExpForStep\": expected a whole number"},
        {"negative experience", [](json& j) { j["locations"][0]["ExloperDevelData"][0]["ExpForStep"] = -1; },
         "field \"ExpForStep\": must be at least 0"},
        {"chance above one",
         [](json& j) { j["locations"][0]["ExloperDevelData"][0]["ChanceOn_Fight"] = 1.5; },
         "field \"ChanceOn_Fight\": must lie between"},
        {"step time of nothing",
         [](json& j) { j["locations"][0]["ExloperDevelData"][0]["StartExplorationStepTime"] = 0; },
         "field \"StartExplorationStepTime\": must lie between"},
        {"unknown crystal", [](json& j) { j["locations"][0]["crystalType"] = "Ruby"; },
         R"(field "crystalType": unknown value "Ruby")"},
        {"damage range upside down",
         [](json& j) { j["locations"][0]["ExloperDevelData"][0]["EnemyMinDMG"] = 9; },
         "field \"EnemyMaxDMG\": must not be below EnemyMinDMG"},
        {"repeated junk id",
         [](json& j) {
             // A reference, so the push changes the document itself. The copy of entry 0 lands at
             // index 1, which is the entry the message names.
             auto& junk = j["locations"][0]["ExloperDevelData"][0]["TrashItemsToFind"];
             junk.push_back(junk[0]);
         },
         "field \"TrashItemsToFind\": entry 1 repeats the ID 1"},
        {"repeated enemy name",
         [](json& j) {
             // A copy, not a reference: level 0 stays as it was and the changed copy becomes level
             // 1.
             auto level = j["locations"][0]["ExloperDevelData"][0];
             // A new id leaves the name E1 as the only thing the two enemies share, so the error
             // can only be about the name.
             level["Enemy"][0]["id"] = 2;
             j["locations"][0]["ExloperDevelData"].push_back(level);
         },
         R"(ExloperDevelData[1], Enemy[0], field "Name": repeats "E1")"},
        {"repeated location id",
         [](json& j) {
             // Also a copy. The location name and the enemy's name and id are changed below, so
             // that the repeated LocationID 0 is the fault reported and not one of the others.
             auto loc = j["locations"][0];
             loc["LocationName"] = "Other";
             loc["ExloperDevelData"][0]["Enemy"][0]["Name"] = "E2";
             loc["ExloperDevelData"][0]["Enemy"][0]["id"] = 2;
             j["locations"].push_back(loc);
         },
         "locations[1], field \"LocationID\": repeats 0"},
        {"no locations", [](json& j) { j["locations"] = json::array(); },
         "field \"locations\": needs at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so changes do not pile up from one case to the next.
        json j = ValidFile();
        c.change(j);
        LocationDatabase db;
        // A good file goes in first, so the database holds one location that a refused load could
        // wrongly drop or add to.
        ASSERT_EQ(db.Load(Write(ValidFile().dump())), "");
        // Overwrites the good file just loaded, at the same path.
        const std::string path = Write(j.dump());
        const std::string err = db.Load(path);
        // The message has to name the file as well as the entry and field.
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(db.Missions.size(), 1u) << "a refused file changes nothing";
    }
}

TEST_F(LocationFileTest, UnreadableFilesAreRefused) {
    LocationDatabase db;
    // The text stops inside the array, so the file can be read but not parsed. The missing file
    // below must give a different message.
    EXPECT_NE(db.Load(Write("{ \"locations\": [")).find("not valid JSON"), std::string::npos);
    EXPECT_NE(db.Load((dir.path() / "missing.json").string()).find("cannot be read"), std::string::npos);
}

// The shipped content: Murgia must carry a new hero through its levels.
struct GameLocations : ::testing::Test {
    LocationDatabase db;
    // A fatal failure in SetUp skips the test body, so the tests below do not run on a database
    // that failed to load.
    void SetUp() override { ASSERT_EQ(db.Load(kContent + "/locations.json"), ""); }
};

TEST_F(GameLocations, MurgiaHasFiveLevelsGrowingInDifficulty) {
    const LocationData* murgia = db.Find("Murgia");
    ASSERT_NE(murgia, nullptr);
    const auto& levels = murgia->ExloperDevelData;
    // Fatal, because levels[0] is read next and would be out of range on an empty list.
    ASSERT_GE(levels.size(), 5u);
    // A new hero (attack 1, defence 1, 10 health) must beat the first level's enemies.
    EXPECT_LE(levels[0].EnemyMaxHealth, 5);
    // At 3 damage a hit, three full hits take 9 of the hero's 10 health.
    EXPECT_LE(levels[0].EnemyMaxDMG, 3);
    // Starts at 1 to compare each level with the one before it, including levels past the fifth.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        // Of the values compared here, wisdom, minimum damage, step time and maximum speed may
        // stay level from a to b; the others must rise strictly.
        const auto &a = levels[i - 1], &b = levels[i];
        EXPECT_GT(b.ExpForStep, a.ExpForStep);
        EXPECT_GE(b.WisdomForStep, a.WisdomForStep);
        EXPECT_GT(b.EnemyMaxHealth, a.EnemyMaxHealth);
        EXPECT_GT(b.EnemyMaxDMG, a.EnemyMaxDMG);
        EXPECT_GE(b.EnemyMinDMG, a.EnemyMinDMG);
        EXPECT_GT(b.ChanceOn_Fight, a.ChanceOn_Fight);
        EXPECT_GE(b.StartExplorationStepTime, a.StartExplorationStepTime);
        EXPECT_GT(b.MaxSilverFightReward, a.MaxSilverFightReward);
        EXPECT_GT(b.MaxSilverTresure, a.MaxSilverTresure);
        EXPECT_GT(b.MaxGoldTresure, a.MaxGoldTresure);
        EXPECT_GT(b.MaxTrapDamage, a.MaxTrapDamage);
        EXPECT_GT(b.MaxAttack, a.MaxAttack);
        EXPECT_GT(b.MaxDefense, a.MaxDefense);
        EXPECT_GT(b.MaxHealth, a.MaxHealth);
        EXPECT_GE(b.MaxSpeed, a.MaxSpeed);
    }
    for (const auto& level : levels) {
        SCOPED_TRACE(level.ExploreLevelName);
        // The loader is content with one enemy and one story per level. The shipped levels need
        // more, so that steps and fights do not repeat too soon.
        EXPECT_GE(level.Enemy.size(), 3u);
        EXPECT_GE(level.StepDatapbase.size(), 8u);
        EXPECT_GE(level.TrashItemsToFind.size(), 2u);
        // Each chance can be in range by itself while the four together are not: 0.7, 0.2, 0.2 and
        // 0.1 make 1.2.
        EXPECT_LE(level.ExplorerStepChance + level.ChanceOn_AdTresureFound +
                      level.ChanceOn_CollectionTresureFound + level.ChanceOn_Fight,
                  1.0f);
        for (const auto& e : level.Enemy) EXPECT_GT(e.ExpForKill, 0) << e.Name;
    }
}

TEST_F(GameLocations, EveryTermIsTranslatedAndEveryPictureExists) {
    auto& loc = engine::Localization::Instance();
    ASSERT_EQ(loc.LoadFolder(kContent + "/lang"), "");
    auto& pictures = engine::PictureMap::Instance();
    ASSERT_EQ(pictures.LoadFolder(kContent), "");
    // These terms are listed by hand because the loop below gathers only those named in the
    // location data. A new fixed term has to be added here to be checked. The set drops repeats,
    // so a term shared by several levels is looked up once.
    std::set<std::string> terms{"EXPLORE_BUTTON",
                                "EXPLORE_BUTTON_FIGHT",
                                "EXPLORE_TEMPLATE_REWARD_LABEL_NORMAL",
                                "EXPLORE_REST",
                                "EXPLORE_DEATH",
                                "EXPLORE_MISSION_FINISHED",
                                "EXPLORE_HERO_LEVEL_UP",
                                "EXPLORE_ITEM_TREASURE_TITLE",
                                "EXPLORE_AD_TREASURE_TITLE",
                                "EXPLORE_OPEN",
                                "EXPLORE_TRAP"};
    // Fixed pictures, listed by hand for the same reason. The crystals are all here, so they are
    // checked even when no location uses them.
    std::set<std::string> paths{"UI/Buttons/Explore",     "UI/Explore/Search", "UI/Explore/SearchComplete",
                                "UI/Explore/Rest",        "UI/Explore/Trap",   "UI/Explore/AdTresure",
                                "UI/Explore/ItemTresure", "Crystals/Frylite",  "Crystals/Inum",
                                "Crystals/Uldar",         "Crystals/Errote"};
    for (const auto& location : db.Missions) {
        terms.insert(location.ExploreTresuresFoundTexts.begin(), location.ExploreTresuresFoundTexts.end());
        paths.insert(location.crystalIcon);
        for (const auto& level : location.ExloperDevelData) {
            // Names in the location data are translation terms, not finished text, so a new level,
            // story, enemy or junk item needs an entry in both languages.
            terms.insert(level.ExploreLevelName);
            terms.insert(level.StepDatapbase.begin(), level.StepDatapbase.end());
            for (const auto& e : level.Enemy) {
                terms.insert(e.Name);
                paths.insert(e.Icon);
            }
            for (const auto& j : level.TrashItemsToFind) {
                terms.insert(j.Name);
                paths.insert(j.Icon);
            }
        }
    }
    // These checks do not stop at the first failure, so one run lists every missing translation.
    for (const auto& term : terms)
        for (const char* language : {"en", "pl"})
            EXPECT_TRUE(loc.TryTranslate(term, language).has_value()) << term << " in " << language;
    for (const auto& path : paths) EXPECT_TRUE(pictures.Has(path)) << path;
}

}  // namespace
