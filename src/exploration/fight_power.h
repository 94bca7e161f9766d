// One number for how strong the hero is and one for what a level's enemies ask of it, comparable
// with each other: at equal values about half the fights are won; at the enemies' power (which
// carries a margin of half again) nearly all.
#pragma once

#include <cstdint>

struct ExplorerLevelData;

namespace FightPower {

// The hero's mean blow times what it can take: (attack / 2, at least 1) x (health + defence).
std::int64_t Hero();
// 3/2 x the enemy's mean health x its mean blow.
std::int64_t Enemies(const ExplorerLevelData& level);

}  // namespace FightPower
