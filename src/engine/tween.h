// Tweens: a value driven from 0 to 1 over a duration, in game or real time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class GameTime;
using TweenId = std::uint64_t;

class Tweens {
  public:
    // Calls `apply(t)` every frame with t rising from 0 to 1 over `duration` seconds, then
    // `onComplete`. `owner` lets a component cancel its tweens.
    TweenId Add(const void* owner, double duration, bool realtime, std::function<void(float)> apply,
                std::function<void()> onComplete = {});
    void Cancel(TweenId id);
    void CancelAll(const void* owner);
    bool Active(TweenId id) const;
    std::size_t Count() const { return items_.size(); }
    // Applies every tween; returns true when one ended.
    bool Update(const GameTime& time);
    // Frames passed over while nothing draws. How many frames of these deltas can pass before the
    // one in which a tween ends (at most `limit`), and passing them: their time goes to every
    // tween, one frame at a time as Update adds it, and nothing is applied.
    long long FramesBeforeAnEnd(double gameDelta, double realDelta, long long limit) const;
    void PassFrames(long long frames, double gameDelta, double realDelta);

  private:
    struct Item {
        TweenId id;
        const void* owner;
        double duration, elapsed;
        bool realtime;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        bool cancelled = false;
    };
    std::vector<Item> items_;
    TweenId next_ = 1;
};

}  // namespace engine
