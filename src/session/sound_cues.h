// The game's sound effects of what happens in play (a blow taken, a victory, loot, a level-up),
// heard by watching Player from frame to frame, as the top bar does: the rules play nothing.
// Taps are the buttons' own and rewards the reward window's.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.h"

class SaveLoadData;

class SoundCues : public engine::Component {
  public:
    void Update() override;
    SaveLoadData* saveLoadData = nullptr;
    std::string kindName() const override { return "SoundCues"; }

  private:
    struct Seen {
        int32_t kills = 0, items = 0, level = 0, health = 0;
    };
    std::optional<Seen> seen_;
};
