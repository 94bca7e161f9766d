// Base of every game component and widget: lifecycle messages and owned routines.
#pragma once

#include <memory>
#include <string>

#include "engine/routine.h"
#include "engine/scheduler.h"

namespace engine {

class Node;
class Runtime;

class Component {
  public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    // True when the node and all its parents are active and the component is enabled.
    bool isActiveAndEnabled() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // Starting one on an inactive component does nothing (logged), as the routine could never run.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    std::size_t RunningCoroutines() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The application is closing (window closed, stop signal, end of a headless run).
    virtual void OnApplicationQuit() {}

    // A short kind name for scene dumps ("Label", "Button", or the component's class).
    virtual std::string kindName() const { return "Component"; }

    // Expires when the component is destroyed; Weak reads it.
    std::weak_ptr<const void> lifetime() const;

  protected:
    Component() = default;

  private:
    friend class Node;
    friend class Runtime;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;                    // OnEnable delivered without a matching OnDisable
    mutable std::shared_ptr<const void> lifetime_;  // made when first asked for
};

// A component that someone keeps without owning it (the screen that asked for an ad, say): reads
// null once the component is destroyed, so a late call finds nothing instead of freed memory.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target) : target_(target) {
        if (target) life_ = target->lifetime();
    }
    T* get() const { return life_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
