// Tests of the save record's JSON text: exact output, float text, populating rules, faults.
#include "state/save_json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/date_time.h"
#include "support/zone_scope.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

using testing_support::ZoneScope;

// Checks the text SaveJson::Write produces and the records SaveJson::Populate builds from text, by
// exact comparison, by substring search and by writing, loading and writing again. Populate fills
// a record the caller already has and hands back an optional fault message. Tests that expect a
// clean read of a fresh record go through Load, which starts from a default PlayerSave and records
// a fault as a non-fatal failure; tests of faults or of a prepared record call Populate directly.
// Tests that build local times first open a ZoneScope, because a local time is written with the
// offset of the zone in force.
PlayerSave Load(const std::string& text) {
    PlayerSave save;
    const auto fault = SaveJson::Populate(text, save);
    EXPECT_FALSE(fault.has_value()) << *fault;
    return save;
}

// The member names of the save record in the order the file must list them.
const std::vector<std::string> kMemberOrder = {"FreeStarterChest",
                                               "isLoggedIn",
                                               "SessionQuitTime",
                                               "CurrentLevelProgress",
                                               "CurrentLevelProgressLimit",
                                               "CurrentWorldLocationLevel",
                                               "CurrentLevel",
                                               "MaxUnlockedLevel",
                                               "ExpPermanentBonus",
                                               "isNextStart",
                                               "isTutorialFinish",
                                               "TutorialCurrentStep",
                                               "PlayerName",
                                               "PortraitID",
                                               "PlayerGold",
                                               "PlayerSilver",
                                               "LevelSkillPoints",
                                               "PlayerLevel",
                                               "PlayerCurrentLevelExp",
                                               "PlayerCurrentLevelEpxToLevelUp",
                                               "PlayerCurrentExp",
                                               "PlayerCurrentWisdom",
                                               "MaxHealth",
                                               "CurrentHealth",
                                               "Attack",
                                               "ItemAttackBonus",
                                               "Defense",
                                               "ItemDefenseBonus",
                                               "Health",
                                               "ItemHealthBonus",
                                               "Intelect",
                                               "ItemIntelectBonus",
                                               "Speed",
                                               "ItemSpeedBonus",
                                               "Luck",
                                               "ItemLuckBonus",
                                               "WeaponItem",
                                               "ArmorItem",
                                               "IntelectItem",
                                               "SpeedItem",
                                               "LuckItem",
                                               "HealthItem",
                                               "Inventory",
                                               "NumberOfSlotsInInventory",
                                               "ExplorerSkillDatabase",
                                               "UnlockedSkills",
                                               "MissionFinished",
                                               "MonstersKilled",
                                               "AllExplorerSteps",
                                               "Murgia_UnlockedTresures",
                                               "EnemyKilledLists",
                                               "Quests",
                                               "PlayerMissions",
                                               "FinishedMissions",
                                               "CurrentBookID",
                                               "CurrentBookData",
                                               "DailyDayNumber",
                                               "LastDailyRewardClaim",
                                               "NewDailyRewardShow",
                                               "isTodayRewardTaken",
                                               "isBoostElixirActive",
                                               "boostElixirEndTime",
                                               "EnemyKilledData",
                                               "ItemsCollected",
                                               "MaxFightsOffline",
                                               "FameLevel",
                                               "ActualFameLevelProgress",
                                               "TrainingClickPower",
                                               "FameAttackBonus",
                                               "FameDefenseBonus",
                                               "FameSpeedBonus",
                                               "FameHealthBonus",
                                               "FamePernamentExpBonus",
                                               "FinishedTrainUpgrades",
                                               "CartographyData",
                                               "CartographyIncome",
                                               "AllCartographyIncome",
                                               "ThisAscensionCartographyIncome",
                                               "MaxThisAscensionCartographyIncome",
                                               "CartMapBonus",
                                               "allCartAscend",
                                               "PromoCodes",
                                               "GameVersion",
                                               "CartSkillsData",
                                               "CartUnusedPoints",
                                               "OrbCurrentLevel",
                                               "OrbCurrentProgress",
                                               "OrbToLevelUp",
                                               "OrbExpForBackBonus",
                                               "OrbRewardFromChestBonus",
                                               "OrbBookReadTimeBonus",
                                               "isGPGSuccess",
                                               "isNotyficationOff",
                                               "LeaderboardData",
                                               "todayMonsterKilled",
                                               "todayMonsterKilledDay",
                                               "collectionItemsBuyed",
                                               "MountItem",
                                               "shopItemBought",
                                               "ownedMounts",
                                               "locationData",
                                               "CrystalsData",
                                               "UnlockedLeaderboard_MonsterKiller_Reward",
                                               "Unlocked_Artifacts",
                                               "Dust"};

