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
    void Update(const GameTime& time);
    // A frame passed over while nothing draws: its time goes to every tween, nothing is applied.
    // Returns false, changing nothing, when a tween would end in that frame (the frame must run).
    bool PassFrame(double gameDelta, double realDelta);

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
