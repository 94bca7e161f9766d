// Skills content: the shipped file is complete and translated; broken files are refused with the entry named.
#include "progression/skill_content.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_dir.h"
#include "engine/localization.h"
#include "engine/picture_map.h"
#include "progression/explorer_skill_manager.h"
#include "support/temp_dir.h"

namespace {

// Loads the real skills file for the tests that check its content. It uses EXPECT because ASSERT
// cannot be used in a function that returns a value, so after a failed load the caller still runs,
// with whatever content there is.
SkillContent ShippedContent() {
    SkillContent content;
    EXPECT_EQ(engine::ContentDir::Locate({}), "");
    EXPECT_EQ(content.Load(engine::ContentDir::File("skills.json").string()), "");
    return content;
}

}  // namespace

TEST(SkillContent, ShippedSkillsAreCompleteTranslatedAndPictured) {
    const SkillContent content = ShippedContent();
    // Compares the total with the key list in code, so adding a skill on one side without the
    // other fails here.
    EXPECT_EQ(content.MainSkills.size() + content.SpecialSkills.size(),
              ExplorerSkillManager::SkillKeys.size());
    auto& loc = engine::Localization::Instance();
    ASSERT_EQ(loc.LoadFolder(engine::ContentDir::File("lang")), "");
    auto& pictures = engine::PictureMap::Instance();
    ASSERT_EQ(pictures.LoadFolder(engine::ContentDir::Path()), "");
    // Walks both panels through pointers, which avoids copying the lists.
    for (const auto* list : {&content.MainSkills, &content.SpecialSkills})
        for (const auto& e : *list) {
            // Asks for each language separately, so a term present in one but missing in the other
            // is reported with its language.
            for (const char* lang : {"en", "pl"}) {
                EXPECT_TRUE(loc.TryTranslate(e.SkillName, lang).has_value()) << e.SkillName << " " << lang;
                EXPECT_TRUE(loc.TryTranslate(e.Desctiption, lang).has_value())
                    << e.Desctiption << " " << lang;
            }
            EXPECT_TRUE(pictures.Has(e.SkillIcon)) << e.SkillIcon;
            // Upgrade steps carry their own icons, apart from the icon of the skill itself.
            for (const auto& step : e.Upgrades) EXPECT_TRUE(pictures.Has(step.Icon)) << step.Icon;
        }
    // Fixed terms that no skill entry names, so the loop above would not notice if one were
    // missing.
    for (const char* term : {"SKILL_LEVEL", "SKILL_UPGRADE_BONUS", "SKILL_UPGRADE_COST", "SKILL_LOCKED",
                             "SKILL_UPGRADE_LOCKED", "HERO_LEVEL", "HERO_LEVEL_HINT", "HERO_STATS_TITLE"})
        for (const char* lang : {"en", "pl"})
            EXPECT_TRUE(loc.TryTranslate(term, lang).has_value()) << term << " " << lang;
}

TEST(SkillContent, ShippedStartIsSkill2BaseWithEverythingElseBehindIt) {
    const SkillContent content = ShippedContent();
    // The first purchase can only be "Skill_2_Base", which starts the exploration loop.
    EXPECT_FALSE(content.isChained("Skill_2_Base"));
    // Just the main panel is checked; the special skills are under no such rule here.
    for (const auto& e : content.MainSkills) {
        if (e.SkillID != "Skill_2_Base") {
            EXPECT_TRUE(content.isChained(e.SkillID)) << e.SkillID;
        }
    }
    const auto* s2 = content.Find("Skill_2_Base");
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->SkillToUnlock, "Skill_1_Base");
    // Its price curve is the one players know: 10, 15, 22, 33, 49, 73.
    EXPECT_FLOAT_EQ(s2->BaseCost, 10.f);
    // The curve above results when each price is cut to a whole number before the next step: 15 x
    // 1.5 = 22.5 gives 22, 22 x 1.5 = 33, and 33 x 1.5 = 49.5 gives 49. Rounding only at the end
    // would give 50 for that last step.
    EXPECT_FLOAT_EQ(s2->CostMultiplier, 1.5f);
    EXPECT_TRUE(s2->Upgrades.empty());
}