// The digits come from a two-step choice: seven significant digits if they read back to the same
// float, otherwise nine. The count used then decides the form, since an exponent at or above it
// switches to exponent notation. For example, 12345678 cut to seven digits becomes 12345680, a
// different float, so nine digits are used and exponent 7 stays in fixed form. Fixed text ends in
// ".0" for whole numbers, and negative zero loses its sign.
TEST(SaveJson, FloatText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "0.0"},
        {1.0f, "1.0"},
        {1.5f, "1.5"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {100.0f, "100.0"},
        {1234567.0f, "1234567.0"},
        {1e7f, "1E+07"},              // exponent 7 is not below the 7 digits used
        {12345678.0f, "12345678.0"},  // needs 9 digits, so the threshold is 9
        {16777216.0f, "16777216.0"},
        {1e20f, "1E+20"},
        {0.0001f, "0.0001"},  // exponent -4: still fixed
        {0.00001f, "1E-05"},  // exponent -5: exponent form
        {1e-7f, "1E-07"},
        {1.0f / 3.0f, "0.333333343"},  // 7 digits read back to a neighbour
        {FLT_MAX, "3.40282347E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::nanf(""), "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const Case& c : cases) {
        // The value is streamed because the expected text alone would not show which input failed
        // when two rows share it, as 0.0f and -0.0f do.
        EXPECT_EQ(SaveJson::FormatFloat(c.value), c.text) << "value " << c.value;
    }
}

// Sends each sample through a whole record, so the number formatting and the number reading are
// tested together. The samples include 7.0e-39f, which is below the smallest normal float, and
// 1/3, which needs nine digits.
TEST(SaveJson, FloatTextReadsBackExactly) {
    const float samples[] = {0.1f,        0.7f,        1.0f / 3.0f, 3.14159274f,
                             123456.789f, 9.99999e-6f, 7.0e-39f,    2.5e30f};
    for (float f : samples) {
        PlayerSave save;
        save.CartMapBonus = f;
        const PlayerSave back = Load(SaveJson::Write(save));
        // Equality is exact, with no tolerance: one unit in the last place lost in the text would
        // fail here.
        EXPECT_EQ(back.CartMapBonus, f) << SaveJson::FormatFloat(f);
    }
}

// Compares one item's whole text, so a change of indent, member order, spacing or null handling
// shows up. Enum members must appear as their numbers, and members left at their defaults are
// still written.
TEST(SaveJson, InventoryItemExactText) {
    InventoryItem item;
    item.type = Item::Type::Weapon;
    item.rarity = Item::Rarity::Epic;
    item.genre = Item::Genre::Neclace;
    item.id = 12;
    // The value holds two quotes, a line feed and one backslash. The expected text needs a second
    // layer of escaping, because the JSON escapes are themselves spelled inside a C++ literal.
    item.name = std::string("RING \"A\"\n\\");
    // An empty string and an unset one are different states: this member must come out as "",
    // while IconName, never set here, must come out as null.
    item.secoundPartOfName = std::string("");
    item.IconPath = std::string("Items/\x01Path");
    item.DamageBonus = -3;
    item.SpeedMultiplier = 12.5f;
    EXPECT_EQ(SaveJson::Write(item),
              "{\n"
              "  \"type\": 1,\n"
              "  \"rarity\": 2,\n"
              "  \"genre\": 10,\n"
              "  \"itemLevel\": 0,\n"
              "  \"id\": 12,\n"
              "  \"name\": \"RING \\\"A\\\"\\n\\\\\",\n"
              "  \"secoundPartOfName\": \"\",\n"
              "  \"IconName\": null,\n"
              "  \"IconPath\": \"Items/\\u0001Path\",\n"
              "  \"SellCostInSilver\": 0,\n"
              "  \"DamageBonus\": -3,\n"
              "  \"ArmorBonus\": 0,\n"
              "  \"IntelectBonus\": 0,\n"
              "  \"SpeedBonus\": 0,\n"
              "  \"LuckBonus\": 0,\n"
              "  \"LifeBonus\": 0,\n"
              "  \"SpeedMultiplier\": 12.5\n"
              "}");
}

