// The loot that a completed ad drops its items through (the doubled welcome-back reward and the
// item treasure); DropManager implements it.
#pragma once

#include "state/records.h"

class AdItemDrops {
  public:
    virtual void GetItem() = 0;
    virtual void GetItemFromChest(Item::Rarity rarity) = 0;

  protected:
    AdItemDrops() = default;
    AdItemDrops(const AdItemDrops&) = default;
    AdItemDrops& operator=(const AdItemDrops&) = default;
    ~AdItemDrops() = default;
};
