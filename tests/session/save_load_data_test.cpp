// The save as the running game makes it: the frame takes a snapshot, the writer thread turns it
// into the file, and the game goes on changing the state meanwhile.
#include "session/save_load_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/date_time.h"
#include "progression/hero_level_up.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "state/save_mapping.h"
#include "support/game_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// A hero with something of every kind the file holds: texts that need escapes, floats, dates of
// each kind, records nested in lists and dictionaries, sets.
PlayerSave RichSave() {
    PlayerSave save;
    SetStartData(save, "0.1.0", DateTime::FromParts(2026, 5, 31, 21, 15, 7, 250, DateTimeKind::Local),
                 HeroLevelUP::GetCurrentLevelExpToLevelUp(1));
    save.isNextStart = true;
    save.isTutorialFinish = true;
    save.PlayerName = std::string("\xc3\x86rwyn \"the Bold\"\t\xe2\x80\xa8\\");
    save.PlayerGold = 1234;
    save.PlayerCurrentExp = 9876543210123;
    save.CartMapBonus = 1e20f;
    save.OrbExpForBackBonus = 0.1f;
    save.todayMonsterKilledDay = DateTime::FromParts(2026, 5, 31, 0, 0, 0, 0, DateTimeKind::Utc);
    for (int i = 0; i < 12; ++i) {
        auto item = std::make_shared<InventoryItem>();
        item->type = static_cast<Item::Type>(1 + i % 6);
        item->rarity = static_cast<Item::Rarity>(i % 4);
        item->id = 100 + i;
        item->name = "WEAPON_NAME_" + std::to_string(i);
        item->secoundPartOfName = std::string();
        item->IconPath = std::string("InventoryItems/1.Common/Sword");
        item->SpeedMultiplier = 0.1f * static_cast<float>(i);
        save.Inventory->push_back(item);
    }
    auto skill = std::make_shared<ExplorerSkillPlayerData>();
    skill->level = 3;
    skill->isFirstLoad = false;
    auto upgrade = std::make_shared<ExplorerSkillUpgrade>();
    upgrade->ExplorerUpgradeID = std::string("Ranger_U1");
    upgrade->boost = 5;
    skill->Upgrades->push_back(upgrade);
    (*save.ExplorerSkillDatabase)["Ranger"] = skill;
    save.UnlockedSkills->insert(3);
    save.UnlockedSkills->insert(1);
    save.PromoCodes->insert("WELCOME");
    save.CurrentBookData->NameKey = std::string("BOOK_2");
    save.CurrentBookData->StartTime = DateTime::FromParts(2026, 5, 31, 20, 0, 0, 0, DateTimeKind::Local);
    save.CurrentBookData->isStart = true;
    auto reward = std::make_shared<LeaderboardData>();
    reward->RewardData = DateTime::FromParts(2026, 5, 30, 6, 45, 12, 0, DateTimeKind::Utc);
    reward->type = LeaderboardData::rewardType::silver;
    reward->Reward = 500;
    save.LeaderboardData->push_back(reward);
    auto crystal = std::make_shared<CrystalData>();
    crystal->NameKey = std::string("Frylite");
    crystal->collected = 7;
    (*save.CrystalsData)["Frylite"] = crystal;
    return save;
}

struct SaveLoadDataTest : testing_support::GameFixture {
    void SetUp() override {
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(2 * 3600));
        ASSERT_TRUE(SaveFile(dir.path()).SaveNow(SaveJson::Write(RichSave())));
        clock->SetUtc(DateTime::FromParts(2026, 6, 1, 10, 0, 0, 0, DateTimeKind::Utc));
        settings.seed = 3;
        LaunchAndLoad();
    }
    void TearDown() override {
        app.reset();
        engine::SetTimeZone(nullptr);
    }

    SaveLoadData& Saver() { return *app->runtime().FindObjectOfType<SaveLoadData>(); }

    std::string TextOnDisk() {
        std::string content;
        if (auto fault = SaveFile::ReadFileText(dir.path() / SaveFile::kFileName, content)) return *fault;
        const SaveCipherResult plain = SaveCipher().Decrypt(content);
        return plain.ok ? plain.text : plain.error;
    }
};

}  // namespace

TEST_F(SaveLoadDataTest, LeavingWritesTheStateOfThatMomentThoughThePlayerChangesItBeforeTheWrite) {
    ASSERT_TRUE(Saver().stateLoaded());
    ASSERT_FALSE(Player::Inventory->empty());
    Saver().File().HoldWrites(true);
    app->Focus(false);  // the player leaves: the game saves
    // What serialising on the spot gives: the record holds the live objects of Player.
    const std::string atTheSave = SaveJson::Write(*Saver().playerSave);

    // The game goes on before the writer thread gets to the save.
    Player::PlayerGold += 1000;
    Player::PlayerName = std::string("Someone else");
    Player::WeaponItem->name = std::string("CHANGED");
    Player::Inventory->front()->SellCostInSilver = 999;
    Player::Inventory->front()->IconPath = std::string("Elsewhere");
    Player::Inventory->push_back(std::make_shared<InventoryItem>());
    Player::ExplorerSkillDatabase->at("Ranger")->Upgrades->front()->boost = 99;
    (*Player::ExplorerSkillDatabase)["Trade"] = std::make_shared<ExplorerSkillPlayerData>();
    Player::UnlockedSkills->insert(42);
    Player::locationData->at("Murgia")->currentPoints += 17;
    Player::CurrentBookData->StartTime = DateTime::FromParts(2027, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    Player::CrystalsData->at("Frylite")->NameKey = std::nullopt;
    Player::LeaderboardData->clear();
    // The changes reach the live objects, so a save serialised now would differ.
    ASSERT_NE(SaveJson::Write(*Saver().playerSave), atTheSave);

    Saver().File().HoldWrites(false);
    Saver().Flush();
    EXPECT_EQ(Saver().SaveFailure(), std::nullopt);
    EXPECT_EQ(TextOnDisk(), atTheSave);
    EXPECT_EQ(Saver().jsonString(), atTheSave);
}
