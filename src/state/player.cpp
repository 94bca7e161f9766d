// Start values of the game state.
#include "state/player.h"

void Player::ResetToStart() {
#define WAYFARER_RESET_PLAYER_FIELD(type, name, ...) name = FieldStart<type>(__VA_ARGS__);
    WAYFARER_UNSAVED_FIELDS(WAYFARER_RESET_PLAYER_FIELD)
    WAYFARER_SAVED_FIELDS(WAYFARER_RESET_PLAYER_FIELD)
#undef WAYFARER_RESET_PLAYER_FIELD
}
