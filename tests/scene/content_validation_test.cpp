// Broken content stops the game with messages naming the file and the entry.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_dir.h"
#include "scene/game_app.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// A copy of the shipped content with one file replaced.
void CopyContentWith(const std::filesystem::path& to, const std::string& file, const std::string& text) {
    // The copy has to be recursive because one case replaces lang/en.json, which sits in a
    // subfolder. The target folder itself need not exist, only its parent.
    std::filesystem::copy(WAYFARER_SOURCE_CONTENT_DIR, to, std::filesystem::copy_options::recursive);
    // Opening the stream empties the shipped file first, so the new text replaces it whole. The
    // temporary stream closes at the end of the statement, which puts the text on disk before a
    // game reads it.
    std::ofstream(to / file) << text;
}

}  // namespace

// The baseline for the broken cases: they start from this same content, so an error there comes
// from the one file replaced.
TEST(ContentValidation, ShippedContentLoadsWithoutFaults) {
    TempDir data;
    GameOptions o;
    o.dataDir = data.str();
    o.contentDir = WAYFARER_SOURCE_CONTENT_DIR;
    GameApp app(o);
    EXPECT_EQ(app.error(), "");
}

TEST(ContentValidation, EachBrokenFileIsNamed) {
    // Only the missions.json text fails to parse as JSON. The rest are well-formed, so their
    // errors have to come from checking the values read, such as the id 1 that two fame.json
    // upgrades share.
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"locations.json", "{\"Missions\": []}"},
        {"portraits.json", R"({"Avatars": [{"id": 0}]})"},
        {"daily_rewards.json", R"({"Missions": [{"value": -5}, {"value": 10}]})"},
        {"missions.json", "not json"},
        {"lang/en.json", "[1, 2]"},
        {"pictures.json", "{\"UI/Logo\": {\"colour\": \"red\"}}"},
        {"mounts.json",
         "{\"Mounts\": [{\"nameKey\": \"PET_NAME_1\", \"icon\": \"M\", \"speedMultiplier\": 150}]}"},
        {"portraits.json", "{\"Avatars\": [{\"id\": \"A\", \"Portrait\": \"P\", \"isSpecial\": true}]}"},
        {"artifacts.json",
         "{\"Artifacts\": [{\"nameKey\": \"A\", \"Icon\": \"I\", \"skills\": [{\"skillID\": \"Cooking\", "
         "\"levelBoost\": 1}], \"cost\": [{\"crystalType\": \"Frylite\", \"cost\": 1}]}]}"},
        {"artifacts.json",
         "{\"Artifacts\": [{\"nameKey\": \"A\", \"Icon\": \"I\", \"skills\": [{\"skillID\": \"Trade\", "
         "\"levelBoost\": 1}], \"cost\": []}]}"},
        {"shop.json",
         "{\"Silver\": [{\"Cost\": 1, \"Value\": 1}], \"PromoCode\": \"X\", \"Packs\": [{\"name\": \"P\", "
         "\"type\": \"crystalpack\", \"numberOfRandomCrystals\": 5, \"image\": \"I\"}]}"},
        {"dust_shop.json",
         "{\"Offers\": [{\"name\": \"D\", \"type\": \"Weapon\", \"rarity\": \"Common\", \"IconPath\": \"P\", "
         "\"IconName\": \"N\", \"value\": 1, \"dustCost\": 1, \"IntelectBonus\": 1}]}"},
        {"fame.json",
         "{\"TrainUpgrades\": [{\"id\": 1, \"UnlockOnLevel\": 2, \"cost\": 5, \"PowerValue\": 1, \"Icon\": "
         "\"I\"}, "
         "{\"id\": 1, \"UnlockOnLevel\": 3, \"cost\": 9, \"PowerValue\": 1, \"Icon\": \"I\"}], \"Trainer\": "
         "{}}"},
        {"fame.json", "{\"TrainUpgrades\": []}"},
    };
    for (const auto& c : cases) {
        // New folders for each case keep one case's broken file or save data away from the next.
        TempDir content, data;
        const auto dir = content.path() / "content";
        CopyContentWith(dir, c.file, c.text);
        GameOptions o;
        o.dataDir = data.str();
        o.contentDir = dir.string();
        GameApp app(o);
        // Only the last part of the path is looked for, so lang/en.json has to appear as
        // "en.json". A game that starts without an error fails here too, since nothing is found in
        // an empty message.
        EXPECT_NE(app.error().find(std::filesystem::path(c.file).filename().string()), std::string::npos)
            << c.file << ": " << app.error();
    }
    // The content folder is one setting for the whole process, and the loop pointed it at
    // temporary folders. Later tests in the same run need the shipped one back.
    engine::ContentDir::Set(WAYFARER_SOURCE_CONTENT_DIR);
}
