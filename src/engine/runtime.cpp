// The frame loop.
#include "engine/runtime.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

Runtime* g_runtime = nullptr;

}  // namespace

Runtime::Runtime() : scheduler_(time_) {
    assert(!g_runtime && "one engine at a time");
    g_runtime = this;
    Scheduler::SetCurrent(&scheduler_);
    root_ = std::make_unique<Node>("Scene");
}

Runtime::~Runtime() {
    // The scene ends: routines first (they may reference components), then the nodes.
    root_.reset();
    Scheduler::SetCurrent(nullptr);
    g_runtime = nullptr;
}

Runtime& Runtime::Current() {
    assert(g_runtime);
    return *g_runtime;
}

bool Runtime::HasCurrent() {
    return g_runtime != nullptr;
}

void Runtime::Register(Component* c) {
    components_.push_back(c);
}

void Runtime::Unregister(Component* c) {
    for (auto& p : components_)
        if (p == c) p = nullptr;
    for (auto& p : pendingStart_)
        if (p == c) p = nullptr;
    compactComponents_ = true;
}

void Runtime::RequestStart(Component* c) {
    pendingStart_.push_back(c);
}

void Runtime::QueueDestroy(Node* n) {
    pendingDestroy_.push_back(n);
}

void Runtime::RunStarts() {
    // Components created by a Start get theirs in the same pass.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Runtime::ForEachActive(const std::function<void(Component&)>& fn) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
}

void Runtime::DestroyQueued() {
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // A node under another destroyed node goes with its ancestor.
        std::vector<Node*> tops;
        for (Node* n : batch) {
            bool underDestroyed = false;
            for (Node* p = n->parent(); p; p = p->parent())
                if (p->destroyed()) underDestroyed = true;
            if (!underDestroyed && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
        }
        for (Node* n : tops) n->DestroyNow();
        for (Node* n : tops) {
            if (Node* parent = n->parent()) {
                auto& sib = parent->children_;
                std::erase_if(sib, [n](const std::unique_ptr<Node>& p) { return p.get() == n; });
            }
        }
    }
    if (compactComponents_) {
        std::erase(components_, nullptr);
        std::erase(pendingStart_, nullptr);
        compactComponents_ = false;
    }
}

void Runtime::Frame(double realDelta) {
    time_.Advance(realDelta);
    RunStarts();
    if (!launched_) {
        launched_ = true;
        auto held = std::move(heldEvents_);
        heldEvents_.clear();
        for (auto& event : held) ForEachActive(event);
    }
    ForEachActive([](Component& c) { c.Update(); });
    scheduler_.ResumeDue();
    tweens_.Update(time_);
    RunStarts();
    fixedAccumulator_ += time_.deltaTime();
    int ticks = 0;
    // The tolerance keeps sums like ten frames of 0.1 s from losing a tick to rounding.
    while (fixedStep_ > 0 && fixedAccumulator_ + 1e-9 >= fixedStep_) {
        fixedAccumulator_ -= fixedStep_;
        if (++ticks > kMaxFixedTicksPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        ForEachActive([](Component& c) { c.FixedUpdate(); });
    }
    scheduler_.ResumeEndOfFrame();
    DestroyQueued();
    if (onDraw) onDraw();
}

void Runtime::Advance(double seconds, double step) {
    if (step <= 0) step = kDefaultFrameStep;
    // Whole frames only, with a small tolerance so 1.0 / (1/60) runs 60 frames.
    const auto frames = static_cast<long long>(seconds / step + 1e-6);
    for (long long i = 0; i < frames; ++i) Frame(step);
}

void Runtime::Deliver(std::function<void(Component&)> event) {
    if (launched_)
        ForEachActive(event);
    else
        heldEvents_.push_back(std::move(event));
}

void Runtime::SendFocus(bool hasFocus) {
    Deliver([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Runtime::SendPause(bool paused) {
    Deliver([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::SendQuit() {
    Deliver([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
