// Normalising a loaded save record: null records, collections and elements, negative currencies.
#include "state/save_normaliser.h"

#include <gtest/gtest.h>

#include "state/save_json.h"

namespace {

// What the file reader makes of a save that wrote null for everything it could.
PlayerSave ReadSave(const std::string& text) {
    // Populate returns an empty optional when the text was read, and otherwise the fault.
    PlayerSave save;
    const auto fault = SaveJson::Populate(text, save);
    // EXPECT is needed because ASSERT returns without a value and cannot be used in a function
    // that returns one. The fault is dereferenced only when the check fails, which is when it
    // exists.
    EXPECT_FALSE(fault.has_value()) << *fault;
    return save;
}

}  // namespace

TEST(SaveNormaliser, NullRecordsAndCollectionsBecomeFreshEmptyOnes) {
    PlayerSave save = ReadSave(R"({"WeaponItem": null, "CurrentBookData": null, "MountItem": null,
        "Inventory": null, "ExplorerSkillDatabase": null, "UnlockedSkills": null, "locationData": null,
        "PlayerMissions": null, "PromoCodes": null})");
    // Shows that the reader really stores the null, so the object found afterwards is the
    // normaliser's work.
    ASSERT_EQ(save.WeaponItem, nullptr);
    SaveNormaliser::NormaliseLoadedSave(save);
    ASSERT_NE(save.WeaponItem, nullptr);
    EXPECT_EQ(save.WeaponItem->id, 0) << "an empty slot";
    ASSERT_NE(save.CurrentBookData, nullptr);
    EXPECT_FALSE(save.CurrentBookData->isStart);
    ASSERT_NE(save.MountItem, nullptr);
    // Each entry tests the pointer before calling empty(), so a collection left null gives false
    // and a failed check, not a crash.
    for (bool empty :
         {save.Inventory && save.Inventory->empty(),
          save.ExplorerSkillDatabase && save.ExplorerSkillDatabase->empty(),
          save.UnlockedSkills && save.UnlockedSkills->empty(),
          save.locationData && save.locationData->empty(),
          save.PlayerMissions && save.PlayerMissions->empty(), save.PromoCodes && save.PromoCodes->empty()})
        EXPECT_TRUE(empty);
}

TEST(SaveNormaliser, NullElementsAreDroppedAndTheRestKept) {
    // Nulls sit at three depths here: as list elements, as map values, and inside a record that
    // must itself be kept.
    PlayerSave save = ReadSave(R"({"Inventory": [null, {"id": 7}, null],
        "ExplorerSkillDatabase": {"Skill_1": null, "Skill_2_Base": {"level": 3, "Upgrades": null},
                                  "Skill_3": {"level": 1, "Upgrades": [null, {"Cost": 9}]}},
        "locationData": {"Murgia": null}})");
    SaveNormaliser::NormaliseLoadedSave(save);
    ASSERT_EQ(save.Inventory->size(), 1u);
    EXPECT_EQ((*save.Inventory)[0]->id, 7);
    // The key has to go as well; a key left with a null value would still be found by contains().
    EXPECT_FALSE(save.ExplorerSkillDatabase->contains("Skill_1"));
    ASSERT_TRUE(save.ExplorerSkillDatabase->contains("Skill_2_Base"));
    const auto& skill2 = save.ExplorerSkillDatabase->at("Skill_2_Base");
    // A null list inside a good record does not cost the record: level 3 stays and only Upgrades
    // is replaced by an empty list.
    EXPECT_EQ(skill2->level, 3);
    ASSERT_NE(skill2->Upgrades, nullptr);
    EXPECT_TRUE(skill2->Upgrades->empty());
    const auto& skill3 = save.ExplorerSkillDatabase->at("Skill_3");
    ASSERT_EQ(skill3->Upgrades->size(), 1u);
    EXPECT_EQ((*skill3->Upgrades)[0]->Cost, 9);
    EXPECT_TRUE(save.locationData->empty()) << "the loading sequence creates the location again";
}

TEST(SaveNormaliser, NegativeCurrenciesBecomeZeroAndOthersStay) {
    // -2147483648 is the lowest 32-bit value and has no positive counterpart, so it checks the
    // bottom end of the range beside the small negatives.
    PlayerSave save = ReadSave(R"({"PlayerGold": -1, "PlayerSilver": -2147483648, "PlayerCurrentWisdom": -5,
        "Dust": -3, "FameLevel": 4})");
    // The opposite case: ordinary and largest amounts must pass through unchanged.
    PlayerSave kept = ReadSave(R"({"PlayerGold": 12, "PlayerSilver": 2147483647})");
    SaveNormaliser::NormaliseLoadedSave(save);
    SaveNormaliser::NormaliseLoadedSave(kept);
    EXPECT_EQ(save.PlayerGold, 0);
    EXPECT_EQ(save.PlayerSilver, 0);
    EXPECT_EQ(save.PlayerCurrentWisdom, 0);
    EXPECT_EQ(save.Dust, 0);
    EXPECT_EQ(save.FameLevel, 4);
    EXPECT_EQ(kept.PlayerGold, 12);
    EXPECT_EQ(kept.PlayerSilver, 2147483647);
}
