// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Loading() {
//       co_await engine::wait_seconds(2);   // game time
//       co_await engine::wait_realtime(0.1f);
//       co_await engine::next_frame();
//       co_await engine::end_of_frame();
//   }
//   StartCoroutine(Loading());              // runs at once up to the first wait
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct RoutinePromise;

// The return type of every routine. Owns the coroutine until a scheduler takes it.
class Routine {
  public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_;
};

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;            // game or real seconds, by `wait`
    std::uint64_t wakeFrame = 0;  // for NextFrame
    std::function<bool()> until;  // for Until
    std::exception_ptr error;

    Routine get_return_object() { return Routine{Routine::Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// What a routine waits for; the scheduler fills the wake point when the routine suspends.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; stands still while paused).
inline WaitAwaiter wait_seconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
// Waits `seconds` of real time.
inline WaitAwaiter wait_realtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
// Resumes in the next frame.
inline WaitAwaiter next_frame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes after the fixed ticks of this frame, before drawing.
inline WaitAwaiter end_of_frame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Resumes in the first frame in which `condition` holds (checked once per frame).
inline WaitAwaiter wait_until(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

}  // namespace engine
