// Cost of saving a full game state (main-thread part: copy + serialise; the whole save) and of
// loading a very large save file the way the game does at start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "progression/hero_level_up.h"
#include "state/player.h"
#include "state/player_save.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "state/save_mapping.h"
#include "state/save_normaliser.h"

namespace {

const char* const kSkills[] = {"Skill_1_Base",    "Skill_2_Base",    "Ranger",         "Swordsmanship",
                               "Fancing",         "Blocking",        "Guardian",       "Heal",
                               "Medicine",        "Vitality",        "Trade",          "Special_Skill_1",
                               "Special_Skill_2", "Special_Skill_3", "Special_Skill_4"};

// A late-game state: a full inventory, every skill with upgrades, missions, maps and locations.
void FillState() {
    Player::ResetToStart();
    PlayerSave start;
    SetStartData(start, "1.0.0",
                 engine::DateTime::FromParts(2026, 12, 23, 8, 0, 0, 0, engine::DateTimeKind::Local),
                 HeroLevelUP::GetCurrentLevelExpToLevelUp(1));
    CopySaveToPlayer(start);
    for (int i = 0; i < 100; ++i) {
        auto item = std::make_shared<InventoryItem>();
        item->type = static_cast<Item::Type>(1 + i % 6);
        item->rarity = static_cast<Item::Rarity>(i % 4);
        item->genre = static_cast<Item::Genre>(i % 12);
        item->id = 100 + i;
        item->itemLevel = i % 10;
        item->name = "WEAPON_NAME_" + std::to_string(i);
        item->secoundPartOfName = std::string("SUFFIX_OF_POWER");
        item->IconName = std::string("Sword_Rusty");
        item->IconPath = std::string("InventoryItems/1.Common/Sword");
        item->SellCostInSilver = 10 * i;
        item->DamageBonus = i;
        item->SpeedMultiplier = 0.1f * static_cast<float>(i);
        Player::Inventory->push_back(item);
    }
    for (const char* key : kSkills) {
        auto skill = std::make_shared<ExplorerSkillPlayerData>();
        skill->level = 40;
        skill->currentCost = 123456789;
        skill->isFirstLoad = false;
        for (int u = 0; u < 5; ++u) {
            auto up = std::make_shared<ExplorerSkillUpgrade>();
            up->isUnlocked = u < 3;
            up->ExplorerUpgradeID = std::string(key) + "_U" + std::to_string(u);
            up->boost = 5 * u;
            up->Cost = 1000 * u;
            up->LevelToUnlock = 10 * u;
            skill->Upgrades->push_back(up);
        }
        (*Player::ExplorerSkillDatabase)[key] = skill;
    }
    for (int m = 0; m < 10; ++m) {
        auto mission = std::make_shared<PlayerMissionData>();
        mission->id = m;
        mission->TitleKey = "MISSION_" + std::to_string(m);
        mission->Time = 3600.5f;
        mission->StartTime =
            engine::DateTime::FromParts(2026, 12, 23, 8, 0, 0, 0, engine::DateTimeKind::Local);
        Player::PlayerMissions->push_back(mission);
        Player::FinishedMissions->insert(m);
    }
    for (int l = 0; l < 8; ++l) {
        auto loc = std::make_shared<LocationSaveData>();
        loc->maxUnlockedLocation = 50;
        loc->currentPoints = 1234567;
        (*Player::locationData)["Location_" + std::to_string(l)] = loc;
        auto map = std::make_shared<CartographyPlayerData>();
        map->level = 17;
        (*Player::CartographyData)["Map_" + std::to_string(l)] = map;
    }
    for (int e = 0; e < 60; ++e) {
        auto kill = std::make_shared<EnemyKilledList>();
        kill->id = e;
        kill->DeathCounter = 1000 + e;
        (*Player::EnemyKilledData)["ENEMY_" + std::to_string(e)] = kill;
        Player::UnlockedSkills->insert(e);
    }
    for (const char* name : {"Frylite", "Inum", "Uldar", "Errote"}) {
        auto crystal = std::make_shared<CrystalData>();
        crystal->NameKey = std::string(name);
        crystal->collected = 999;
        (*Player::CrystalsData)[name] = crystal;
    }
}

void BM_SaveMainThread(benchmark::State& state) {
    FillState();
    PlayerSave save;
    size_t bytes = 0;
    for (auto _ : state) {
        CopyPlayerToSave(save);
        std::string text = SaveJson::Write(save);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveMainThread)->Unit(benchmark::kMicrosecond);

void BM_SaveWhole(benchmark::State& state) {
    FillState();
    const auto folder =
        std::filesystem::temp_directory_path() / ("wayfarer-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        SaveFile file(folder);
        PlayerSave save;
        for (auto _ : state) {
            CopyPlayerToSave(save);
            if (!file.SaveNow(SaveJson::Write(save))) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond);

void BM_Encipher(benchmark::State& state) {
    FillState();
    PlayerSave save;
    CopyPlayerToSave(save);
    const std::string text = SaveJson::Write(save);
    const SaveCipher cipher;
    for (auto _ : state) benchmark::DoNotOptimize(cipher.Encrypt(text));
}
BENCHMARK(BM_Encipher)->Unit(benchmark::kMicrosecond);

// A save of about 10 MB: the late-game state with 70 000 kill records, half of them also listed.
std::filesystem::path WriteLargeSave(size_t& fileBytes) {
    FillState();
    for (int e = 0; e < 70000; ++e) {
        auto kill = std::make_shared<EnemyKilledList>();
        kill->id = e;
        kill->DeathCounter = e + 1;
        (*Player::EnemyKilledData)["ENEMY_" + std::to_string(e)] = kill;
        if (e % 2 == 0) Player::EnemyKilledLists->push_back(kill);
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("wayfarer-load-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    PlayerSave save;
    CopyPlayerToSave(save);
    SaveFile file(folder);
    if (!file.SaveNow(SaveJson::Write(save))) return {};
    fileBytes = std::filesystem::file_size(file.Path());
    return folder;
}

// Read, decipher, parse and populate, normalise, copy into the game state: OnLoad's work.
void BM_LoadLargeSave(benchmark::State& state) {
    size_t bytes = 0;
    const auto folder = WriteLargeSave(bytes);
    if (folder.empty()) {
        state.SkipWithError("could not write the save");
        return;
    }
    SaveFile file(folder);
    for (auto _ : state) {
        SaveLoadReport report = file.Load();
        if (report.outcome != SaveLoadOutcome::Loaded) {
            state.SkipWithError(report.message.c_str());
            break;
        }
        SaveNormaliser::NormaliseLoadedSave(*report.save);
        CopySaveToPlayer(*report.save);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLargeSave)->Unit(benchmark::kMillisecond);

// The same file's text read into a record, without the file and the cipher.
void BM_PopulateLargeSave(benchmark::State& state) {
    size_t bytes = 0;
    const auto folder = WriteLargeSave(bytes);
    std::filesystem::remove_all(folder);
    PlayerSave save;
    CopyPlayerToSave(save);
    const std::string text = SaveJson::Write(save);
    for (auto _ : state) {
        PlayerSave loaded;
        if (SaveJson::Populate(text, loaded)) state.SkipWithError("the text did not load");
    }
    state.counters["json_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PopulateLargeSave)->Unit(benchmark::kMillisecond);

// Saving the same state: copy and serialise on the main thread, then encipher and write.
void BM_SaveLargeSave(benchmark::State& state) {
    size_t bytes = 0;
    const auto folder = WriteLargeSave(bytes);
    {
        SaveFile file(folder);
        PlayerSave save;
        for (auto _ : state) {
            CopyPlayerToSave(save);
            if (!file.SaveNow(SaveJson::Write(save))) state.SkipWithError("save failed");
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLargeSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
