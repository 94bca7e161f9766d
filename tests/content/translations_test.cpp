// Every term exists in both languages, with the same parameters, in letters the font can draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "engine/content_json.h"
#include "scene/glyph_ranges.h"

namespace {

using Table = std::map<std::string, std::string>;

Table Load(const std::string& language) {
    Table t;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(WAYFARER_SOURCE_CONTENT_DIR) / "lang")) {
        const auto stem = e.path().stem().string();
        if (stem.substr(0, stem.find('.')) != language) continue;
        nlohmann::json j;
        EXPECT_EQ(engine::ReadContentJson(e.path().string(), j), "");
        for (auto it = j.begin(); it != j.end(); ++it) t[it.key()] = it.value().get<std::string>();
    }
    return t;
}

std::set<std::string> Parameters(const std::string& text) {
    std::set<std::string> out;
    static const std::regex re(R"(\{([A-Z_]+)\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

// The code points of a UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
    const Table en = Load("en"), pl = Load("pl");
    ASSERT_FALSE(en.empty());
    for (const auto& [term, text] : en) {
        auto it = pl.find(term);
        if (it == pl.end()) {
            ADD_FAILURE() << term << " has no Polish text";
            continue;
        }
        EXPECT_EQ(Parameters(text), Parameters(it->second)) << term;
    }
    for (const auto& [term, text] : pl) EXPECT_TRUE(en.contains(term)) << term << " has no English text";
}

TEST(Translations, EveryLetterIsOneTheFontDraws) {
    for (const char* language : {"en", "pl"})
        for (const auto& [term, text] : Load(language))
            for (char32_t c : Decode(text))
                EXPECT_TRUE(c == U'\n' || scene::CoveredByFont(c))
                    << language << " " << term << ": U+" << std::hex << static_cast<unsigned>(c);
}
