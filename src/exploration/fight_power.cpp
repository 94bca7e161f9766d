// Fight power: the hero's and a level's enemies', from the statistics and the level data.
#include "exploration/fight_power.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exploration/location_data.h"
#include "progression/get_player_stats.h"

namespace FightPower {
namespace {

std::int64_t Rounded(double value) {
    // Saved statistics may be anything: a power beyond the long's range shows as its end.
    if (!(value > 0)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::llround(value));
}

}  // namespace

std::int64_t Hero() {
    const double attack = GetPlayerStats::GetPlayerAttack();
    // A blow is drawn from 1 to attack - 1, so an attack of 2 or less always strikes 1.
    const double blow = attack <= 2 ? 1.0 : attack / 2.0;
    const double defence = std::max(0, GetPlayerStats::GetPlayerDefense());
    const double health = std::max(0, GetPlayerStats::GetPlayerMaxHealth());
    return Rounded(blow * (health + defence));
}

std::int64_t Enemies(const ExplorerLevelData& level) {
    // Enemy health is drawn from half the bound to the bound less 1, its blow from the lowest to
    // the highest less 1. The enemy strikes about as often as the hero needs blows to fell it.
    const double health = 0.75 * std::max(1, level.EnemyMaxHealth);
    const int low = std::max(0, level.EnemyMinDMG);
    const int high = std::max(low, level.EnemyMaxDMG);
    const double blow = high <= low ? low : (low + high - 1) / 2.0;
    return Rounded(1.5 * health * blow);
}

}  // namespace FightPower
