// The long game's pacing, whole-program: a new hero played as a steady player plays — every ten game
// seconds it buys what it can afford (explorer skills with experience, map levels with silver,
// cheapest first), moves to the next level when it opens, sells the bag when it fills and ascends
// as soon as it may. Reports when the first map level was affordable and bought, the first ascension
// and what it gave, silver, hero level and kills.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "exploration/explore_manager.h"
#include "items/inventory_manager.h"
#include "progression/cartogrphy_manager.h"
#include "progression/cartogrphy_skill.h"
#include "progression/fame_improve.h"
#include "progression/fame_manger.h"
#include "progression/get_player_stats.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"
#include "ui/button_manager.h"

namespace {

constexpr const char* kBuySkill2Base =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton";
constexpr const char* kSkillList = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List";
constexpr const char* kNextLevel =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Next";
constexpr const char* kPrevLevel =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Prev";
constexpr const char* kOpenMaps =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Cartography";
constexpr const char* kPanel = "MainCanvas/Screen/WorldCanvas/Cartography";
constexpr const char* kAscend =
    "MainCanvas/Screen/WorldCanvas/Cartography/Pages/Main/Ascension/Row/AscendButton";

bool Click(GameApp& app, const std::string& path) {
    auto* n = app.root().Find(path);
    auto* b = n ? n->Get<engine::Button>() : nullptr;
    return b && b->interactable && b->Click();
}

// A game in its own folder on the fixed clock every run of this file starts from.
GameOptions Options(const testing_support::TempDir& dir, std::uint64_t seed, float timeScale = 1.f) {
    GameOptions o;
    o.dataDir = dir.str();
    o.seed = seed;
    o.language = "en";
    o.timeScale = timeScale;
    o.clock = std::make_shared<engine::FakeClock>(
        engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
    return o;
}

// A hero of the given level who has made a profile, gone through the guided steps and bought
// the first skill; the new game's 10 health and 10 a hero level.
void NamedHero(int heroLevel) {
    Player::isNextStart = true;
    Player::isTutorialFinish = true;
    Player::PlayerName = "Bench";
    Player::PlayerLevel = heroLevel;
    Player::MaxHealth = 10 * heroLevel;
    Player::CurrentHealth = Player::MaxHealth;
    Player::ExplorerSkillDatabase->at("Skill_2_Base")->level = 1;
}

// A careful player: goes one level further while the hero keeps winning, at most every ten
// minutes, and back one when a quarter of an hour passes without a victory.
struct Careful {
    double lastKill = 0, lastMove = 0;
    int kills = 0;
    void Look(GameApp& app, double t) {
        if (Player::MonstersKilled > kills) {
            kills = Player::MonstersKilled;
            lastKill = t;
        }
        if (t - lastMove < 600) return;
        if (t - lastKill < 120 && Click(app, kNextLevel)) {
            lastMove = t;
        } else if (t - lastKill > 900 && Click(app, kPrevLevel)) {
            lastMove = t;
            lastKill = t;
        }
    }
};

// The price of the first map's first level, from the panel.
int maps0Price(GameApp& app) {
    auto* panel = app.root().Find(kPanel);
    auto* maps = panel ? panel->Get<CartogrphyManager>() : nullptr;
    return maps && !maps->Database.Skills.empty() ? maps->Database.Skills.front().StartCost : 0;
}

// One look at the game, as a player glancing at it every few seconds.
void Play(GameApp& app) {
    if (auto* list = app.root().Find(kSkillList))
        for (const auto& entry : list->children()) Click(app, entry->Path() + "/Content/Row/LevelUpButton");
    if (Player::Inventory->size() + 5 >= static_cast<std::size_t>(Player::NumberOfSlotsInInventory))
        if (auto* bag = app.runtime().FindObjectOfType<InventoryManager>()) bag->SellAllItemsButton();
    auto* panel = app.root().Find(kPanel);
    auto* maps = panel ? panel->Get<CartogrphyManager>() : nullptr;
    if (!maps) return;
    for (;;) {
        CartogrphySkill* cheapest = nullptr;
        for (CartogrphySkill* s : maps->Skill)
            if (s->costInt <= Player::PlayerSilver && (!cheapest || s->costInt < cheapest->costInt))
                cheapest = s;
        if (!cheapest || !cheapest->buyButton->Click()) break;
    }
}

void BM_ADayOfSteadyPlay(benchmark::State& state) {
    const double kHours = std::getenv("PACING_HOURS") ? std::atof(std::getenv("PACING_HOURS")) : 24;
    constexpr float kTimeScale = 2.f;
    constexpr double kFrame = 0.05;
    constexpr double kLookEvery = 10;
    for (auto _ : state) {
        testing_support::TempDir dir;
        const GameOptions o = Options(dir, static_cast<std::uint64_t>(state.range(0)), kTimeScale);
        GameApp app(o);
        if (!app.error().empty()) {
            state.SkipWithError(app.error().c_str());
            break;
        }
        app.Advance(6.0 / kTimeScale, kFrame);
        // A player who has made a profile and gone through the guided steps.
        Player::isNextStart = true;
        Player::isTutorialFinish = true;
        Player::PlayerCurrentExp += 10;
        app.Advance(0.1, kFrame);
        if (!Click(app, kBuySkill2Base)) {
            state.SkipWithError("cannot buy Skill_2_Base");
            break;
        }
        double firstAffordable = -1, firstBought = -1, firstAscension = -1, silverAtHour = 0;
        float bonusGained = 0;
        double incomeAtAscension = 0;
        std::int64_t lastIncome = 0;
        int levelAt12 = 0;
        Careful careful;
        for (double t = 0; t < kHours * 3600; t += kLookEvery) {
            app.Advance(kLookEvery / kTimeScale, kFrame);
            auto* open = app.root().Find(kOpenMaps);
            const bool mapsOpen = open && open->Get<ButtonManager>() && !open->Get<ButtonManager>()->isLocked;
            if (mapsOpen && firstAffordable < 0 && Player::PlayerSilver >= maps0Price(app))
                firstAffordable = t;
            careful.Look(app, t);
            Play(app);
            if (firstBought < 0 && Player::CartographyIncome > 0) firstBought = t;
            lastIncome = Player::CartographyIncome;
            if (firstAscension < 0 && Click(app, kAscend)) {
                const float before = Player::CartMapBonus;
                Click(app, "Popups/AscendWindow/Buttons/Confirm");
                bonusGained = Player::CartMapBonus - before;
                incomeAtAscension = static_cast<double>(lastIncome);
                firstAscension = t;
            }
            if (t < 3600) silverAtHour = Player::PlayerSilver;
            if (t < 12 * 3600) levelAt12 = Player::PlayerLevel;
        }
        state.counters["first_map_affordable_min"] = firstAffordable / 60;
        state.counters["first_map_bought_min"] = firstBought / 60;
        state.counters["first_ascension_h"] = firstAscension / 3600;
        state.counters["ascension_bonus_pct"] = bonusGained;
        state.counters["income_before_ascension"] = incomeAtAscension;
        state.counters["silver_at_1h"] = silverAtHour;
        state.counters["hero_level_12h"] = levelAt12;
        state.counters["hero_level_24h"] = Player::PlayerLevel;
        state.counters["income_24h"] = static_cast<double>(Player::CartographyIncome);
        state.counters["kills_24h"] = Player::MonstersKilled;
        state.counters["murgia_level_24h"] = Player::locationData->at("Murgia")->maxUnlockedLocation;
    }
}
BENCHMARK(BM_ADayOfSteadyPlay)->Arg(42)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond);

// The second land at the hero level that opens it (5), without talents (0), with the attack talents
// of the three rows open by then (1) or their health talents (2): kills in an hour of exploring on
// its own at Valmora's first level.
void BM_SecondLandWithTalents(benchmark::State& state) {
    constexpr float kTimeScale = 2.f;
    constexpr double kFrame = 0.05;
    const int talents = static_cast<int>(state.range(0));
    for (auto _ : state) {
        testing_support::TempDir dir;
        const GameOptions o = Options(dir, 11, kTimeScale);
        {
            GameApp first(o);
            first.Advance(6.0 / kTimeScale, kFrame);
            NamedHero(5);
            if (talents == 1) {
                Player::Attack += 4 + 6 + 8;
                for (int id : {10, 20, 30}) Player::UnlockedSkills->insert(id);
            } else if (talents == 2) {
                Player::Health += 15 + 25 + 35;
                for (int id : {13, 22, 33}) Player::UnlockedSkills->insert(id);
            }
            Player::CurrentHealth = Player::MaxHealth + Player::Health;
            Player::CurrentWorldLocationLevel = "Valmora";
            auto rec = std::make_shared<LocationSaveData>();
            rec->currentMaxPoints = 1000000;
            (*Player::locationData)["Valmora"] = rec;
            Player::locationData->at("Murgia")->maxUnlockedLocation = 5;
            first.Quit();
        }
        GameApp app(o);
        app.Advance(6.0 / kTimeScale, kFrame);
        const int before = Player::MonstersKilled;
        app.Advance(3600.0 / kTimeScale, kFrame);
        state.counters["kills_1h"] = Player::MonstersKilled - before;
        state.counters["attack"] = Player::Attack + Player::ItemAttackBonus;
        state.counters["health"] = Player::MaxHealth + Player::Health + Player::ItemHealthBonus;
    }
}
BENCHMARK(BM_SecondLandWithTalents)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

constexpr const char* kFameTab = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Fame";
constexpr const char* kTrainButton =
    "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Fame/List/Train/Buttons/TrainButton";

FameManger* Fame(GameApp& app) {
    auto* page = app.root().Find("MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Fame");
    return page ? page->Get<FameManger>() : nullptr;
}

// Training as a player who trains does it: presses the training button and buys every training
// upgrade as soon as it opens (with experience enough for all). Reports the presses, the click
// power and the experience spent when fame levels 10, 20, 50, 100 and 150 are reached.
void BM_TrainingPresses(benchmark::State& state) {
    for (auto _ : state) {
        testing_support::TempDir dir;
        const GameOptions o = Options(dir, 3);
        {
            GameApp first(o);
            first.Advance(6);
            Player::isNextStart = true;
            Player::isTutorialFinish = true;
            Player::PlayerName = "Bench";
            Player::locationData->at("Murgia")->maxUnlockedLocation = 3;  // opens the fame tab
            first.Quit();
        }
        GameApp app(o);
        app.Advance(6);
        if (!Click(app, kFameTab) || !Fame(app)) {
            state.SkipWithError("the fame tab does not open");
            break;
        }
        constexpr std::int64_t kPurse = 1000000000000LL;
        Player::PlayerCurrentExp = kPurse;
        long long presses = 0;
        for (int target : {10, 20, 50, 100, 150}) {
            while (Player::FameLevel < target) {
                for (FameImprove* u : Fame(app)->skills)
                    if (u->ActionButton && u->ActionButton->interactable) u->ActionButton->Click();
                if (!Click(app, kTrainButton)) {
                    state.SkipWithError("the training button does not press");
                    return;
                }
                ++presses;
            }
            const std::string at = "fame" + std::to_string(target);
            state.counters[at + "_presses"] = static_cast<double>(presses);
            state.counters[at + "_power"] = Player::TrainingClickPower;
            state.counters[at + "_exp_spent"] = static_cast<double>(kPurse - Player::PlayerCurrentExp);
        }
    }
}
BENCHMARK(BM_TrainingPresses)->Iterations(1)->Unit(benchmark::kMillisecond);

// Fame's bonuses in the second and third lands: a hero at the hero level that opens the land, with
// the attack talents of the rows open by then and the new game's gear, trained to fame level
// range(1) through the training button (each fame level's bonus drawn by the game), exploring the
// land's first level on its own for an hour. range(0): 1 Valmora at hero level 5, 2 Karsthal at 12,
// 3 Karsthal at 12 with gear of the middle of Valmora's last level's ranges (loot of locations.json).
void BM_LandsWithFame(benchmark::State& state) {
    constexpr float kTimeScale = 2.f;
    constexpr double kFrame = 0.05;
    const int land = static_cast<int>(state.range(0));
    const int fame = static_cast<int>(state.range(1));
    const char* location = land == 1 ? "Valmora" : "Karsthal";
    const bool geared = land == 3;
    const int heroLevel = land == 1 ? 5 : 12;
    for (auto _ : state) {
        testing_support::TempDir dir;
        const GameOptions o = Options(dir, 11, kTimeScale);
        {
            GameApp first(o);
            first.Advance(6.0 / kTimeScale, kFrame);
            NamedHero(heroLevel);
            // The attack talent of every row open at the hero level (talents.json).
            const struct {
                int level, id, value;
            } attack[] = {{2, 10, 4},  {3, 20, 6},   {4, 30, 8},  {6, 40, 12},
                          {8, 50, 16}, {10, 60, 22}, {12, 70, 30}};
            for (const auto& t : attack)
                if (t.level <= heroLevel) {
                    Player::Attack += t.value;
                    Player::UnlockedSkills->insert(t.id);
                }
            if (geared) {
                Player::ItemAttackBonus = 110;
                Player::ItemDefenseBonus = 110;
                Player::ItemHealthBonus = 215;
                Player::ItemSpeedBonus = 7;
            }
            Player::locationData->at("Murgia")->maxUnlockedLocation = 5;
            first.Quit();
        }
        {
            GameApp trained(o);
            trained.Advance(6.0 / kTimeScale, kFrame);
            if (!Click(trained, kFameTab)) {
                state.SkipWithError("the fame tab does not open");
                break;
            }
            // One fame level a press: the need never exceeds this power.
            Player::TrainingClickPower = 1000000000;
            while (Player::FameLevel < 1 + fame)
                if (!Click(trained, kTrainButton)) {
                    state.SkipWithError("the training button does not press");
                    return;
                }
            Player::TrainingClickPower = 1;
            Player::CurrentWorldLocationLevel = location;
            auto rec = std::make_shared<LocationSaveData>();
            rec->currentMaxPoints = 1000000;
            (*Player::locationData)[location] = rec;
            trained.Quit();
        }
        GameApp app(o);
        app.Advance(6.0 / kTimeScale, kFrame);
        Player::CurrentHealth = GetPlayerStats::GetPlayerMaxHealth();
        const int before = Player::MonstersKilled;
        const std::int64_t expBefore = Player::PlayerCurrentExp;
        app.Advance(3600.0 / kTimeScale, kFrame);
        state.counters["kills_1h"] = Player::MonstersKilled - before;
        state.counters["exp_1h"] = static_cast<double>(Player::PlayerCurrentExp - expBefore);
        state.counters["attack"] = GetPlayerStats::GetPlayerAttack();
        state.counters["defense"] = GetPlayerStats::GetPlayerDefense();
        state.counters["speed"] = GetPlayerStats::GetPlayerSpeed();
        state.counters["health"] = GetPlayerStats::GetPlayerMaxHealth();
    }
}
BENCHMARK(BM_LandsWithFame)
    ->Args({1, 0})
    ->Args({1, 20})
    ->Args({1, 50})
    ->Args({2, 0})
    ->Args({2, 50})
    ->Args({2, 100})
    ->Args({3, 0})
    ->Args({3, 50})
    ->Args({3, 100})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