TEST(SaveJson, TextEscapes) {
    struct Case {
        const char* text;
        const char* written;
        // Defaults to true, so just the rows with cut characters have to set it.
        bool utf8 = true;  // only UTF-8 reads back
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
        {"\n\r\t\b\f\x01\x1f", "\"\\n\\r\\t\\b\\f\\u0001\\u001f\""},
        // U+0085, U+2028 and U+2029 are escaped; other characters of two or three bytes that share
        // their first byte (U+00A0, U+00E9, U+2030, U+2167) are not.
        {"x\xc2\x85y\xe2\x80\xa8z\xe2\x80\xa9", "\"x\\u0085y\\u2028z\\u2029\""},
        {"\xc2\xa0\xc3\xa9\xe2\x80\xb0\xe2\x85\xa7", "\"\xc2\xa0\xc3\xa9\xe2\x80\xb0\xe2\x85\xa7\""},
        {"end\xc2", "\"end\xc2\"", false},  // a cut character at the end stays as it is
        {"\xe2\x80", "\"\xe2\x80\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InventoryItem item;
        item.name = std::string(c.text);
        const std::string text = SaveJson::Write(item);
        // The leading line break, the two-space indent and the trailing comma tie the match to the
        // complete name line, so extra characters after the closing quote cannot pass unnoticed.
        const std::string line = std::string("\n  \"name\": ") + c.written + ",\n";
        EXPECT_NE(text.find(line), std::string::npos) << text;
        if (c.utf8) {
            // The item's text is itself a JSON object, so it can be placed unchanged as the value
            // of a member of the save record.
            EXPECT_EQ(Load("{\"WeaponItem\": " + text + "}").WeaponItem->name, c.text);
        }
    }
}

// Two records are checked against their full text. Their Icon members are given values, yet null
// is expected for them, so an image path held in memory must not reach the file.
TEST(SaveJson, DerivedRecordsWriteBaseMembersInTheSameObjectAndImagesAsNull) {
    // The offset +02:00 in the expected StartTime comes from here; without a fixed zone the result
    // would depend on the machine running the test.
    ZoneScope zone(2 * 3600);
    BookSaveData book;
    book.id = 3;
    // A tick is 100 nanoseconds, so 1,230,000 ticks are 0.123 seconds. The text shows ".123":
    // trailing zeros of the seven-digit fraction are dropped.
    book.StartTime = DateTime::FromParts(2026, 12, 23, 6, 45, 12, 0, DateTimeKind::Local).AddTicks(1'230'000);
    book.isStart = true;
    book.NameKey = std::string("BOOK_3");
    book.Icon = "Books/Book_3";
    book.TimeInSec = 3600.0f;
    EXPECT_EQ(SaveJson::Write(book),
              "{\n"
              "  \"id\": 3,\n"
              "  \"StartTime\": \"2026-12-23T06:45:12.123+02:00\",\n"
              "  \"isStart\": true,\n"
              "  \"isFinished\": false,\n"
              "  \"NameKey\": \"BOOK_3\",\n"
              "  \"Icon\": null,\n"
              "  \"ExpBonus\": 0,\n"
              "  \"TimeInSec\": 3600.0,\n"
              "  \"Cost\": 0\n"
              "}");

    ExplorerSkillPlayerData skill;
    skill.Upgrades->push_back(std::make_shared<ExplorerSkillUpgrade>());
    skill.Upgrades->back()->Icon = "Skills/Up";
    // A null entry must be written as null and not left out, which would shift the positions of
    // the entries after it.
    skill.Upgrades->push_back(nullptr);
    EXPECT_EQ(SaveJson::Write(skill),
              "{\n"
              "  \"level\": 0,\n"
              "  \"booklevel\": 0,\n"
              "  \"currentCost\": 0,\n"
              "  \"isFirstLoad\": true,\n"
              "  \"Upgrades\": [\n"
              "    {\n"
              "      \"isUnlocked\": false,\n"
              "      \"ExplorerUpgradeID\": null,\n"
              "      \"boost\": 0,\n"
              "      \"Icon\": null,\n"
              "      \"Cost\": 0,\n"
              "      \"LevelToUnlock\": 0\n"
              "    },\n"
              "    null\n"
              "  ],\n"
              "  \"UpgradeBoost\": 0,\n"
              "  \"ArtifactLevels\": 0\n"
              "}");
}

// Covers the layout of the whole record: the order of the top-level members, and how empty, filled
// and null collections look.
TEST(SaveJson, RecordListsEveryMemberInOrderWithCollectionForms) {
    PlayerSave save;
    // Inserted as 4 and then 2 so that the two possible orders differ: the text must follow
    // insertion, not sorting. The CartSkillsData keys are added out of order for the same check on
    // a dictionary.
    save.UnlockedSkills->insert(4);
    save.UnlockedSkills->insert(2);
    (*save.CartSkillsData)["CartSkill_2"] = std::make_shared<CartSkillData>();
    (*save.CartSkillsData)["CartSkill_1"] = nullptr;
    // A null set must be written as null, unlike the empty Inventory below, which becomes [].
    save.PromoCodes = nullptr;
    const std::string text = SaveJson::Write(save);

    // The text breaks lines with a line feed alone and has no line break after the closing brace.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.back(), '\n');
    std::vector<std::string> topLevel;
    size_t pos = 0;
    // Finds top-level names by their indent. Members one level deeper have at least four spaces,
    // so the character after the first two is a space and not a quote, and the pattern passes over
    // them. Line breaks inside string values are escaped, so they cannot imitate a new line of the
    // layout.
    while ((pos = text.find("\n  \"", pos)) != std::string::npos) {
        // Steps over the four characters matched (line feed, two spaces, quote) to reach the first
        // letter of the name. The next search also starts from here, so the loop moves forward.
        pos += 4;
        topLevel.push_back(text.substr(pos, text.find('"', pos) - pos));
    }
    // Comparing the whole list catches a missing, extra, renamed or misplaced member. Adding a
    // member to the record means adding it to kMemberOrder at the same place.
    EXPECT_EQ(topLevel, kMemberOrder);
    // A default DateTime has zero ticks and the Unspecified kind, so it gets neither a fraction
    // nor a zone suffix.
    EXPECT_NE(text.find("\n  \"SessionQuitTime\": \"0001-01-01T00:00:00\",\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"Inventory\": [],\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"NumberOfSlotsInInventory\": 100,\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"ExplorerSkillDatabase\": {},\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"UnlockedSkills\": [\n    4,\n    2\n  ],\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"CartSkillsData\": {\n    \"CartSkill_2\": {\n      \"Level\": 0\n    },\n"
                        "    \"CartSkill_1\": null\n  },\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  \"PromoCodes\": null,\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"CartMapBonus\": 0.0,\n"), std::string::npos);
    EXPECT_NE(text.find("\n  \"GameVersion\": null,\n"), std::string::npos);
    // The last member has no comma after it, and the closing brace stands at the left margin.
    EXPECT_NE(text.find("\n  \"Dust\": 0\n}"), std::string::npos);
}

// The kind of a time is carried by its suffix: an offset for Local, Z for Utc and nothing for
// Unspecified. Reading must restore both the ticks and the kind from that text.
TEST(SaveJson, DateTimeKindsRoundTrip) {
    // Minus three and a half hours, a negative offset with a minute part, so the sign and the
    // minutes of "-03:30" are both exercised.
    ZoneScope zone(-(3 * 3600 + 30 * 60));
    PlayerSave save;
    // The added 9,999,999 ticks are one short of a full second, so all seven fraction digits are
    // needed; rounding would carry into the next day.
    save.SessionQuitTime =
        DateTime::FromParts(2026, 7, 1, 23, 59, 59, 0, DateTimeKind::Local).AddTicks(9'999'999);
    save.todayMonsterKilledDay = DateTime::FromParts(2026, 7, 2, 0, 0, 0, 0, DateTimeKind::Utc);
    // 500 milliseconds shorten to ".5" in the text.
    save.LastDailyRewardClaim = DateTime::FromParts(2026, 7, 1, 12, 0, 0, 500, DateTimeKind::Unspecified);
    const std::string text = SaveJson::Write(save);
    EXPECT_NE(text.find("\"SessionQuitTime\": \"2026-07-01T23:59:59.9999999-03:30\""), std::string::npos);
    EXPECT_NE(text.find("\"todayMonsterKilledDay\": \"2026-07-02T00:00:00Z\""), std::string::npos);
    EXPECT_NE(text.find("\"LastDailyRewardClaim\": \"2026-07-01T12:00:00.5\""), std::string::npos);
    EXPECT_NE(text.find("\"NewDailyRewardShow\": \"0001-01-01T00:00:00\""), std::string::npos);

    const PlayerSave back = Load(text);
    // Ticks and kind are checked separately, because equal ticks alone would not reveal that a
    // suffix was lost or misread.
    EXPECT_EQ(back.SessionQuitTime.ticks, save.SessionQuitTime.ticks);
    EXPECT_EQ(back.SessionQuitTime.kind, DateTimeKind::Local);
    EXPECT_EQ(back.todayMonsterKilledDay.ticks, save.todayMonsterKilledDay.ticks);
    EXPECT_EQ(back.todayMonsterKilledDay.kind, DateTimeKind::Utc);
    EXPECT_EQ(back.LastDailyRewardClaim.ticks, save.LastDailyRewardClaim.ticks);
    EXPECT_EQ(back.LastDailyRewardClaim.kind, DateTimeKind::Unspecified);
    EXPECT_EQ(back.NewDailyRewardShow.ticks, 0);
    EXPECT_EQ(back.NewDailyRewardShow.kind, DateTimeKind::Unspecified);
}

// A local time is stored with its offset and turned into the reader's own wall clock. 01:15 on the
// 23rd at +02:00 is 23:15 UTC on the 22nd, which is 18:15 on the 22nd at -05:00.
TEST(SaveJson, LocalTimeReadInAnotherZoneKeepsTheInstant) {
    std::string text;
    DateTime written;
    {
        // The inner block ends this scope before the second zone is set, so writing and reading
        // happen under different offsets.
        ZoneScope zone(2 * 3600);
        PlayerSave save;
        written = DateTime::FromParts(2026, 12, 23, 1, 15, 0, 0, DateTimeKind::Local);
        save.boostElixirEndTime = written;
        text = SaveJson::Write(save);
    }
    ZoneScope zone(-5 * 3600);
    const PlayerSave back = Load(text);
    EXPECT_EQ(back.boostElixirEndTime.kind, DateTimeKind::Local);
    EXPECT_EQ(back.boostElixirEndTime.Day(), 22);
    EXPECT_EQ(back.boostElixirEndTime.Hour(), 18);
    // Subtraction works on the wall-clock ticks and takes no account of zones: 18:15 on the 22nd
    // minus 01:15 on the 23rd is -7 hours, though both name the same instant.
    EXPECT_EQ((back.boostElixirEndTime - written).TotalHours(), -7.0);
}

// Members missing from the text keep what the record's construction gave them, both in the save
// itself and in nested records created during the read. Names the record does not know are skipped
// with their whole value.
TEST(SaveJson, PopulatingKeepsDefaultsOfAbsentMembers) {
    const PlayerSave save = Load(R"({
  "PlayerGold": 9,
  "ExplorerSkillDatabase": { "Ranger": { "level": 3 } },
  "SomethingNew": { "x": [1, 2] },
  "WeaponItem": { "id": 5 }
})");
    EXPECT_EQ(save.PlayerGold, 9);
    EXPECT_EQ(save.NumberOfSlotsInInventory, 100);
    EXPECT_EQ(save.Dust, 0);
    // This entry did not exist before the read, so it is a newly built record: level comes from
    // the text, while isFirstLoad and the empty Upgrades list are its defaults.
    const auto& ranger = save.ExplorerSkillDatabase->at("Ranger");
    EXPECT_EQ(ranger->level, 3);
    EXPECT_TRUE(ranger->isFirstLoad);
    ASSERT_NE(ranger->Upgrades, nullptr);
    EXPECT_TRUE(ranger->Upgrades->empty());
    ASSERT_NE(save.WeaponItem, nullptr);
    EXPECT_EQ(save.WeaponItem->id, 5);
    EXPECT_FALSE(save.WeaponItem->name.has_value());
    // Absent is not the same as null: these pointers stay set because the text does not mention
    // them, whereas an explicit null would clear them.
    ASSERT_NE(save.CurrentBookData, nullptr);
    ASSERT_NE(save.Inventory, nullptr);

    // An unknown member is skipped however deeply it nests.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // With 200,000 nested arrays, a reader that called itself once per level could run out of
    // stack. PlayerGold follows the unknown member to show that reading resumes at the right
    // place.
    EXPECT_EQ(Load("{\"Unknown\": " + deep + ", \"PlayerGold\": 3}").PlayerGold, 3);
}

