// Localisation: plural forms chosen by a count parameter (CLDR rules for en and pl), terms that
// refer to terms, and language files that are checked when loaded.
#include "engine/localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/label.h"
#include "engine/plural_rules.h"
#include "engine/runtime.h"
#include "support/temp_dir.h"

namespace {

using engine::Localization;
using engine::PluralCategory;
using engine::PluralRules;

// Adds the test's terms to the shared tables; returns the fault, or empty.
void AddTerms(const std::string& language, const std::string& json) {
    // The tables are shared by the whole process, so the terms outlive the test; the TEST_ names
    // keep them apart. A failed ASSERT returns only from this helper, and the calling test goes on
    // without the terms.
    ASSERT_EQ(Localization::Instance().AddTerms(language, json), "");
}

// Switches the shared current language for the length of a block. The destructor puts the earlier
// one back even when the block is left early, so the choice does not leak into the next test.
struct LanguageScope {
    explicit LanguageScope(const std::string& language)
        : previous(Localization::Instance().CurrentLanguage()) {
        Localization::Instance().SetCurrentLanguage(language);
    }
    ~LanguageScope() { Localization::Instance().SetCurrentLanguage(previous); }
    std::string previous;
};

// The temporary stream closes before the function returns, so a load that follows sees the
// complete file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

}  // namespace

TEST(Localization, ALabelShowsThePluralFormOfItsCountInEnglishAndPolish) {
    AddTerms("en",
             R"({"TEST_FIGHTS": {"count": "FIGHT", "one": "{FIGHT} fight", "other": "{FIGHT} fights"}})");
    AddTerms("pl", R"({"TEST_FIGHTS": {"count": "FIGHT", "one": "{FIGHT} walkę", "few": "{FIGHT} walki",
                                       "many": "{FIGHT} walk", "other": "{FIGHT} walki"}})");
    struct Case {
        int n;
        const char* en;
        const char* pl;
    };
    // The Polish column holds the traps. 2 and 4 take "few", but 12, 14 and 112 take "many"
    // because of their last two digits. 22 is "few" again, and 21 and 101 are "many", since "one"
    // is for 1 alone.
    const Case cases[] = {
        {0, "fights", "walk"},   {1, "fight", "walkę"},  {2, "fights", "walki"},  {4, "fights", "walki"},
        {5, "fights", "walk"},   {12, "fights", "walk"}, {14, "fights", "walk"},  {21, "fights", "walk"},
        {22, "fights", "walki"}, {25, "fights", "walk"}, {101, "fights", "walk"}, {112, "fights", "walk"},
    };
    engine::Runtime rt;
    auto* label = rt.root().AddChild("Fights")->Add<engine::Label>();
    label->SetTerm("TEST_FIGHTS");
    for (const auto& c : cases) {
        // Set once for both languages. The term and the parameter stay as they are while the
        // language changes, so the label must give the new language's text without being set
        // again.
        label->SetParameter("FIGHT", std::to_string(c.n));
        {
            // The inner block ends the English scope before the Polish one begins.
            LanguageScope en("en");
            EXPECT_EQ(label->text(), std::to_string(c.n) + " " + c.en);
        }
        LanguageScope pl("pl");
        EXPECT_EQ(label->text(), std::to_string(c.n) + " " + c.pl);
    }
}

TEST(PluralRules, DecimalsSignsAndShortenedAmountsTakeTheirCategory) {
    // A count is the text shown to the player, not a number, so its sign, decimal mark, visible
    // decimals and "k" all have to be understood.
    struct Case {
        const char* count;
        PluralCategory en, pl;
    };
    // The "k" moves the decimal mark three places. 1.5k becomes 1500 with no fraction left, which
    // is "many" in Polish, while 1.2345k still has one decimal and is "other".
    const Case cases[] = {
        {"-1", PluralCategory::One, PluralCategory::One},       // the sign does not count
        {"+22", PluralCategory::Other, PluralCategory::Few},    // a shown gain
        {"1.5", PluralCategory::Other, PluralCategory::Other},  // fractions: "1,5 walki"
        {"1,5", PluralCategory::Other, PluralCategory::Other},
        {"1.0", PluralCategory::Other, PluralCategory::Other},      // visible decimals are a fraction
        {"12k", PluralCategory::Other, PluralCategory::Many},       // 12 000
        {"1.5k", PluralCategory::Other, PluralCategory::Many},      // 1 500
        {"1.2345k", PluralCategory::Other, PluralCategory::Other},  // 1 234.5
        {"1000002", PluralCategory::Other, PluralCategory::Few},    // only the last digits decide
        {"007", PluralCategory::Other, PluralCategory::Many},
        {"", PluralCategory::Other, PluralCategory::Other},  // no number at all
        {"many", PluralCategory::Other, PluralCategory::Other},
        {"3x", PluralCategory::Other, PluralCategory::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluralRules::Category("en", c.count), c.en) << c.count;
        EXPECT_EQ(PluralRules::Category("pl", c.count), c.pl) << c.count;
    }
    // English has one and other; Polish has one, few, many and other.
    EXPECT_EQ(PluralRules::Categories("en").size(), 2u);
    EXPECT_EQ(PluralRules::Categories("pl").size(), 4u);
    EXPECT_EQ(PluralRules::Categories("de"), PluralRules::Categories("en")) << "no rules of its own: English";
}

