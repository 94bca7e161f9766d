// What a run is measured by: watched after every frame from the game state, never changing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ExploreManager;
namespace engine {
class Runtime;
}

namespace sim {

// One land of the world map as the run met it.
struct LandStats {
    std::string name;
    int index = 0;            // place on the world map
    double arrival = -1;      // game seconds when the hero first explored it; -1: never
    double seconds = 0;       // game seconds spent exploring it
    std::int64_t kills = 0;   // fights won there
    std::int64_t deaths = 0;  // fights lost there
    std::int64_t fights = 0;  // fights begun there
    int deepestLevel = -1;    // highest level number explored there
    double killsPerHour() const { return seconds > 0 ? static_cast<double>(kills) * 3600.0 / seconds : 0; }
};

// A currency followed over the run: its lowest and highest value and when it first went negative.
struct CurrencyWatch {
    std::string name;
    std::int64_t start = 0;
    std::int64_t min = 0;
    std::int64_t max = 0;
    double firstNegative = -1;  // game seconds; -1: never
};

// One line of the hourly table.
struct HourRow {
    double hours = 0;
    int heroLevel = 0;
    std::string land;
    int landIndex = 0;
    int level = 0;  // level number in the land, as the progress row shows it
    std::int64_t kills = 0, deaths = 0, fights = 0;
    std::int64_t itemsFound = 0;
    int itemsInBag = 0;
    std::int64_t silver = 0, gold = 0, experience = 0;
    int damage = 0, defence = 0, health = 0, maxHealth = 0;
    double restSeconds = 0;  // over the whole run
};

class Observer {
  public:
    // Reads the start values; call once the scene is built, before the first frame.
    void Begin(engine::Runtime& runtime);
    // After every frame, with the game time the frame ended at.
    void AfterFrame(double gameTime);
    HourRow Row(double gameTime) const;

    const std::vector<LandStats>& lands() const { return lands_; }
    const std::vector<CurrencyWatch>& currencies() const { return currencies_; }
    // Game seconds when the first skill was bought and when the first automatic step ended; -1: never.
    double firstSkill() const { return firstSkill_; }
    double autoExplore() const { return autoExplore_; }
    // Game seconds when the hero first stood at `level`; -1: never (or already at the start).
    double heroLevelAt(int level) const;
    int longestDefeatStreak() const { return longestStreak_; }
    // Levels of "Skill_2_Base" bought while the exploration step was already at its shortest.
    int pathfindingAtFloor() const { return pathfindingAtFloor_; }
    std::int64_t kills() const { return kills_; }
    std::int64_t deaths() const { return deaths_; }
    const LandStats* currentLand() const;

    // What a player who looks now sees in the log since their last look.
    struct SinceLook {
        std::int64_t kills = 0, deaths = 0;
    };
    SinceLook sinceLook() const { return {kills_ - lookKills_, deaths_ - lookDeaths_}; }
    void Look() {
        lookKills_ = kills_;
        lookDeaths_ = deaths_;
    }

  private:
    void WatchCurrencies(double gameTime);
    LandStats* LandOf(const std::string& name);

    ExploreManager* explore_ = nullptr;
    std::vector<LandStats> lands_;
    std::vector<CurrencyWatch> currencies_;
    std::vector<double> heroLevelAt_;
    int startHeroLevel_ = 0;
    double lastTime_ = 0;
    bool wasFighting_ = false;
    int lastMonsters_ = 0;
    int lastBag_ = 0;
    int lastPathfinding_ = 0;
    bool stepAtFloor_ = false;
    std::int64_t kills_ = 0, deaths_ = 0, fights_ = 0, itemsFound_ = 0;
    std::int64_t lookKills_ = 0, lookDeaths_ = 0;
    int streak_ = 0, longestStreak_ = 0;
    int pathfindingAtFloor_ = 0;
    double restSeconds_ = 0;
    double firstSkill_ = -1, autoExplore_ = -1;
    int startSkillLevels_ = 0;
};

}  // namespace sim
