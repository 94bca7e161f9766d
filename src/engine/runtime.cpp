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

void Runtime::Register(Component* c, bool update, bool fixedUpdate, bool lateUpdate) {
    c->slot_ = components_.size();
    c->updates_ = update;
    c->fixedUpdates_ = fixedUpdate;
    c->lateUpdates_ = lateUpdate;
    components_.push_back(c);
    if (update) updaters_.push_back(c);
    if (fixedUpdate) fixedUpdaters_.push_back(c);
    if (lateUpdate) lateUpdaters_.push_back(c);
    ++activity_;
}

void Runtime::Unregister(Component* c) {
    // Lists are only nulled here (a pass may be walking them) and compacted after destruction.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
    c->slot_ = Component::kNoSlot;
    if (c->updates_) std::replace(updaters_.begin(), updaters_.end(), c, static_cast<Component*>(nullptr));
    if (c->fixedUpdates_)
        std::replace(fixedUpdaters_.begin(), fixedUpdaters_.end(), c, static_cast<Component*>(nullptr));
    if (c->lateUpdates_)
        std::replace(lateUpdaters_.begin(), lateUpdaters_.end(), c, static_cast<Component*>(nullptr));
    for (auto& p : pendingStart_)
        if (p == c) p = nullptr;
    compactComponents_ = true;
    ++removedComponents_;
    ++activity_;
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
            ++activity_;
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
    if (!pendingDestroy_.empty()) ++activity_;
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
    // The lists are compacted once a good part of them is gaps, not after every destruction.
    if (compactComponents_ && removedComponents_ * 4 >= components_.size()) {
        removedComponents_ = 0;
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        std::erase(updaters_, nullptr);
        std::erase(fixedUpdaters_, nullptr);
        std::erase(lateUpdaters_, nullptr);
        std::erase(pendingStart_, nullptr);
        compactComponents_ = false;
    }
}

void Runtime::NoteResumes() {
    const std::uint64_t r = scheduler_.resumes();
    activity_ += r - resumesNoted_;
    resumesNoted_ = r;
}

bool Runtime::anyActive(const std::vector<Component*>& list) {
    for (Component* c : list)
        if (c && c->isActiveAndEnabled()) return true;
    return false;
}

