// Cost of saving a full game state (the main thread's part: copy + deep snapshot + hand-over; the
// writer's serialising; the whole save) and of loading a very large save file as the game does.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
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
#include "state/save_snapshot.h"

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

double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What an autosave costs the frame, in a loop of saves as the game makes them: the copy into the
// record, then the snapshot and handing it to the writer thread (argument 0, the game), or the
// whole text made on the main thread and handed over (argument 1, earlier builds). Timed by hand
// in wall time; the writer's work is waited for outside that time, as the frame never waits for
// it. `cpu_us` is the main thread's processor time for the same part, which a loaded machine
// does not inflate.
void BM_SaveMainThread(benchmark::State& state) {
    const bool textOnMainThread = state.range(0) == 1;
    FillState();
    const auto folder =
        std::filesystem::temp_directory_path() / ("wayfarer-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        SaveFile file(folder);
        PlayerSave save;
        std::chrono::duration<double> copy{}, hand{};
        double cpu = 0;
        for (auto _ : state) {
            using Clock = std::chrono::steady_clock;
            const double cpuStart = ThreadSeconds();
            const auto start = Clock::now();
            CopyPlayerToSave(save);
            const auto copied = Clock::now();
            if (textOnMainThread)
                file.SaveAsync(SaveJson::Write(save));
            else
                file.SaveAsync(SaveSnapshot::Of(save, file.Spare()));
            const auto handed = Clock::now();
            cpu += ThreadSeconds() - cpuStart;
            copy += copied - start;
            hand += handed - copied;
            state.SetIterationTime(std::chrono::duration<double>(handed - start).count());
            file.Flush();
        }
        if (file.LastError()) state.SkipWithError(file.LastError()->c_str());
        // Each part in microseconds per save.
        const double n = static_cast<double>(state.iterations()) / 1e6;
        state.counters["copy_us"] = copy.count() / n;
        state.counters[textOnMainThread ? "text_and_hand_us" : "snapshot_and_hand_us"] = hand.count() / n;
        state.counters["cpu_us"] = cpu / n;
    }
    std::filesystem::remove_all(folder);
}
// Each iteration waits for an fsync outside the measured time: a short measured minimum.
BENCHMARK(BM_SaveMainThread)
    ->ArgName("text_on_main_thread")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(0.01);

// Taking the snapshot on its own, into the buffers of the previous one as the game does, with
// everything in the cache (a save in the game finds the state mostly out of it).
void BM_Snapshot(benchmark::State& state) {
    FillState();
    PlayerSave save;
    CopyPlayerToSave(save);
    SaveSnapshot snapshot = SaveSnapshot::Of(save);
    for (auto _ : state) {
        snapshot = SaveSnapshot::Of(save, std::move(snapshot));
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["values"] = static_cast<double>(snapshot.size().tokens);
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

// The whole JSON text of the record: the snapshot and the text written from it (both on the main
// thread in earlier builds, the text now on the writer thread).
void BM_Serialise(benchmark::State& state) {
    FillState();
    PlayerSave save;
    CopyPlayerToSave(save);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = SaveJson::Write(save);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Serialise)->Unit(benchmark::kMicrosecond);

// The whole save as the game makes it, until the file is on disk: copy, snapshot, then on the
// writer thread serialise, encipher and write atomically with fsync.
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
            file.SaveAsync(SaveSnapshot::Of(save));
            file.Flush();
        }
        if (file.LastError()) state.SkipWithError(file.LastError()->c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Saving the same state as the game does: the frame's part, and the whole until it is on disk.
void BM_SaveLargeSave(benchmark::State& state) {
    size_t bytes = 0;
    const auto folder = WriteLargeSave(bytes);
    {
        SaveFile file(folder);
        PlayerSave save;
        for (auto _ : state) {
            CopyPlayerToSave(save);
            file.SaveAsync(SaveSnapshot::Of(save));
            file.Flush();
        }
        if (file.LastError()) state.SkipWithError(file.LastError()->c_str());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLargeSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame's part of saving that state; `cpu_ms` as in BM_SaveMainThread.
void BM_SaveLargeSaveMainThread(benchmark::State& state) {
    size_t bytes = 0;
    const auto folder = WriteLargeSave(bytes);
    {
        SaveFile file(folder);
        PlayerSave save;
        double cpu = 0;
        for (auto _ : state) {
            const double cpuStart = ThreadSeconds();
            const auto start = std::chrono::steady_clock::now();
            CopyPlayerToSave(save);
            file.SaveAsync(SaveSnapshot::Of(save, file.Spare()));
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu += ThreadSeconds() - cpuStart;
            file.Flush();
        }
        state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLargeSaveMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.05);

}  // namespace

BENCHMARK_MAIN();
