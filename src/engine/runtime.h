// The engine: frame loop, clocks, routines, scene root and the process-wide services.
//
// Frame order: input (by the front end) -> Start of new components -> Update -> routines whose
// wait is over, in the order they were started -> fixed ticks (accumulator, fixed rate) ->
// end-of-frame waits -> destruction of destroyed nodes -> draw (by the front end).
//
// Application events (focus, pause, quit) sent before the first frame are held and delivered in
// that frame right after the Starts, so a launch's events reach components that have started.
#pragma once

#include <functional>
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
    // Headless driver: runs frames of `step` real seconds until `seconds` have passed.
    void Advance(double seconds, double step = kDefaultFrameStep);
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
    void Register(Component* c);
    void Unregister(Component* c);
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
    std::vector<Component*> pendingStart_;
    std::vector<Node*> pendingDestroy_;
    double fixedStep_ = kDefaultFixedStep;
    double fixedAccumulator_ = 0;
    bool compactComponents_ = false;
    bool launched_ = false;  // the first frame's Starts have run
    std::vector<std::function<void(Component&)>> heldEvents_;
};

}  // namespace engine
