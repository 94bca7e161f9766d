// Runs routines: in the order they were started, each when its wait is over.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/routine.h"

namespace engine {

class GameTime;
using RoutineId = std::uint64_t;

class Scheduler {
  public:
    explicit Scheduler(const GameTime& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Takes the routine and runs it at once up to its first wait. `owner` is any object
    // whose lifetime bounds the routine (a component).
    RoutineId Start(const void* owner, Routine routine);
    // Ends the routine at its current wait (or at its next one when it is running now).
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t CountOwnedBy(const void* owner) const;
    std::size_t Count() const;

    // Resumes the routines whose game-time, real-time, next-frame or until wait is over.
    void ResumeDue();
    // Resumes the routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    // How many times routines have been resumed so far (each start counts too).
    std::uint64_t resumes() const { return resumes_; }
    // When the next waiting routine is due: game and real seconds, or every frame while one waits
    // for the next frame, the end of a frame or a condition.
    struct NextWake {
        bool everyFrame = false;
        double game = std::numeric_limits<double>::infinity();
        double real = std::numeric_limits<double>::infinity();
    };
    NextWake Next() const;

    // Fills the wake point of a routine that has just suspended.
    void Arm(RoutinePromise& promise, const WaitAwaiter& awaiter) const;

    // The scheduler that awaiters arm against (the running engine's).
    static Scheduler* Current();
    static void SetCurrent(Scheduler* scheduler);

  private:
    struct Entry {
        RoutineId id;
        const void* owner;
        Routine::Handle handle;
        bool cancelled = false;
        bool running = false;
    };

    void Resume(Entry& entry);
    void Compact();
    bool Due(const Entry& entry) const;

    const GameTime& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // nesting of resumes; compaction waits until the outermost returns
    std::uint64_t resumes_ = 0;
};

}  // namespace engine