void Runtime::Frame(double realDelta) {
    ++framesRun_;
    NoteResumes();  // routines started between frames
    const std::uint64_t before = activity_;
    const bool clean = updateSeen_ == activity_ && (fixedSeen_ == activity_ || !anyActive(fixedUpdaters_));
    time_.Advance(realDelta);
    RunStarts();
    if (!launched_) {
        launched_ = true;
        auto held = std::move(heldEvents_);
        heldEvents_.clear();
        if (!held.empty()) ++activity_;
        for (auto& event : held) ForEachActive(event);
    }
    NoteResumes();
    updateSeen_ = activity_;
    // Index loops over the size at the start: components added meanwhile wait for the next pass.
    for (std::size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    scheduler_.ResumeDue();
    // A tween's values in between only show; its end is news to the passes.
    if (drawing_ && tweens_.Count() > 0) ++activity_;
    if (tweens_.Update(time_)) ++activity_;
    RunStarts();
    NoteResumes();
    const int ticks = TicksIn(fixedAccumulator_, time_.deltaTime());
    for (int tick = 0; tick < ticks; ++tick) {
        fixedSeen_ = activity_;
        for (std::size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
            Component* c = fixedUpdaters_[i];
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        NoteResumes();
    }
    scheduler_.ResumeEndOfFrame();
    NoteResumes();
    // Runs in every frame that runs. It needs no count of its own: it comes after the Update pass,
    // so when that pass has seen the latest change, this one has too.
    for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    NoteResumes();
    DestroyQueued();
    lastFrameQuiet_ = clean && activity_ == before;
    if (onDraw) onDraw();
}

void Runtime::Advance(double seconds, double step) {
    if (step <= 0) step = kDefaultFrameStep;
    // Whole frames only, with a small tolerance so 1.0 / (1/60) runs 60 frames.
    const auto frames = static_cast<long long>(seconds / step + 1e-6);
    // Whatever the caller did since the last frame is news to the passes.
    MarkChanged();
    for (long long i = 0; i < frames;) {
        if (fastForward_) {
            i += SkipQuietFrames(step, frames - i);
            if (i >= frames) break;
        }
        Frame(step);
        ++i;
    }
}

bool Runtime::Quiet() const {
    if (!launched_ || !heldEvents_.empty() || !pendingStart_.empty() || !pendingDestroy_.empty())
        return false;
    if (scheduler_.resumes() != resumesNoted_ || updateSeen_ != activity_) return false;
    // While frames are drawn a tween shows a new value in each; otherwise only its end counts.
    return !(drawing_ && tweens_.Count() > 0);
}

int Runtime::TicksIn(double& accumulator, double gameDelta) const {
    accumulator += gameDelta;
    int ticks = 0;
    // The tolerance keeps sums like ten frames of 0.1 s from losing a tick to rounding.
    while (fixedStep_ > 0 && accumulator + 1e-9 >= fixedStep_) {
        accumulator -= fixedStep_;
        if (++ticks > kMaxFixedTicksPerFrame) {
            accumulator = 0;
            break;
        }
    }
    return std::min(ticks, kMaxFixedTicksPerFrame);
}

long long Runtime::SkipQuietFrames(double step, long long maxFrames, double stopAt) {
    NoteResumes();
    if (maxFrames <= 0 || step <= 0 || !Quiet()) return 0;
    const Scheduler::NextWake wake = scheduler_.Next();
    if (wake.everyFrame) return 0;
    // A fixed tick must run when the fixed pass has not seen the latest change.
    const bool tickDue = fixedSeen_ != activity_ && anyActive(fixedUpdaters_);
    const double gameDelta = time_.DeltaFor(step);
    // The clocks and the accumulator frame by frame, summed as Frame sums them.
    double t = time_.time(), real = time_.realtime(), accumulator = fixedAccumulator_;
    long long n = 0;
    for (; n < maxFrames; ++n) {
        const double nextT = t + gameDelta, nextReal = real + step;
        if (nextT >= wake.game || nextReal >= wake.real || stopAt <= nextT + 1e-9) break;
        double a = accumulator;
        if (TicksIn(a, gameDelta) > 0 && tickDue) break;
        t = nextT;
        real = nextReal;
        accumulator = a;
    }
    if (n > 0 && tweens_.Count() > 0) {
        const long long before = tweens_.FramesBeforeAnEnd(gameDelta, step, n);
        if (before < n) {
            // A tween ends first: only the frames before it pass, summed again.
            n = before;
            accumulator = fixedAccumulator_;
            for (long long k = 0; k < n; ++k) TicksIn(accumulator, gameDelta);
        }
        tweens_.PassFrames(n, gameDelta, step);
    }
    if (n == 0) return 0;
    time_.PassFrames(n, step);
    fixedAccumulator_ = accumulator;
    lastFrameQuiet_ = true;
    return n;
}

double Runtime::QuietFor() const {
    if (!Quiet()) return 0;
    const Scheduler::NextWake wake = scheduler_.Next();
    if (wake.everyFrame) return 0;
    const bool ticking = !time_.paused() && time_.timeScale() > 0 && fixedStep_ > 0;
    if (ticking && fixedSeen_ != activity_ && anyActive(fixedUpdaters_)) return 0;
    double left = wake.real - time_.realtime();
    const double scale = time_.paused() ? 0.0 : static_cast<double>(time_.timeScale());
    if (scale > 0 && wake.game < std::numeric_limits<double>::infinity())
        left = std::min(left, (wake.game - time_.time()) / scale);
    if (!drawing_ && tweens_.Count() > 0) return 0;
    return std::max(0.0, left);
}

void Runtime::Deliver(std::function<void(Component&)> event) {
    ++activity_;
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
