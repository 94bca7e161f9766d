// The engine: frame loop, clocks, routines, scene root and the process-wide services.
//
// Frame order: input (by the front end) -> Start of new components -> Update -> routines whose
// wait is over, in the order they were started -> fixed ticks (accumulator, fixed rate) ->
// end-of-frame waits -> destruction of destroyed nodes -> draw (by the front end).
//
// Application events (focus, pause, quit) sent before the first frame are held and delivered in
// that frame right after the Starts, so a launch's events reach components that have started.
//
// Quiet frames. Update and FixedUpdate only bring things in line with the state, so a frame in
// which no Start, event, routine, tween end or destruction is due, and after which
// both passes have already seen every change, would change nothing but the clocks. Advance and
// SkipQuietFrames pass over such frames: the clocks and the fixed-tick accumulator move exactly as
// running them would (same frame grid, same sums), so every wake comes in the same frame and order.
// A driver that acts on the scene between frames (a click, a script) calls MarkChanged.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/game_time.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/tween.h"

namespace engine {

class Runtime {
  public:
    // Fixed tick of 50 Hz, the usual physics rate of mobile engines.
    static constexpr double kDefaultFixedStep = 0.02;
    // At most this many fixed ticks per frame; a longer frame drops the rest.
    static constexpr int kMaxFixedTicksPerFrame = 50;
    // Headless frame step: 60 frames per second.
    static constexpr double kDefaultFrameStep = 1.0 / 60.0;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running engine. There is one at a time.
    static Runtime& Current();
    static bool HasCurrent();

    GameTime& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    Node& root() { return *root_; }

    // One frame of `realDelta` seconds.
    void Frame(double realDelta);
    // Headless driver: runs frames of `step` real seconds until `seconds` have passed, passing over
    // quiet frames unless fast forward is off.
    void Advance(double seconds, double step = kDefaultFrameStep);
    bool fastForward() const { return fastForward_; }
    void setFastForward(bool on) { fastForward_ = on; }
    // Passes over up to `maxFrames` quiet frames of `step` seconds, stopping before the first frame
    // in which something is due or whose game time reaches `stopAt` (a driver's next action).
    // Returns how many frames it passed over.
    long long SkipQuietFrames(double step, long long maxFrames,
                              double stopAt = std::numeric_limits<double>::infinity());
    // Real seconds from now until the next frame in which something is due (0: the next frame),
    // at the current time scale; infinity when nothing is waiting.
    double QuietFor() const;
    // Something outside the frame loop acted on the scene or the state.
    void MarkChanged() { ++activity_; }
    // True when the last frame was quiet: nothing in it could have changed what is shown.
    bool lastFrameQuiet() const { return lastFrameQuiet_; }
    // Frames run (not passed over) since the start.
    std::uint64_t framesRun() const { return framesRun_; }
    // Whether frames are drawn. A run that nothing draws leaves out display-only work (countdown
    // labels, the in-between values of tweens).
    bool drawing() const { return drawing_; }
    void setDrawing(bool on) { drawing_ = on; }
    double fixedStep() const { return fixedStep_; }
    void setFixedStep(double step) { fixedStep_ = step; }

    // Application events from the window (or a script).
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    void SendQuit();

    // The first active, enabled component of type T, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (c && c->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && c->isActiveAndEnabled())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // The run's one object of type T (the game's hook registry, say): made on first use and
    // destroyed with the runtime, after the scene, so a new run never meets an old run's entries.
    template <class T>
    T& PerRun() {
        auto& slot = perRun_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Called by the front end after each frame to draw it; empty when headless.
    std::function<void()> onDraw;

  private:
    friend class Node;
    friend class Component;
    void Register(Component* c, bool update, bool fixedUpdate, bool lateUpdate);
    void Unregister(Component* c);
    // Counts the routine resumes since the last call as activity.
    void NoteResumes();
    static bool anyActive(const std::vector<Component*>& list);
    // Adds a frame's game time to `accumulator` and takes out the fixed ticks that are due;
    // returns how many run (beyond kMaxFixedTicksPerFrame the rest are dropped).
    int TicksIn(double& accumulator, double gameDelta) const;
    // True when the next frame could be passed over (see above), wakes and ticks aside.
    bool Quiet() const;
    void RequestStart(Component* c);
    void QueueDestroy(Node* n);
    void RunStarts();
    void DestroyQueued();
    void ForEachActive(const std::function<void(Component&)>& fn);
    // Delivers an application event now, or holds it until the first Starts have run.
    void Deliver(std::function<void(Component&)> event);

    // Before the scene: what its components call while they are destroyed is still there.
    std::unordered_map<std::type_index, std::shared_ptr<void>> perRun_;
    GameTime time_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::unique_ptr<Node> root_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    std::vector<Component*> updaters_;    // the components with an Update, in creation order
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Node*> pendingDestroy_;
    double fixedStep_ = kDefaultFixedStep;
    double fixedAccumulator_ = 0;
    bool compactComponents_ = false;
    std::size_t removedComponents_ = 0;  // gaps in components_ since the last compaction
    bool launched_ = false;              // the first frame's Starts have run
    std::vector<std::function<void(Component&)>> heldEvents_;
    bool fastForward_ = true;
    bool drawing_ = true;
    bool lastFrameQuiet_ = false;
    std::uint64_t framesRun_ = 0;
    // Counts whatever may change the state; the passes note the count they saw.
    std::uint64_t activity_ = 1;
    std::uint64_t updateSeen_ = 0, fixedSeen_ = 0;
    std::uint64_t resumesNoted_ = 0;
};

}  // namespace engine
