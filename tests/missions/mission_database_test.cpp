// The mission list: the shipped content and the checks that name file, entry and field.
#include "missions/mission_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/content_dir.h"
#include "engine/localization.h"
#include "engine/picture_map.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Uses one fixed file name, so a second call with the same directory replaces the first text. The
// temporary stream is closed at the end of its statement, which means the text is on disk before
// the path is returned.
std::string Write(const TempDir& dir, const std::string& text) {
    const auto file = (dir.path() / "missions.json").string();
    std::ofstream(file) << text;
    return file;
}

// A valid list whose ids run 1, 0, so a position in the list and an id cannot be mistaken for each
// other. The second entry leaves out the levels, the experience and the picture to exercise
// optional fields.
const char* const kGood = R"({"Missions": [
  {"id": 1, "TitleKey": "T1", "DescriptionKey": "D1", "LevelToUnlock": 2, "LocationLevelToUnlock": 1,
   "Time": 600, "ExpReward": 50, "Picture": "Missions/A"},
  {"id": 0, "TitleKey": "T0", "DescriptionKey": "D0", "Time": 60, "GoldReward": 1}
]})";

}  // namespace

TEST(MissionDatabase, ReadsMissionsInFileOrder) {
    TempDir dir;
    MissionDatabase db;
    ASSERT_EQ(db.Load(Write(dir, kGood)), "");
    ASSERT_EQ(db.Missions.size(), 2u);
    // Position 0 holds the mission with id 1, which shows that loading does not sort by id.
    const Mission& m = db.Missions[0];
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.TitleKey.value_or(""), "T1");
    EXPECT_EQ(m.LevelToUnlock, 2);
    EXPECT_EQ(m.LocationLevelToUnlock, 1);
    EXPECT_EQ(m.Time, 600.f);
    EXPECT_EQ(m.ExpReward, 50);
    // The first entry has no GoldReward, and the missing field reads as 0.
    EXPECT_EQ(m.GoldReward, 0);
    // PictureOf and Find take an id, not a position: id 1 is the first entry. A mission without a
    // picture gives an empty string, and Find returns null for an unknown id.
    EXPECT_EQ(db.PictureOf(1), "Missions/A");
    EXPECT_EQ(db.PictureOf(0), "");
    EXPECT_EQ(db.Find(0)->GoldReward, 1);
    EXPECT_EQ(db.Find(7), nullptr);
}

