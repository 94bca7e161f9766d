// The save record: every saved field of the game state, with the defaults of a fresh record.
#pragma once

#include "state/player_fields.h"

class PlayerSave {
  public:
    PlayerSave() = default;

    // The members are the saved fields of state/player_fields.h, in its order.
#define WAYFARER_DECLARE_SAVE_MEMBER(type, name, ...) type name = SaveFieldDefault<type>(__VA_ARGS__);
    WAYFARER_SAVED_FIELDS(WAYFARER_DECLARE_SAVE_MEMBER)
#undef WAYFARER_DECLARE_SAVE_MEMBER
};
