// Ways of playing: when a simulated player looks at the game and what they do then, all through
// presses on the scene and what the screen and the state show.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "sim/hand.h"

class ExploreManager;
namespace engine {
class Runtime;
}

namespace sim {

class Observer;

// What a player does when they look.
enum class Persona {
    // Buys the skills it can afford (cheapest first), equips what the bag marks as best, sells
    // when the bag is full, takes missions, goes on when the next level is open and travels on
    // once the land's designed levels are done.
    Idle,
    // As Idle, but after a look that shows defeats (one fight in five or more lost) it goes back a
    // level, or a land from a land's first level, and tries again only after a hero level more.
    Careful,
    // As Idle, but always takes the next level and travels to the furthest open land at once;
    // when the log's defeat hint names a level or a land to go back to, it goes there and comes
    // forward again from a hero level more on, one level for each hero level.
    Eager,
    // As Idle, and spends everything else too: skill upgrades, special skills for gold and
    // upgrades of the equipped items for silver.
    Spender,
};

struct StrategyKind {
    std::string name;
    Persona persona = Persona::Idle;
    double checkInSeconds = 600;  // game seconds between looks
    std::string summary;
};

const std::vector<StrategyKind>& AllStrategies();
const StrategyKind* FindStrategy(std::string_view name);

class Strategy {
  public:
    Strategy(StrategyKind kind, engine::Runtime& runtime, Observer& observer);

    // After every frame. Until "Skill_2_Base" is bought the player taps the explore button (a
    // new game's first minute); then it looks once every check-in interval.
    void AfterFrame(double gameTime);

    const StrategyKind& kind() const { return kind_; }
    int checkIns() const { return checkIns_; }
    const Hand& hand() const { return hand_; }
    // Decisions worth reading afterwards (going back, travelling), with their game time.
    const std::vector<std::pair<double, std::string>>& events() const { return events_; }

  private:
    void Opening(double gameTime);
    void CheckIn();

    void CloseWindows();
    void DailyReward();
    void Missions();
    void Items();
    bool EquipBest();
    bool SellOneWorse();
    void BuySkills();
    void BuyUpgrades();
    void BuySpecialSkills();
    void UpgradeEquipment();
    void Progress(double gameTime);
    void Careful(double gameTime);
    void Eager(double gameTime);
    // Follows the defeat hint pinned above the log; false when none is shown.
    bool FollowHint(double gameTime);

    // Level progress as the progress row and the map show it.
    bool NextLit() const;
    int LandIndex() const;
    int LevelNumber() const;
    int DesignedLevels(int landIndex) const;
    // Opens the map and travels to the land; false (map closed again) when its card takes no press.
    bool Travel(int landIndex);
    bool TravelOpen(int landIndex);
    void Note(double gameTime, std::string what);

    StrategyKind kind_;
    engine::Runtime* runtime_;
    Observer* observer_;
    Hand hand_;
    ExploreManager* explore_ = nullptr;
    std::vector<std::string> landNames_;
    bool openingDone_ = false;
    double nextTap_ = 0;
    double nextCheckIn_ = 0;
    int checkIns_ = 0;
    // Careful: the hero level at which it left a level (land, level) or a land, retried above it.
    std::map<std::pair<int, int>, int> leftLevel_;
    std::map<int, int> leftLand_;
    // Eager: per land, the level the hint sent it back to, the level it left and the hero level
    // it was told at; each hero level more opens one level above.
    std::map<int, std::tuple<int, int, int>> hintLevel_;
    std::vector<std::pair<double, std::string>> events_;
    // The rest of a look: one screen a frame.
    std::deque<std::function<void(double)>> pending_;
};

}  // namespace sim
