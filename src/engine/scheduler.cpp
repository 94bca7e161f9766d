// Routine scheduling and the routine return type.
#include "engine/scheduler.h"

#include <algorithm>
#include <string>

#include "engine/game_time.h"
#include "engine/log.h"

namespace engine {
namespace {

// Keeps suspended routines and resumes each one when its wait is over. Start takes over a
// coroutine and runs it to its first wait, where WaitAwaiter calls back through the current
// scheduler so that Arm can store the wake point in the promise. ResumeDue and ResumeEndOfFrame
// later compare that wake point with the clocks and hand the routine to Resume. Stopping,
// finishing and failing only mark an entry; Compact destroys marked entries once no resume is in
// progress.
Scheduler* g_current = nullptr;

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // The source must let go of the frame, or both destructors would destroy it.
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    if (auto* s = Scheduler::Current()) {
        s->Arm(h.promise(), *this);
    } else {
        h.promise().wait = kind;
    }
}

Scheduler::Scheduler(const GameTime& time) : time_(time) {
    // The first scheduler becomes the current one; a later one takes over only through SetCurrent.
    if (!g_current) g_current = this;
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
    if (g_current == this) g_current = nullptr;
}

Scheduler* Scheduler::Current() {
    return g_current;
}
void Scheduler::SetCurrent(Scheduler* scheduler) {
    g_current = scheduler;
}

void Scheduler::Arm(RoutinePromise& p, const WaitAwaiter& a) const {
    p.wait = a.kind;
    switch (a.kind) {
        case WaitKind::GameSeconds:
            p.wakeAt = time_.time() + a.seconds;
            break;
        case WaitKind::RealSeconds:
            p.wakeAt = time_.realtime() + a.seconds;
            break;
        case WaitKind::NextFrame:
            // A routine that waits in frame 10 is due from frame 11, so it cannot run twice in one
            // frame.
            p.wakeFrame = time_.frameCount() + 1;
            break;
        case WaitKind::Until:
            p.until = a.until;
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            break;
    }
}

RoutineId Scheduler::Start(const void* owner, Routine routine) {
    auto handle = routine.Release();
    // Ids begin at 1, so 0 never names a routine.
    if (!handle) return 0;
    auto entry = std::make_unique<Entry>(Entry{nextId_++, owner, handle});
    Entry& ref = *entry;
    // Copied now because Resume may destroy the entry that ref points to.
    const RoutineId id = ref.id;
    entries_.push_back(std::move(entry));
    Resume(ref);  // may finish and remove the entry
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->cancelled = true;
    // Called from inside a routine, this leaves the entry marked, since a running frame cannot be
    // destroyed; the outermost resume removes it later.
    Compact();
}

void Scheduler::StopAll(const void* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->cancelled = true;
    Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
    // A stopped entry can stay in the list until compaction, so the flag is tested as well as the
    // id.
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->cancelled && e->handle; });
}

std::size_t Scheduler::CountOwnedBy(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& e) {
        return e->owner == owner && !e->cancelled && e->handle;
    }));
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return !e->cancelled && e->handle; }));
}

Scheduler::NextWake Scheduler::Next() const {
    NextWake next;
    for (const auto& e : entries_) {
        if (e->cancelled || !e->handle || e->running) continue;
        const auto& p = e->handle.promise();
        switch (p.wait) {
            case WaitKind::GameSeconds:
                next.game = std::min(next.game, p.wakeAt);
                break;
            case WaitKind::RealSeconds:
                next.real = std::min(next.real, p.wakeAt);
                break;
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
            case WaitKind::Until:
                next.everyFrame = true;
                // The remaining entries no longer matter, so game and real may be incomplete when
                // everyFrame is set.
                return next;
            case WaitKind::None:
                break;
        }
    }
    return next;
}

bool Scheduler::Due(const Entry& e) const {
    const auto& p = e.handle.promise();
    switch (p.wait) {
        case WaitKind::GameSeconds:
            return time_.time() >= p.wakeAt;
        case WaitKind::RealSeconds:
            return time_.realtime() >= p.wakeAt;
        case WaitKind::NextFrame:
            return time_.frameCount() >= p.wakeFrame;
        case WaitKind::Until:
            // A missing condition counts as met; otherwise the condition is called once per pass
            // until it returns true.
            return !p.until || p.until();
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            return false;
    }
    return false;
}

void Scheduler::Resume(Entry& e) {
    // Resuming a coroutine that is already executing is undefined behaviour, hence the running
    // test.
    if (e.cancelled || !e.handle || e.running) return;
    ++depth_;
    ++resumes_;
    e.running = true;
    // Clears the old wait so that nothing takes the running routine for a due one; its next wait
    // sets a new kind.
    e.handle.promise().wait = WaitKind::None;
    e.handle.resume();
    e.running = false;
    if (auto err = e.handle.promise().error) {
        e.handle.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Warning(std::string("routine ended by an error: ") + ex.what());
        } catch (...) {
            Log::Warning("routine ended by an unknown error");
        }
        // An error ends this routine alone; the pass goes on with the others.
        e.cancelled = true;
    }
    if (e.handle.done()) e.cancelled = true;
    --depth_;
    Compact();
}

void Scheduler::Compact() {
    // Outer calls still hold pointers to entries, so nothing may be freed before depth_ is back to
    // 0.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        if (!e->cancelled || e->running) return false;
        if (e->handle) e->handle.destroy();
        return true;
    });
}

void Scheduler::ResumeDue() {
    // Routines started during this pass already ran to their first wait; they wait for a later frame.
    std::vector<Entry*> snapshot;
    snapshot.reserve(entries_.size());
    // Entries are held by unique_ptr, so these pointers survive growth of the list when a routine
    // starts another.
    for (auto& e : entries_) snapshot.push_back(e.get());
    // Holds off compaction for the whole pass, keeping entries stopped along the way readable
    // through the snapshot.
    ++depth_;
    for (Entry* e : snapshot)
        if (!e->cancelled && e->handle && Due(*e)) Resume(*e);
    --depth_;
    Compact();
}

void Scheduler::ResumeEndOfFrame() {
    // Collected first, so a routine that waits for the end of the frame again is resumed once per
    // pass.
    std::vector<Entry*> snapshot;
    for (auto& e : entries_)
        if (!e->cancelled && e->handle && e->handle.promise().wait == WaitKind::EndOfFrame)
            snapshot.push_back(e.get());
    ++depth_;
    for (Entry* e : snapshot)
        if (!e->cancelled && e->handle.promise().wait == WaitKind::EndOfFrame) Resume(*e);
    --depth_;
    Compact();
}

}  // namespace engine