TEST(Localization, PlainTermsStayValidAndAPluralTermWithoutItsCountShowsItsOtherForm) {
    AddTerms(
        "en",
        R"({"TEST_PLAIN": "{N} exp", "TEST_ITEMS": {"count": "N", "one": "an item", "other": "{N} items"}})");
    LanguageScope en("en");
    auto& loc = Localization::Instance();
    // A plain term has a single text, so a count of 1 changes nothing but the filled-in value.
    EXPECT_EQ(loc.Translate("TEST_PLAIN", {{"N", "1"}}), "1 exp");
    // The count chooses the form even though the chosen text does not show it.
    EXPECT_EQ(loc.Translate("TEST_ITEMS", {{"N", "1"}}), "an item");
    // Without a value for N the "other" form is used and its placeholder stays visible.
    EXPECT_EQ(loc.Translate("TEST_ITEMS"), "{N} items");
    EXPECT_EQ(loc.TryTranslate("TEST_ITEMS", "en"), "{N} items");
    // A parameter of another name does not stand in for the count, even with the value 1.
    EXPECT_EQ(loc.Translate("TEST_ITEMS", {{"OTHER", "1"}}), "{N} items");
}

TEST(Localization, ASentenceWithTwoCountsGivesEachItsFormsThroughTermReferences) {
    // A plural term has one count, so a sentence with two is split: each referenced term picks its
    // form by its own parameter. TEST_LOOP and TEST_MISSING cover a reference to itself and one to
    // no term.
    AddTerms("pl", R"({
        "TEST_BACK": "Stoczył {@TEST_BACK_FIGHTS} i znalazł {@TEST_BACK_ITEMS}.",
        "TEST_BACK_FIGHTS": {"count": "FIGHT", "one": "{FIGHT} walkę", "few": "{FIGHT} walki",
                             "many": "{FIGHT} walk", "other": "{FIGHT} walki"},
        "TEST_BACK_ITEMS": {"count": "ITEM", "one": "{ITEM} przedmiot", "few": "{ITEM} przedmioty",
                            "many": "{ITEM} przedmiotów", "other": "{ITEM} przedmiotu"},
        "TEST_LOOP": "a {@TEST_LOOP}",
        "TEST_MISSING": "{@TEST_NO_SUCH_TERM} {NAME}"
    })");
    LanguageScope pl("pl");
    auto& loc = Localization::Instance();
    // The values given for the sentence reach both references: FIGHT 1 takes "one" and ITEM 5
    // takes "many".
    EXPECT_EQ(loc.Translate("TEST_BACK", {{"FIGHT", "1"}, {"ITEM", "5"}}),
              "Stoczył 1 walkę i znalazł 5 przedmiotów.");
    EXPECT_EQ(loc.Translate("TEST_BACK", {{"FIGHT", "22"}, {"ITEM", "3"}}),
              "Stoczył 22 walki i znalazł 3 przedmioty.");
    // A value is filled once: a name that looks like a parameter or a reference stays as typed.
    EXPECT_EQ(loc.Translate("TEST_MISSING", {{"NAME", "{@TEST_BACK}{FIGHT}"}, {"FIGHT", "2"}}),
              "{@TEST_NO_SUCH_TERM} {@TEST_BACK}{FIGHT}");
    const std::string loop = loc.Translate("TEST_LOOP");
    // Each expansion adds another "a ", so this asks for at least four levels before the reference
    // is left unexpanded.
    EXPECT_TRUE(loop.starts_with("a a a a ")) << loop;
    EXPECT_TRUE(loop.ends_with("{@TEST_LOOP}")) << "a circular reference stops";
}