// Calls Populate on a prepared record, since Load could not show which objects were there before.
// An object value fills the existing nested record, while null clears a pointer or an optional
// string.
TEST(SaveJson, PopulatingFillsNestedRecordsInPlaceAndAppliesNulls) {
    PlayerSave save;
    // Keeps a second reference to the mount, so the test can tell filling in place from
    // replacement by a new object.
    const auto mount = save.MountItem;
    mount->IconName = std::string("kept");
    const auto fault = SaveJson::Populate(R"({
  "MountItem": { "id": 8, "SpeedMultiplier": 2.5 },
  "ArmorItem": null,
  "Inventory": null,
  "PlayerName": null,
  "EnemyKilledData": { "Rat": { "id": 1, "DeathCounter": 2 }, "Bat": null, "Rat": { "id": 1, "DeathCounter": 7 } },
  "FinishedMissions": [5, 1, 5, 2, 1],
  "Quests": [ { "id": 4 }, null ],
  "ownedMounts": [ { "nameKey": "HORSE", "icon": "ignored" } ]
})",
                                          save);
    // Stops the test on a fault, as the checks below dereference members that a failed read may
    // not have filled.
    ASSERT_FALSE(fault.has_value()) << *fault;
    EXPECT_EQ(save.MountItem, mount);  // the same object, filled in place
    EXPECT_EQ(mount->id, 8);
    EXPECT_EQ(mount->SpeedMultiplier, 2.5f);
    // IconName is not in the text; had the mount been rebuilt, "kept" would be gone.
    EXPECT_EQ(mount->IconName, "kept");
    EXPECT_EQ(save.ArmorItem, nullptr);
    EXPECT_EQ(save.Inventory, nullptr);
    EXPECT_FALSE(save.PlayerName.has_value());
    // "Rat" occurs twice but gives one entry, which holds its first position and takes the later
    // DeathCounter, 7. "Bat" remains as a key with a null value.
    ASSERT_EQ(save.EnemyKilledData->size(), 2u);
    EXPECT_EQ(save.EnemyKilledData->begin()->first, "Rat");
    EXPECT_EQ(save.EnemyKilledData->at("Rat")->DeathCounter, 7);
    EXPECT_EQ(save.EnemyKilledData->at("Bat"), nullptr);
    // The set drops repeats and keeps the order of first appearance: 5, 1, 5, 2, 1 becomes 5, 1,
    // 2.
    EXPECT_EQ(std::vector<int32_t>(save.FinishedMissions->begin(), save.FinishedMissions->end()),
              (std::vector<int32_t>{5, 1, 2}));
    // Lists, unlike sets, keep one element per entry in the text, null included, so the size must
    // be 2 before indexing.
    ASSERT_EQ(save.Quests->size(), 2u);
    EXPECT_EQ((*save.Quests)[0]->id, 4);
    EXPECT_EQ((*save.Quests)[1], nullptr);
    ASSERT_EQ(save.ownedMounts->size(), 1u);
    EXPECT_EQ((*save.ownedMounts)[0]->type, Item::Type::Mounth);  // constructor default kept
    EXPECT_EQ((*save.ownedMounts)[0]->icon, "");                  // images never come from the file
}

