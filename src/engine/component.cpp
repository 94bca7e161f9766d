// Component lifecycle helpers and owned routines.
#include "engine/component.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/runtime.h"

namespace engine {

Component::~Component() {
    // Weak references must read null before the cleanup below, so that nothing it triggers can
    // reach this half-destroyed component.
    lifetime_.reset();
    // A component may outlive the runtime, and then there is nothing to deregister from.
    if (Runtime::HasCurrent()) {
        auto& rt = Runtime::Current();
        rt.scheduler().StopAll(this);
        rt.tweens().CancelAll(this);
        rt.Unregister(this);
    }
}

std::weak_ptr<const void> Component::lifetime() const {
    if (!lifetime_) lifetime_ = std::make_shared<char>(0);
    return lifetime_;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Under an inactive node only the flag changes; no lifecycle message is sent from here.
    if (!node_ || !node_->activeInHierarchy()) return;
    if (enabled) {
        if (!enabledCalled_) {
            // Set before the call, so that an OnEnable which disables the component again still
            // gets its matching OnDisable.
            enabledCalled_ = true;
            OnEnable();
        }
        if (!started_ && Runtime::HasCurrent()) Runtime::Current().RequestStart(this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
        // The enabled flag is already false, so OnDisable cannot start new routines and this stops
        // the ones left.
        StopAllCoroutines();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("a routine was not started because its component is inactive: " +
                     (node_ ? node_->Path() : std::string("?")));
        // Callers get 0 as the id when no routine was started.
        return 0;
    }
    return Runtime::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    Runtime::Current().scheduler().Stop(id);
}

void Component::StopAllCoroutines() {
    if (Runtime::HasCurrent()) Runtime::Current().scheduler().StopAll(this);
}

std::size_t Component::RunningCoroutines() const {
    return Runtime::Current().scheduler().CountOwnedBy(this);
}

}  // namespace engine