TEST(Localization, ReferencesRepeatedInATableStopAtTheLongestTranslation) {
    std::string many;
    // "é" takes two bytes in UTF-8, so a limit counted in bytes can fall inside a character.
    for (int i = 0; i < 600; ++i) many += "{@TEST_WIDE}é";
    AddTerms("en", R"({"TEST_WIDE": ")" + many + R"("})");
    LanguageScope en("en");
    // 600 references four levels deep would be 10^11 copies.
    const std::string text = Localization::Instance().Translate("TEST_WIDE");
    EXPECT_LE(text.size(), Localization::kLongestTranslation);
    // Leaving out a half "é" may cost one byte, hence a result of either the full limit or one
    // less.
    EXPECT_GE(text.size(), Localization::kLongestTranslation - 1);
    // The first byte of a two-byte character has the bits 110xxxxx, which the mask 0xE0 turns into
    // 0xC0. "é" is C3 A9: a text ending in C3 has lost its second byte.
    EXPECT_NE(static_cast<unsigned char>(text.back()) & 0xE0, 0xC0) << "a character cut in two";
}

TEST(Localization, ABadLanguageFileNamesTheFileTheTermAndTheFaultAndLoadsNothing) {
    struct Case {
        const char* file;
        const char* json;
        const char* fault;
    };
    // The name of the file gives the language, which decides the forms asked for: "few" is
    // required in pl.json and refused in en.json. A lower-case "n" as the count gets the same
    // fault as no count at all.
    const Case cases[] = {
        {"en.json", R"({"A": 5})", "term \"A\": the text must be a string, or an object of plural forms"},
        {"en.json", R"({"A": {"one": "x", "other": "y"}})", R"(term "A": a plural term needs "count")"},
        {"en.json", R"({"A": {"count": "n", "one": "x", "other": "y"}})", "a plural term needs \"count\""},
        {"en.json", R"({"A": {"count": "N", "one": "x"}})", R"(term "A": needs the form "other" for en)"},
        {"pl.json", R"({"A": {"count": "N", "one": "x", "few": "y", "other": "z"}})",
         R"(term "A": needs the form "many" for pl (one, few, many, other))"},
        {"en.json", R"({"A": {"count": "N", "one": "x", "few": "y", "other": "z"}})",
         R"(term "A": "few" is not a plural form of en (one, other))"},
        {"en.json", R"({"A": {"count": "N", "zero": "x", "one": "y", "other": "z"}})",
         "\"zero\" is not a plural form"},
        {"en.json", R"({"A": {"count": "N", "one": 1, "other": "z"}})",
         R"(term "A": the form "one" must be a string)"},
    };
    auto& loc = Localization::Instance();
    for (const auto& c : cases) {
        // A new folder for each case, so that no earlier bad file is there to give its fault
        // instead.
        testing_support::TempDir dir;
        WriteFile(dir.path() / c.file, c.json);
        const std::string fault = loc.LoadFolder(dir.path());
        EXPECT_NE(fault.find((dir.path() / c.file).string()), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
    {
        // A term in two files of a language: either may be the faulty one, so both are named.
        testing_support::TempDir dir;
        // Both "en." files fill the English table, so "A" clashes between them. The "A" in pl.json
        // is no clash, as each language has its own terms.
        WriteFile(dir.path() / "en.fight.json", R"({"A": "x"})");
        WriteFile(dir.path() / "en.progress.json", R"({"B": "y", "A": "z"})");
        WriteFile(dir.path() / "pl.json", R"({"A": "x"})");
        const std::string fault = loc.LoadFolder(dir.path());
        // The test counts on en.fight.json being taken first: the fault is placed in the later
        // file and names the earlier one.
        EXPECT_NE(fault.find((dir.path() / "en.progress.json").string() + ": term \"A\""), std::string::npos)
            << fault;
        EXPECT_NE(fault.find("already defined in en.fight.json"), std::string::npos) << fault;
    }
    // The tables the game had stay as they were.
    AddTerms("en", R"({"TEST_KEPT": "kept"})");
    testing_support::TempDir dir;
    // This file is valid and the next is not. Were terms stored as each file is read, TEST_NEW
    // would remain after the failed load; the last check shows that it does not.
    WriteFile(dir.path() / "en.json", R"({"TEST_NEW": "new"})");
    WriteFile(dir.path() / "en.z.json", R"({"B": {"count": "N"}})");
    EXPECT_NE(loc.LoadFolder(dir.path()), "");
    EXPECT_EQ(loc.TryTranslate("TEST_KEPT", "en"), "kept");
    EXPECT_FALSE(loc.TryTranslate("TEST_NEW", "en"));
}
