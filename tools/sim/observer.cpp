// Per-frame watching of fights, rests, lands, currencies and milestones.
#include "sim/observer.h"

#include <algorithm>

#include "engine/runtime.h"
#include "exploration/explore_manager.h"
#include "exploration/location_data.h"
#include "progression/get_player_stats.h"
#include "state/player.h"

namespace sim {
namespace {

// The shortest step the formulas allow, in seconds.
constexpr float kStepFloor = 0.3f;
// Hero levels whose first time is kept.
constexpr int kTrackedHeroLevels = 100;

// Gives 0 alike for no database, no record and an empty record, so callers can compare levels
// without testing for null.
int SkillLevel(const char* key) {
    const auto& db = Player::ExplorerSkillDatabase;
    const auto* record = db ? db->find(key) : nullptr;
    return record && *record ? (*record)->level : 0;
}

int AllSkillLevels() {
    int sum = 0;
    if (Player::ExplorerSkillDatabase)
        for (const auto& [key, record] : *Player::ExplorerSkillDatabase)
            if (record) sum += record->level;
    return sum;
}

int BagCount() {
    return Player::Inventory ? static_cast<int>(Player::Inventory->size()) : 0;
}

std::int64_t Crystal(const char* name) {
    const auto& data = Player::CrystalsData;
    const auto* record = data ? data->find(name) : nullptr;
    return record && *record ? (*record)->collected : 0;
}

// Every currency of the game that the run can change, by the name the reports use.
std::vector<std::pair<std::string, std::int64_t>> Currencies() {
    // The order matters: Begin and WatchCurrencies each call this and pair the entries by
    // position, not by name.
    return {{"silver", Player::PlayerSilver},
            {"gold", Player::PlayerGold},
            {"experience", Player::PlayerCurrentExp},
            {"hero_level_experience", Player::PlayerCurrentLevelExp},
            {"wisdom", Player::PlayerCurrentWisdom},
            {"dust", Player::Dust},
            {"Frylite", Crystal("Frylite")},
            {"Inum", Crystal("Inum")},
            {"Uldar", Crystal("Uldar")},
            {"Errote", Crystal("Errote")}};
}

}  // namespace

// Takes the starting values that AfterFrame measures against, so it has to run before the first
// frame is watched.
void Observer::Begin(engine::Runtime& runtime) {
    explore_ = runtime.FindObjectOfType<ExploreManager>();
    lands_.clear();
    if (explore_ && explore_->locationDatabase) {
        int index = 0;
        // `index` is the land's place in the game's own list; later lookups go by name.
        for (const auto& location : explore_->locationDatabase->Missions)
            lands_.push_back(LandStats{.name = location.LocationName, .index = index++});
    }
    currencies_.clear();
    for (const auto& [name, value] : Currencies())
        currencies_.push_back(CurrencyWatch{.name = name, .start = value, .min = value, .max = value});
    // One slot more than the highest tracked level lets a level be its own index, up to 100. -1
    // marks a level not reached.
    heroLevelAt_.assign(kTrackedHeroLevels + 1, -1);
    startHeroLevel_ = Player::PlayerLevel;
    lastMonsters_ = Player::MonstersKilled;
    lastBag_ = BagCount();
    lastPathfinding_ = SkillLevel("Skill_2_Base");
    startSkillLevels_ = AllSkillLevels();
    lastTime_ = 0;
}

LandStats* Observer::LandOf(const std::string& name) {
    for (auto& land : lands_)
        if (land.name == name) return &land;
    return nullptr;
}

// Null when there is no explorer, no current location, or a location whose name was not in the
// list at Begin.
const LandStats* Observer::currentLand() const {
    if (!explore_ || !explore_->CurrentLocation()) return nullptr;
    for (const auto& land : lands_)
        if (land.name == explore_->CurrentLocation()->LocationName) return &land;
    return nullptr;
}

// Works by differences from the previous frame, so it must see each frame once and in order. The
// land current at the end of the frame gets all of the frame's time, wins and defeats.
void Observer::AfterFrame(double gameTime) {
    const double dt = gameTime - lastTime_;
    lastTime_ = gameTime;
    LandStats* land =
        explore_ && explore_->CurrentLocation() ? LandOf(explore_->CurrentLocation()->LocationName) : nullptr;
    if (land) {
        if (land->arrival < 0) land->arrival = gameTime;
        land->seconds += dt;
        if (Player::locationData)
            if (const auto* r = Player::locationData->find(land->name); r && *r)
                land->deepestLevel = std::max(land->deepestLevel, (*r)->currentLocation);
    }

    // A won fight counts a kill; a lost one ends the fight mode with the hero at no health.
    const int monsters = Player::MonstersKilled;
    // Widened before subtracting, then held at zero: a counter that falls from 120 to 0 adds no
    // wins instead of taking 120 away, and counting goes on from 0.
    const std::int64_t won = std::max<std::int64_t>(0, std::int64_t{monsters} - lastMonsters_);
    lastMonsters_ = monsters;
    kills_ += won;
    if (land) land->kills += won;
    if (won > 0) streak_ = 0;
    const bool fighting = explore_ && explore_->isFightMode();
    // Counts a fight on the frame the mode turns on, so a long fight counts once.
    if (fighting && !wasFighting_) {
        ++fights_;
        if (land) ++land->fights;
    }
    // Health tells a defeat from another end of the fight: leaving it with health above zero adds
    // no death.
    if (!fighting && wasFighting_ && Player::CurrentHealth <= 0) {
        ++deaths_;
        if (land) ++land->deaths;
        // Defeats with no win between them: three losses, a win, then one loss leave the longest
        // at 3 and the current streak at 1.
        longestStreak_ = std::max(longestStreak_, ++streak_);
    }
    // Must come after both tests above, which compare this frame's mode with the last one.
    wasFighting_ = fighting;
    if (explore_ && explore_->isRest()) restSeconds_ += dt;

    const int bag = BagCount();
    // Only rises count: a bag going 10, 13, 8, 9 adds 3, nothing, then 1. An item that arrives in
    // the same frame as another leaves goes unseen.
    if (bag > lastBag_) itemsFound_ += bag - lastBag_;
    lastBag_ = bag;

    if (firstSkill_ < 0 && AllSkillLevels() > startSkillLevels_) firstSkill_ = gameTime;
    if (autoExplore_ < 0 && explore_ && explore_->CurrentCycle() > 0) autoExplore_ = gameTime;
    const int pathfinding = SkillLevel("Skill_2_Base");
    // `stepAtFloor_` still holds the previous frame's answer here. That way the level that first
    // brings the step down to the floor is not counted, only those gained once it was there.
    // Updating the flag before this test would count that one too.
    if (pathfinding > lastPathfinding_ && stepAtFloor_) pathfindingAtFloor_ += pathfinding - lastPathfinding_;
    lastPathfinding_ = pathfinding;
    stepAtFloor_ = explore_ && GetPlayerStats::GetPlayerExplorerStepSpeed(explore_->StepTime()) <= kStepFloor;

    const int hero = std::clamp(Player::PlayerLevel, 0, kTrackedHeroLevels);
    // Walks down from the current level to the first one already stamped, so a jump over several
    // levels leaves no gap: from a start at 1, going straight to 4 stamps 4, 3 and 2 with the same
    // time. The starting level and those below it stay at -1.
    for (int l = hero; l > startHeroLevel_ && heroLevelAt_[static_cast<std::size_t>(l)] < 0; --l)
        heroLevelAt_[static_cast<std::size_t>(l)] = gameTime;
    WatchCurrencies(gameTime);
}

void Observer::WatchCurrencies(double gameTime) {
    const auto now = Currencies();
    for (std::size_t i = 0; i < now.size() && i < currencies_.size(); ++i) {
        CurrencyWatch& w = currencies_[i];
        const std::int64_t v = now[i].second;
        w.min = std::min(w.min, v);
        w.max = std::max(w.max, v);
        // Keeps the first dip only; later ones can still lower `min`.
        if (v < 0 && w.firstNegative < 0) w.firstNegative = gameTime;
    }
}

// -1 stands both for a level not reached and for one outside the tracked range.
double Observer::heroLevelAt(int level) const {
    if (level < 0 || level >= static_cast<int>(heroLevelAt_.size())) return -1;
    return heroLevelAt_[static_cast<std::size_t>(level)];
}

// Kills, deaths, fights, items found and rest time are running totals, not amounts per hour; the
// rest is the state at the moment of the call. Changes nothing in the observer.
HourRow Observer::Row(double gameTime) const {
    HourRow row;
    row.hours = gameTime / 3600.0;
    row.heroLevel = Player::PlayerLevel;
    // Without a current land, the land fields keep the defaults of HourRow.
    if (const LandStats* land = currentLand()) {
        row.land = land->name;
        row.landIndex = land->index;
        if (Player::locationData)
            if (const auto* r = Player::locationData->find(land->name); r && *r)
                row.level = (*r)->currentLocation;
    }
    row.kills = kills_;
    row.deaths = deaths_;
    row.fights = fights_;
    row.itemsFound = itemsFound_;
    row.itemsInBag = BagCount();
    row.silver = Player::PlayerSilver;
    row.gold = Player::PlayerGold;
    row.experience = Player::PlayerCurrentExp;
    row.damage = GetPlayerStats::GetPlayerAttack();
    row.defence = GetPlayerStats::GetPlayerDefense();
    row.health = Player::CurrentHealth;
    row.maxHealth = GetPlayerStats::GetPlayerMaxHealth();
    row.restSeconds = restSeconds_;
    return row;
}

}  // namespace sim
