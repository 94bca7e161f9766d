// The settings file: every field round-trips, a bad field keeps only its own default, and keys
// of other builds survive a save.
#include "scene/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

// The stream is a temporary, so it is closed and flushed at the end of this statement and the text
// is on disk before a test calls Load. Opening it also empties an older file, which lets one
// directory serve several cases.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(GameSettings, EveryFieldRoundTripsThroughTheFile) {
    testing_support::TempDir dir;
    GameSettings s;
    s.language = "pl";
    s.backendAddress = "http://127.0.0.1:8080";
    s.notation = CurrencyConverter::Notation::Engineering;
    s.sound = false;
    s.volume = 35;
    s.muteWhenMinimised = false;
    s.uiScale = 150;
    ASSERT_TRUE(s.Save(dir.path()));
    const GameSettings r = GameSettings::Load(dir.path());
    EXPECT_EQ(r.language, "pl");
    EXPECT_EQ(r.backendAddress, "http://127.0.0.1:8080");
    EXPECT_EQ(r.notation, CurrencyConverter::Notation::Engineering);
    EXPECT_FALSE(r.sound);
    EXPECT_EQ(r.volume, 35);
    EXPECT_FALSE(r.muteWhenMinimised);
    EXPECT_EQ(r.uiScale, 150);
}

TEST(GameSettings, ABadFieldGivesItsOwnDefaultOnly) {
    testing_support::TempDir dir;
    // The expected defaults come from a fresh object, so the table stays right when a default
    // value changes.
    const GameSettings defaults;
    // Bad and good fields share one text on purpose. In the first case 500 is refused for uiScale
    // while 20 beside it is kept for volume; language is valid throughout and must come back as
    // "pl".
    const struct {
        const char* json;
        int uiScale;
        int volume;
        CurrencyConverter::Notation notation;
    } cases[] = {
        {R"({"language":"pl","uiScale":500,"volume":20})", defaults.uiScale, 20, defaults.notation},
        {R"({"language":"pl","uiScale":74,"volume":-1})", defaults.uiScale, defaults.volume,
         defaults.notation},
        {R"({"language":"pl","uiScale":"big","notation":"roman"})", defaults.uiScale, defaults.volume,
         defaults.notation},
        {R"({"language":"pl","uiScale":200,"notation":"scientific"})", 200, defaults.volume,
         CurrencyConverter::Notation::Scientific},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Write(dir.path() / GameSettings::kFileName, c.json);
        const GameSettings r = GameSettings::Load(dir.path());
        EXPECT_EQ(r.language, "pl");
        EXPECT_EQ(r.uiScale, c.uiScale);
        EXPECT_EQ(r.volume, c.volume);
        EXPECT_EQ(r.notation, c.notation);
    }
}

TEST(GameSettings, KeysOfOtherFeaturesSurviveASave) {
    testing_support::TempDir dir;
    Write(dir.path() / GameSettings::kFileName, R"({"language":"en","demoStore":true,"future":{"a":1}})");
    GameSettings s = GameSettings::Load(dir.path());
    // One known field changes between Load and Save, so the file has to be written anew with the
    // two unknown keys still in it.
    s.volume = 10;
    ASSERT_TRUE(s.Save(dir.path()));
    std::ifstream in(dir.path() / GameSettings::kFileName);
    const auto j = nlohmann::json::parse(in);
    // at() throws on a missing key, so a lost key fails the test, as does a changed value.
    EXPECT_EQ(j.at("demoStore"), true);
    EXPECT_EQ(j.at("future").at("a"), 1);
    EXPECT_EQ(j.at("volume"), 10);
}