// Writing, loading and writing again must give identical text, which compares every written member
// at once. A member that Write left out would be missing from both texts and go unnoticed here;
// the member-order test covers that for the top level.
TEST(SaveJson, FullStateRoundTripsToTheSameText) {
    ZoneScope zone(3600);
    PlayerSave save;
    save.PlayerName = std::string("Zoë");
    // The extremes of the 64-bit range show that whole numbers are not passed through a double,
    // which cannot hold INT64_MAX exactly.
    save.CurrentLevelProgress = INT64_MIN;
    save.PlayerCurrentExp = INT64_MAX;
    save.PlayerSilver = INT32_MIN;
    save.OrbExpForBackBonus = 0.3f;
    save.SessionQuitTime = DateTime::FromParts(2025, 3, 30, 2, 30, 0, 0, DateTimeKind::Local);
    auto item = std::make_shared<InventoryItem>();
    item->name = std::string("X");
    item->rarity = Item::Rarity::none;
    save.Inventory->push_back(item);
    auto skill = std::make_shared<ExplorerSkillPlayerData>();
    // The default is true, so false after loading proves that the value came from the text.
    skill->isFirstLoad = false;
    skill->Upgrades->push_back(std::make_shared<ExplorerSkillUpgrade>());
    (*save.ExplorerSkillDatabase)["Special_Skill_1"] = skill;
    auto mission = std::make_shared<PlayerMissionData>();
    mission->Time = 90.5f;
    mission->FinishTime = DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Local);
    save.PlayerMissions->push_back(mission);
    auto reward = std::make_shared<LeaderboardData>();
    reward->type = LeaderboardData::rewardType::pet;
    reward->RewardData = DateTime::FromParts(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    save.LeaderboardData->push_back(reward);
    save.PromoCodes->insert("WELCOME");
    // A new record has a book object here, so the null survives just because it is written out and
    // applied on reading.
    save.CurrentBookData = nullptr;
    const std::string text = SaveJson::Write(save);
    const PlayerSave back = Load(text);
    EXPECT_EQ(SaveJson::Write(back), text);
    EXPECT_EQ(back.PlayerCurrentExp, INT64_MAX);
    EXPECT_EQ(back.CurrentBookData, nullptr);
    EXPECT_FALSE(back.ExplorerSkillDatabase->at("Special_Skill_1")->isFirstLoad);
}