TEST(MissionDatabase, FaultsNameTheFileTheEntryAndTheFieldAndKeepTheList) {
    // The required fields of a valid entry without id or braces. A case built on it adds the id
    // and one deliberate fault, so the message can be traced to that fault.
    const std::string ok = R"("TitleKey": "T", "DescriptionKey": "D", "Time": 60, "ExpReward": 5)";
    // Ids must be unique and run from 0 without gaps: 0 and 0 is a repeat, while 0 and 2 leaves 1
    // missing. A mission also has to pay something, and its time must be at least one whole
    // second, so 90.5 and 0 are both refused.
    const struct {
        std::string text;
        // Part of the expected message, not the whole of it; the file path is checked separately.
        std::string fault;
    } cases[] = {
        {"not json", "not valid JSON"},
        {R"({"Missions": []})", "field \"Missions\": needs at least 1 entry"},
        {R"({"Missions": [{"id": 0, )" + ok + R"(, "Reward": 3}]})",
         "Missions[0], field \"Reward\": unknown field"},
        {R"({"Missions": [{"id": 0, )" + ok + R"(}, {"id": 0, )" + ok + "}]}",
         "Missions[1], field \"id\": 0 is used twice"},
        {R"({"Missions": [{"id": 0, )" + ok + R"(}, {"id": 2, )" + ok + "}]}", "1 is missing"},
        {R"({"Missions": [{"id": -1, )" + ok + "}]}", "Missions[0], field \"id\": must lie between"},
        {R"({"Missions": [{"id": 0, "DescriptionKey": "D", "Time": 60, "ExpReward": 5}]})",
         "Missions[0], field \"TitleKey\""},
        {R"({"Missions": [{"id": 0, "TitleKey": "T", "DescriptionKey": "D", "Time": 90.5, "ExpReward": 5}]})",
         "Missions[0], field \"Time\": must be whole seconds"},
        {R"({"Missions": [{"id": 0, "TitleKey": "T", "DescriptionKey": "D", "Time": 0, "ExpReward": 5}]})",
         "field \"Time\": must lie between 1"},
        {R"({"Missions": [{"id": 0, "TitleKey": "T", "DescriptionKey": "D", "Time": 60}]})",
         "Missions[0]: pays no reward"},
        {R"({"Missions": [{"id": 0, )" + ok + R"(, "GoldReward": -3}]})",
         "Missions[0], field \"GoldReward\": must lie between"},
        {R"({"Missions": [{"id": 0, )" + ok + R"(, "LevelToUnlock": "5"}]})",
         "Missions[0], field \"LevelToUnlock\""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MissionDatabase db;
        // A good list of two missions is loaded first, so there is something for the failed load
        // to leave in place.
        ASSERT_EQ(db.Load(Write(dir, kGood)), "");
        // Overwrites the good file under the same path, and that path must then appear in the
        // fault text.
        const auto file = Write(dir, c.text);
        const auto fault = db.Load(file);
        EXPECT_NE(fault.find(file), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << "got: " << fault << "\nwanted: " << c.fault;
        EXPECT_EQ(db.Missions.size(), 2u) << c.fault;
    }
    MissionDatabase db;
    // A file that cannot be opened is reported through the returned text like any other fault, not
    // by an exception.
    EXPECT_NE(db.Load("/nonexistent/missions.json").find("cannot be read"), std::string::npos);
}

TEST(MissionDatabase, ShippedMissionsAreSpreadOverLevelsTranslatedAndPictured) {
    // The content directory has to be located before File and Path can be used for the loads
    // below.
    ASSERT_EQ(engine::ContentDir::Locate(""), "");
    MissionDatabase db;
    ASSERT_EQ(db.Load(engine::ContentDir::File("missions.json").string()), "");
    EXPECT_GE(db.Missions.size(), 12u);
    auto& loc = engine::Localization::Instance();
    // The translations and pictures go into shared instances, and both must be loaded before the
    // loop looks anything up in them.
    ASSERT_EQ(loc.LoadFolder(engine::ContentDir::File("lang")), "");
    ASSERT_EQ(engine::PictureMap::Instance().LoadFolder(engine::ContentDir::Path()), "");
    // Sets keep distinct values, so their sizes tell how many different levels unlock something,
    // however many missions share a level.
    std::set<int> heroLevels, murgiaLevels;
    for (const auto& m : db.Missions) {
        heroLevels.insert(m.LevelToUnlock);
        murgiaLevels.insert(m.LocationLevelToUnlock);
        for (const auto& term : {m.TitleKey.value_or(""), m.DescriptionKey.value_or("")})
            for (const char* lang : {"en", "pl"})
                EXPECT_TRUE(loc.TryTranslate(term, lang).has_value()) << term << " in " << lang;
        EXPECT_TRUE(engine::PictureMap::Instance().Has(db.PictureOf(m.id))) << "mission " << m.id;
        // At least a minute, and no single errand longer than half a day.
        EXPECT_GE(m.Time, 60.f) << m.id;
        // Half a day is 12 * 3600 = 43200 seconds.
        EXPECT_LE(m.Time, 12 * 3600.f) << m.id;
    }
    // At least six different hero levels and four different location levels must occur, so new
    // missions do not all arrive at once.
    EXPECT_GE(heroLevels.size(), 6u);
    EXPECT_GE(murgiaLevels.size(), 4u);
    // Location level 0 and hero level 1 must both occur among the requirements; they are the
    // levels at which the manager tests begin.
    EXPECT_TRUE(murgiaLevels.contains(0));
    EXPECT_TRUE(heroLevels.contains(1));
    // Texts of the missions panel itself, which the loop over the missions does not cover.
    for (const char* term :
         {"MISSIONS_TITLE", "MISSION_START", "MISSION_SKIP_GOLD", "MISSION_AD", "MISSION_TAKE_REWARD",
          "MISSION_LOCKED_HERO", "MISSION_LOCKED_LOCATION", "MISSIONS_LOCKED_HEADER", "MISSIONS_EMPTY"})
        for (const char* lang : {"en", "pl"})
            EXPECT_TRUE(loc.TryTranslate(term, lang).has_value()) << term << " in " << lang;
}
