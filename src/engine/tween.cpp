// Tween updates.
#include "engine/tween.h"

#include <algorithm>

#include "engine/game_time.h"

namespace engine {
namespace {

// Turns elapsed time into a 0 to 1 progress and feeds it to each tween's callback until the tween
// ends. Update adds the frame's delta on the tween's own clock, applies the value, erases what
// ended or was cancelled, and then runs the completions. Skipped frames go through
// FramesBeforeAnEnd first and PassFrames after it, which add time in the same steps as Update. A
// duration of zero or less counts as complete at once.
float progress(double elapsed, double duration) {
    return duration <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed / duration));
}

}  // namespace

TweenId Tweens::Add(const void* owner, double duration, bool realtime, std::function<void(float)> apply,
                    std::function<void()> onComplete) {
    TweenId id = next_++;
    items_.push_back(Item{id, owner, duration, 0.0, realtime, std::move(apply), std::move(onComplete)});
    // Applies the starting value now, without waiting for the next Update.
    if (items_.back().apply) items_.back().apply(0.f);
    return id;
}

void Tweens::Cancel(TweenId id) {
    // Only marks the tween; the next Update erases it, and its onComplete is not called.
    for (auto& i : items_)
        if (i.id == id) i.cancelled = true;
}

void Tweens::CancelAll(const void* owner) {
    for (auto& i : items_)
        if (i.owner == owner) i.cancelled = true;
}

bool Tweens::Active(TweenId id) const {
    return std::any_of(items_.begin(), items_.end(),
                       [id](const Item& i) { return i.id == id && !i.cancelled; });
}

bool Tweens::Update(const GameTime& time) {
    // Index loop: a completion may add new tweens.
    const std::size_t n = items_.size();
    std::vector<std::function<void()>> completions;
    bool ended = false;
    for (std::size_t k = 0; k < n; ++k) {
        Item& i = items_[k];
        if (i.cancelled) continue;
        i.elapsed += i.realtime ? time.unscaledDeltaTime() : time.deltaTime();
        const float t = progress(i.elapsed, i.duration);
        if (i.apply) i.apply(t);
        if (t >= 1.f) {
            ended = true;
            i.cancelled = true;
            // Moved out because the item is erased before the completions run, which leaves them
            // free to add or cancel tweens.
            if (i.onComplete) completions.push_back(std::move(i.onComplete));
        }
    }
    std::erase_if(items_, [](const Item& i) { return i.cancelled; });
    for (auto& c : completions) c();
    return ended;
}

long long Tweens::FramesBeforeAnEnd(double gameDelta, double realDelta, long long limit) const {
    for (const Item& i : items_) {
        if (i.cancelled) continue;
        const double d = i.realtime ? realDelta : gameDelta;
        double elapsed = i.elapsed;
        long long n = 0;
        // With duration 1, elapsed 0 and d 0.25, three frames pass and the fourth would end the
        // tween, so n is 3. Adding step by step keeps the rounding equal to Update's.
        while (n < limit && progress(elapsed + d, i.duration) < 1.f) {
            elapsed += d;
            ++n;
        }
        // Later tweens can only lower the limit, so the earliest end wins.
        limit = n;
    }
    return limit;
}

void Tweens::PassFrames(long long frames, double gameDelta, double realDelta) {
    for (Item& i : items_) {
        if (i.cancelled) continue;
        const double d = i.realtime ? realDelta : gameDelta;
        for (long long k = 0; k < frames; ++k) i.elapsed += d;
    }
}

}  // namespace engine
