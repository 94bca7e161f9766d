// The silver cost of upgrading an item once.
#include "items/upgrade_item.h"

#include <cstdint>
#include <limits>

int UpgradeItem::SetUpgradeCost(const InventoryItem& data) {
    const std::int64_t sum =
        std::int64_t{data.DamageBonus} + data.ArmorBonus + data.SpeedBonus + data.LifeBonus;
    const std::int64_t cost = sum * (std::int64_t{data.itemLevel} + 1) * 50 + 10;
    // A cost past the int range would wrap negative and pay the player for upgrading.
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(cost > kMax ? kMax : cost);
}
