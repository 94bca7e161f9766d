// Frame clocks.
#include "engine/game_time.h"

namespace engine {

// Adds each frame to real time as given and to game time scaled, or not at all while paused; a
// negative delta counts as zero.
void GameTime::Advance(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDelta_ = realDelta;
    realtime_ += realDelta;
    delta_ = paused_ ? 0.0 : realDelta * static_cast<double>(scale_);
    time_ += delta_;
    ++frame_;
}

}  // namespace engine
