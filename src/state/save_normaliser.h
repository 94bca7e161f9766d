// Puts a save record read from a file into a shape every reader of the game state can rely on.
#pragma once

#include "state/player_save.h"

class SaveNormaliser {
  public:
    // The most inventory places a loaded game keeps. Nothing in the game raises the capacity
    // above a new game's 100, so a larger number comes from an edited or damaged file; the
    // inventory panel builds one slot per place, and two billion of them end the start.
    static constexpr int32_t kMaxInventorySlots = 1000;

    // A save file may hold null for any record or collection, null elements inside them, and
    // negative currencies (an edited or damaged file, or a sum that wrapped). Null records and
    // collections become fresh empty ones, null elements are dropped (a missing dictionary entry is
    // one the loading sequence creates), and a negative currency becomes zero. Indices beyond the
    // content lists are left to their readers, which check them against the content. The inventory
    // capacity is cut to kMaxInventorySlots.
    static void NormaliseLoadedSave(PlayerSave& save);
};
