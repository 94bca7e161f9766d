// Cartography and talent-tree content: the shipped files load, and a wrong file is refused with a
// message naming the file, the entry and the field, keeping what was loaded.
#include "progression/cartography_skill_database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_dir.h"
#include "progression/talent_tree_database.h"
#include "support/temp_dir.h"

namespace {

// Puts the text in content.json and returns its path. The unnamed stream is destroyed at the end
// of its statement, so the data is flushed and closed before a loader opens the file. A second
// call in the same directory overwrites the first text, so a case has to be loaded before the next
// one is written.
std::string Write(const testing_support::TempDir& dir, const std::string& text) {
    const std::string file = (dir.path() / "content.json").string();
    std::ofstream(file) << text;
    return file;
}

// A fragment without outer braces: it starts at the key so that it can be spliced in as the last
// member of the object built below.
constexpr const char* kSkills =
    R"("CartSkills": [{"ID": "CartSkill_1", "Icon": "I", "NameKey": "N", "DescriptionKey": "D"},
                      {"ID": "CartSkill_2", "Icon": "I", "NameKey": "N", "DescriptionKey": "D"},
                      {"ID": "CartSkill_3", "Icon": "I", "NameKey": "N", "DescriptionKey": "D"}])";

// Assembles a whole document from fragments. The defaults are valid, so a case that changes one
// argument has one fault in it. The bonus is pasted in unquoted and reads as a JSON number, and
// the source text lands between the brackets of "Skills": an empty string gives an empty array,
// and two entries joined by a comma give two elements.
std::string Cartography(const std::string& source, const std::string& bonus = "0.1",
                        const std::string& skills = kSkills) {
    return R"({"NextAscendMaxMultiplier": 0.5, "NextAscendBonusMultiplier": )" + bonus + R"(, "Skills": [)" +
           source + "], " + skills + "}";
}

// One complete entry, valid by itself. Used twice in the same array it repeats the title key,
// which is how the duplicate case is made.
const std::string kSource =
    R"({"TitleKey": "A", "Icon": "I", "StartTime": 1, "Income": 1, "StartCost": 10, "Multiplier": 1})";

}  // namespace

TEST(CartographySkillDatabase, TheShippedContentLoadsWithEverySkillKey) {
    // An empty string means success for Locate and for Load alike. The content directory has to be
    // found before File can name anything in it, hence the assertion that stops the test here.
    ASSERT_EQ(engine::ContentDir::Locate({}), "");
    CartographySkillDatabase db;
    ASSERT_EQ(db.Load(engine::ContentDir::File("cartography.json").string()), "");
    EXPECT_FALSE(db.Skills.empty());
    EXPECT_EQ(db.CartSkills.size(), 3u);
    TalentTreeDatabase tree;
    ASSERT_EQ(tree.Load(engine::ContentDir::File("talents.json").string()), "");
    EXPECT_FALSE(tree.Rows.empty());
}

TEST(CartographySkillDatabase, AWrongFileIsRefusedWithWhereAndWhyAndNothingChanges) {
    testing_support::TempDir dir;
    // Each fault is a part of the expected message rather than the whole of it. Positions count
    // from zero, so a repeated title is reported at Skills[1], the second entry, and not at the
    // first one.
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {Cartography(kSource, "0"), "\"NextAscendBonusMultiplier\" must be a number from"},
        {Cartography(""), "needs a non-empty array \"Skills\""},
        {Cartography(kSource + "," + kSource), "Skills[1]: \"TitleKey\" A is used twice"},
        {Cartography(
             R"({"TitleKey": "A", "Icon": "I", "StartTime": 1, "Income": 1, "StartCost": -5, "Multiplier": 1})"),
         "Skills[0]: \"StartCost\" must be a whole number"},
        {Cartography(
             R"({"TitleKey": "A", "Icon": "I", "StartTime": 1, "Income": 1, "StartCost": 5, "Multiplier": 1, "Cost": 2})"),
         "Skills[0]: unknown key \"Cost\""},
        {Cartography(
             kSource, "0.1",
             R"("CartSkills": [{"ID": "CartSkill_9", "Icon": "I", "NameKey": "N", "DescriptionKey": "D"}])"),
         "CartSkills[0]: \"ID\" CartSkill_9 is none of"},
        {Cartography(kSource, "0.1", R"("CartSkills": [])"),
         "must hold CartSkill_1, CartSkill_2 and CartSkill_3"},
    };
    for (const auto& c : cases) {
        CartographySkillDatabase db;
        // An entry from before the load. A refused load that had cleared the list, or had added
        // the good entries it read before the fault, would change the size or the title checked
        // below.
        db.Skills.push_back(CartData{"Kept", "I", 0, 1, 1, 0});
        const std::string file = Write(dir, c.text);
        const std::string err = db.Load(file);
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        ASSERT_EQ(db.Skills.size(), 1u);
        EXPECT_EQ(db.Skills[0].TitleKey, "Kept");
    }
}

TEST(TalentTreeDatabase, AWrongTreeIsRefusedWithWhereAndWhy) {
    testing_support::TempDir dir;
    // In the first case both rows are well formed by themselves and share id 1, so ids have to be
    // unique across the whole tree and not just within a row. The fault is reported where the
    // second use stands, at Rows[1].
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {R"({"ResetSkillTreeCost": 10, "Rows": [{"PlayerLevelToUnlock": 2, "Skills": [{"id": 1, "type": "Attack", "BonusValue": 2}]},
                                                {"PlayerLevelToUnlock": 3, "Skills": [{"id": 1, "type": "Health", "BonusValue": 5}]}]})",
         "Rows[1]: Skills[0]: \"id\" 1 is used twice"},
        {R"({"ResetSkillTreeCost": 10, "Rows": [{"PlayerLevelToUnlock": 2, "Skills": [{"id": 1, "type": "Luck", "BonusValue": 2}]}]})",
         "Rows[0]: Skills[0]: \"type\" must be one of Attack, Armor, Speed, Health"},
        {R"({"ResetSkillTreeCost": -1, "Rows": []})", "\"ResetSkillTreeCost\" must be a whole number"},
        {R"({"ResetSkillTreeCost": 1, "Rows": [{"PlayerLevelToUnlock": 2, "Skills": []}]})",
         "Rows[0]: needs a non-empty array \"Skills\""},
    };
    for (const auto& c : cases) {
        // The tree is new in each case, so rows left in it could only come from the refused file.
        // The first case is the telling one: its Rows[0] is good and still must not stay.
        TalentTreeDatabase tree;
        const std::string err = tree.Load(Write(dir, c.text));
        EXPECT_NE(err.find(c.fault), std::string::npos) << err;
        EXPECT_TRUE(tree.Rows.empty());
    }
}
