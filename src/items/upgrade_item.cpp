// The silver cost of upgrading an item once.
#include "items/upgrade_item.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "state/wallet.h"

int UpgradeItem::SetUpgradeCost(const InventoryItem& data) {
    const std::int64_t sum =
        std::int64_t{data.DamageBonus} + data.ArmorBonus + data.SpeedBonus + data.LifeBonus;
    // A cost past the int range would wrap negative and pay the player for upgrading; the
    // product of two saved values may even pass the long range, so it stops at the int's ends.
    std::int64_t cost = 0;
    if (__builtin_mul_overflow(sum, (std::int64_t{data.itemLevel} + 1) * 50, &cost))
        return (sum < 0) != (data.itemLevel < -1) ? 10 : std::numeric_limits<int>::max();
    // Bonuses below zero (only a tampered save has them) must not make an upgrade pay the player.
    return std::max(10, Wallet::Clamp(Wallet::AddLong(cost, 10)));
}
