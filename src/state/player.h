// The game state: process-wide static fields that every component reads and writes directly.
#pragma once

#include "state/player_fields.h"

class Player {
  public:
    Player() = default;  // the save component makes one and never uses it

    // Puts every field back to its start value, exactly what the static initialisers below set.
    static void ResetToStart();

    // The fields are listed, with their types and start values, in state/player_fields.h.
#define WAYFARER_DECLARE_PLAYER_FIELD(type, name, ...) \
    static inline type name = FieldStart<type>(__VA_ARGS__);
    WAYFARER_UNSAVED_FIELDS(WAYFARER_DECLARE_PLAYER_FIELD)
    WAYFARER_SAVED_FIELDS(WAYFARER_DECLARE_PLAYER_FIELD)
#undef WAYFARER_DECLARE_PLAYER_FIELD
};