// The fault message must give the full path to the bad value: dots between members, zero-based
// indexes in brackets for lists and sets, and quoted keys in brackets for dictionaries.
TEST(SaveJson, TypeFaultsNameTheMember) {
    struct Case {
        const char* text;
        const char* member;
    };
    // Conversions are strict: text is not taken as a number, 1 is not a bool, 1.5 is not an
    // integer, and null is refused for a date or a set of numbers. 2147483648 and
    // 9223372036854775808 are each one above the largest 32-bit and 64-bit value, so they must
    // fail and not wrap.
    const Case cases[] = {
        {R"({"PlayerGold": "5"})", "PlayerGold"},
        {R"({"PlayerGold": 1.5})", "PlayerGold"},
        {R"({"PlayerGold": 2147483648})", "PlayerGold"},
        {R"({"PlayerCurrentExp": 9223372036854775808})", "PlayerCurrentExp"},
        {R"({"isLoggedIn": 1})", "isLoggedIn"},
        {R"({"CartMapBonus": "fast"})", "CartMapBonus"},
        {R"({"PlayerName": 12})", "PlayerName"},
        {R"({"SessionQuitTime": "yesterday"})", "SessionQuitTime"},
        {R"({"SessionQuitTime": null})", "SessionQuitTime"},
        {R"({"WeaponItem": 3})", "WeaponItem"},
        {R"({"WeaponItem": {"type": "Weapon"}})", "WeaponItem.type"},
        {R"({"Inventory": {}})", "Inventory"},
        {R"({"Inventory": [{"id": 1}, {"id": true}]})", "Inventory[1].id"},
        {R"({"UnlockedSkills": [1, null]})", "UnlockedSkills[1]"},
        {R"({"PromoCodes": ["A", 3]})", "PromoCodes[1]"},
        {R"({"locationData": {"Murgia": {"currentPoints": "x"}}})", "locationData[\"Murgia\"].currentPoints"},
        {R"({"ExplorerSkillDatabase": {"Ranger": {"Upgrades": [{"boost": []}]}}})",
         "ExplorerSkillDatabase[\"Ranger\"].Upgrades[0].boost"},
    };
    for (const Case& c : cases) {
        PlayerSave save;
        const auto fault = SaveJson::Populate(c.text, save);
        // Ends the test at the first text that is wrongly accepted, because the next line
        // dereferences the fault.
        ASSERT_TRUE(fault.has_value()) << c.text;
        // The colon closes the path: a message about "WeaponItem.type" cannot satisfy a search for
        // "WeaponItem:".
        EXPECT_NE(fault->find(std::string("member ") + c.member + ":"), std::string::npos) << *fault;
    }
}

