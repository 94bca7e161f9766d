// Every term exists in both languages, with the same parameters, the plural forms each language's
// rules need, references to terms that exist, and letters the font can draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "engine/localization.h"
#include "engine/plural_rules.h"
#include "scene/glyph_ranges.h"

namespace {

using engine::Localization;

// The plural and font tests walk this list, while the first test names "en" and "pl" itself. A
// language added only here would not have its parameters compared.
const char* const kLanguages[] = {"en", "pl"};

// The game's own tables, loaded as the game loads them.
Localization& Content() {
    // Both statics are set up on the first call, so the folder is loaded once per process. Later
    // calls test the same stored fault again, so a bad table fails each test that asks for the
    // content.
    static Localization loc;
    static const std::string fault =
        loc.LoadFolder(std::filesystem::path(WAYFARER_SOURCE_CONTENT_DIR) / "lang");
    EXPECT_EQ(fault, "");
    return loc;
}

// Collects the first capture group of each match, so the pattern must have one. With the parameter
// pattern, "{A} of {B}, {A}" gives the set A, B.
std::set<std::string> Matches(const std::string& text, const std::regex& re) {
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

std::set<std::string> References(const Localization::Term& term) {
    static const std::regex re(R"(\{@([A-Z0-9_]+)\})");
    std::set<std::string> out;
    for (const auto& text : term.Texts()) out.merge(Matches(text, re));
    return out;
}

// The parameters a term's texts use, through the terms they refer to, and its count.
std::set<std::string> Parameters(const Localization& loc, const std::string& term,
                                 const std::string& language, int depth = 0) {
    // The class has no "@", so a reference such as {@NAME} is not taken for a parameter.
    static const std::regex re(R"(\{([A-Z0-9_]+)\})");
    std::set<std::string> out;
    const auto* t = loc.Find(term, language);
    // Depths 0 to 4 add their parameters and deeper ones add nothing, which ends a circular
    // reference. A missing term gives an empty set here; the plural test reports bad references.
    if (!t || depth > 4) return out;
    for (const auto& text : t->Texts()) out.merge(Matches(text, re));
    // A form may leave its count out of the text, as "an item" does, yet the caller must still
    // supply it.
    if (!t->count.empty()) out.insert(t->count);
    for (const auto& ref : References(*t)) out.merge(Parameters(loc, ref, language, depth + 1));
    return out;
}

// The code points of a UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xC5 shifted right by 5 is 6, so two
        // bytes. A continuation byte matches no case and gives 0.
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask keeps the payload bits of the first byte, 0x1F for two bytes. For C5 82
        // that is 5, then 5 * 64 + 2 = U+0142, the Polish "ł".
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

}  // namespace

TEST(Translations, EveryTermExistsInBothLanguagesWithTheSameParameters) {
    const Localization& loc = Content();
    const auto en = loc.Terms("en"), pl = loc.Terms("pl");
    // With an empty table the loop below would check nothing and pass.
    ASSERT_FALSE(en.empty());
    for (const auto& term : en) {
        if (!loc.Find(term, "pl")) {
            ADD_FAILURE() << term << " has no Polish text";
            continue;
        }
        EXPECT_EQ(Parameters(loc, term, "en"), Parameters(loc, term, "pl")) << term;
    }
    for (const auto& term : pl) EXPECT_TRUE(loc.Find(term, "en")) << term << " has no English text";
}

TEST(Translations, PluralTermsHaveTheFormsTheirLanguageNeedsAndReferencesExist) {
    const Localization& loc = Content();
    int plural = 0;
    for (const char* language : kLanguages) {
        const auto needed = engine::PluralRules::Categories(language);
        for (const auto& name : loc.Terms(language)) {
            const auto& term = *loc.Find(name, language);
            for (const auto& ref : References(term))
                EXPECT_TRUE(loc.Find(ref, language)) << language << " " << name << " refers to " << ref;
            if (term.count.empty()) continue;
            ++plural;
            std::vector<engine::PluralCategory> has;
            for (const auto& [category, text] : term.forms) has.push_back(category);
            // Compared as ordered lists, so a missing form, an extra form or a different order
            // fails.
            EXPECT_EQ(has, needed) << language << " " << name;
        }
    }
    EXPECT_GT(plural, 0) << "counts shown in the game have plural terms";
}

TEST(Translations, EveryLetterIsOneTheFontDraws) {
    const Localization& loc = Content();
    for (const char* language : kLanguages)
        for (const auto& name : loc.Terms(language))
            for (const auto& text : loc.Find(name, language)->Texts())
                for (char32_t c : Decode(text))
                    EXPECT_TRUE(c == U'\n' || scene::CoveredByFont(c))
                        << language << " " << name << ": U+" << std::hex << static_cast<unsigned>(c);
}