TEST(SkillContent, BrokenFilesAreRefusedNamingTheFault) {
    // A complete file in which the "Ranger" entry gets `rangerExtra` and `rangerBase`.
    auto full = [](const std::string& extraMain, const std::string& rangerExtra,
                   const std::string& rangerBase = "10") {
        // Entries are generated from the key list, so the file stays complete when a skill is
        // added and a refusal comes from the injected text, not from a missing key.
        std::string main, special;
        for (const char* key : ExplorerSkillManager::SkillKeys) {
            const std::string k = key;
            // Inserted as raw JSON text, which lets a case pass a quoted word where a number
            // belongs.
            const std::string base = k == "Ranger" ? rangerBase : "10";
            std::string e = R"({"SkillID":")" + k +
                            R"(","SkillName":"N","Desctiption":"D","SkillIcon":"I","BaseCost":)" + base +
                            (k == "Ranger" ? rangerExtra : "") + "}";
            // The key's prefix decides the panel, which is what makes a link from Ranger to
            // Special_Skill_1 cross from one panel to the other.
            auto& list = k.starts_with("Special_") ? special : main;
            list += (list.empty() ? "" : ",") + e;
        }
        return "{\"MainSkills\":[" + main + extraMain + "],\"SpecialSkills\":[" + special + "]}";
    };
    // Starts with a comma because it is appended after the last generated main entry. The texts
    // passed as rangerExtra do so too, as they follow the BaseCost field.
    const std::string twice =
        R"(,{"SkillID":"Ranger","SkillName":"N","Desctiption":"D","SkillIcon":"I","BaseCost":5})";
    // The first two rows must load, and the second also shows that a link within one panel and an
    // upgrade step are accepted. The limits are probed from below, such as a multiplier of 0.5
    // where 1 is the least.
    const struct {
        std::string text;
        std::string fault;  // empty: loads
    } cases[] = {
        {full("", ""), ""},
        {full("", R"(,"SkillToUnlock":"Heal","Upgrades":[{"boost":10,"Icon":"x","Cost":5}])"), ""},
        {"{", "not valid JSON"},
        {R"({"MainSkills":[]})", "field \"MainSkills\": needs at least 1 entry"},
        {full(twice, ""), "\"Ranger\" is used twice"},
        {full("", R"(,"SkillToUnlock":"Nope")"), R"(field "SkillToUnlock": "Nope" is not a skill)"},
        {full("", R"(,"SkillToUnlock":"Special_Skill_1")"), "on the other panel"},
        {full("", R"(,"SkillToUnlock":"Ranger")"), "unlocks itself"},
        {full("", R"(,"CostMultiplier":0.5)"), "field \"CostMultiplier\": must be at least 1"},
        {full("", "", "0.5"), "field \"BaseCost\": must lie between 1"},
        {full("", R"(,"Upgrades":[{"boost":0,"Icon":"x","Cost":5}])"), "field \"boost\": must be at least 1"},
        {full("", R"(,"Colour":1)"), "field \"Colour\": unknown field"},
        {full("", "", "\"ten\""), "MainSkills["},
    };
    testing_support::TempDir dir;
    const auto file = (dir.path() / "skills.json").string();
    for (const auto& c : cases) {
        { std::ofstream(file) << c.text; }
        // A fresh object for each case, so the emptiness check below proves that a refused file
        // stored no main skills.
        SkillContent content;
        const std::string err = content.Load(file);
        if (c.fault.empty()) {
            EXPECT_EQ(err, "") << c.text;
            // 11 main and 4 special skills, one for each of the generated keys.
            EXPECT_EQ(content.MainSkills.size(), 11u);
            EXPECT_EQ(content.SpecialSkills.size(), 4u);
        } else {
            EXPECT_NE(err.find(c.fault), std::string::npos) << err;
            EXPECT_TRUE(content.MainSkills.empty());
        }
    }
}

TEST(SkillContent, MissingKeyAndLoopingChainAreRefused) {
    testing_support::TempDir dir;
    const auto file = (dir.path() / "skills.json").string();
    const std::string ok = R"("SkillName":"N","Desctiption":"D","SkillIcon":"I","BaseCost":10)";
    {
        // Both lists have one entry, so the file gets past the check for empty lists and is
        // refused for the keys it lacks.
        std::ofstream(file) << R"({"MainSkills":[{"SkillID":"Ranger",)" + ok +
                                   R"(}],"SpecialSkills":[{"SkillID":"Special_Skill_1",)" + ok + "}]}";
    }
    SkillContent content;
    EXPECT_NE(content.Load(file).find("no entry for the skill \"Skill_1_Base\""), std::string::npos);

    std::string main, special;
    // This time every key is present, so the chain is the one thing left to refuse.
    for (const char* key : ExplorerSkillManager::SkillKeys) {
        const std::string k = key;
        // Ranger unlocks Heal and Heal unlocks Ranger. Neither names itself, so the check for a
        // skill that unlocks itself cannot catch this; the chain has to be followed.
        std::string chain = k == "Ranger" ? R"(,"SkillToUnlock":"Heal")"
                            : k == "Heal" ? R"(,"SkillToUnlock":"Ranger")"
                                          : "";
        auto& list = k.starts_with("Special_") ? special : main;
        list += (list.empty() ? "" : ",") + (R"({"SkillID":")" + k + "\"," + ok + chain + "}");
    }
    { std::ofstream(file) << "{\"MainSkills\":[" + main + "],\"SpecialSkills\":[" + special + "]}"; }
    EXPECT_NE(content.Load(file).find("loops"), std::string::npos);
}
