// Game time (scaled, stops while paused) and real time (never scaled) of the frame loop.
#pragma once

#include <cstdint>

namespace engine {

class GameTime {
  public:
    // Advances both clocks by one frame of `realDelta` seconds.
    void Advance(double realDelta);
    // `frames` frames of `realDelta`, one Advance after another.
    void PassFrames(long long frames, double realDelta) {
        for (long long i = 0; i < frames; ++i) Advance(realDelta);
    }
    // Game seconds that a frame of `realDelta` adds, as Advance computes them.
    double DeltaFor(double realDelta) const {
        return paused_ || realDelta < 0 ? 0.0 : realDelta * static_cast<double>(scale_);
    }

    double time() const { return time_; }          // game seconds since start
    double realtime() const { return realtime_; }  // real seconds since start
    double deltaTime() const { return delta_; }    // game seconds of the last frame
    double unscaledDeltaTime() const { return unscaledDelta_; }
    std::uint64_t frameCount() const { return frame_; }

    float timeScale() const { return scale_; }
    void setTimeScale(float scale) { scale_ = scale < 0.f ? 0.f : scale; }
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

  private:
    double time_ = 0, realtime_ = 0, delta_ = 0, unscaledDelta_ = 0;
    std::uint64_t frame_ = 0;
    float scale_ = 1.f;
    bool paused_ = false;
};

}  // namespace engine