// Covers empty and blank input, values that are valid JSON but not an object, an unclosed object,
// trailing text and bytes that are not UTF-8. The number 1e400 is beyond even a double, so it
// fails for a float member too. In the last text the nested arrays are balanced, and the fault
// lies in the stray "x" after the object.
TEST(SaveJson, TextThatIsNotARecordFails) {
    const std::string texts[] = {"",
                                 "   ",
                                 "[1, 2]",
                                 "null",
                                 "{\"PlayerGold\": 1",
                                 "{\"PlayerGold\": 1} trailing",
                                 "\xff\xfe",
                                 "{\"PlayerGold\": 1e400}",
                                 "{\"CartMapBonus\": -1e400}",
                                 "{\"X\": " + std::string(200000, '[') + std::string(200000, ']') + "} x"};
    for (const std::string& text : texts) {
        PlayerSave save;
        const auto fault = SaveJson::Populate(text, save);
        // Shows just the first 40 characters, since the last text is over 400,000 characters long.
        EXPECT_TRUE(fault.has_value()) << "text: " << text.substr(0, 40);
    }
}

// A repeated name must act the same in small and large objects, at the top level and in a
// dictionary.
TEST(SaveJson, RepeatedNamesKeepTheFirstPlaceAndTheLaterValue) {
    // Objects of every size: a few members are compared, many are hashed.
    for (int entries : {3, 40}) {
        SCOPED_TRACE(entries);
        std::string text = R"({"PlayerGold": 1, "EnemyKilledData": {)";
        // Each entry ends with a comma, so the repeated E1 added next completes the object. With 3
        // entries the names are E0, E1, E2, E1: four members but three distinct keys.
        for (int i = 0; i < entries; ++i) text += "\"E" + std::to_string(i) + R"(": {"DeathCounter": 1}, )";
        text += R"("E1": {"DeathCounter": 9}}, "PlayerGold": 2})";
        const PlayerSave save = Load(text);
        EXPECT_EQ(save.PlayerGold, 2);
        ASSERT_EQ(save.EnemyKilledData->size(), static_cast<size_t>(entries));
        // E1 must still be second, although its last occurrence came at the end of the object.
        EXPECT_EQ(std::next(save.EnemyKilledData->begin())->first, "E1");
        EXPECT_EQ(save.EnemyKilledData->at("E1")->DeathCounter, 9);
        // E0 occurs once and keeps 1, so the repeat changed its own entry and not a neighbour.
        EXPECT_EQ(save.EnemyKilledData->at("E0")->DeathCounter, 1);
    }
}

// 1e300 and -1e39 fit a double but exceed the float range, so they become infinities without a
// fault. 3.4e38 lies just under the largest float, about 3.4028e38, and must stay finite.
TEST(SaveJson, NumbersBeyondTheFloatRangeReadAsInfinities) {
    const PlayerSave save =
        Load(R"({"CartMapBonus": 1e300, "OrbExpForBackBonus": -1e39, "OrbBookReadTimeBonus": 3.4e38})");
    EXPECT_EQ(save.CartMapBonus, std::numeric_limits<float>::infinity());
    EXPECT_EQ(save.OrbExpForBackBonus, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(save.OrbBookReadTimeBonus, 3.4e38f);
}

}  // namespace
