// Frame order, lifecycle messages, fixed ticks and lookups by type.
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_trace = nullptr;

class Probe : public engine::Component {
  public:
    explicit Probe(std::string n) : name(std::move(n)) {}
    void Awake() override { log("awake"); }
    void OnEnable() override { log("enable"); }
    void Start() override {
        log("start");
        StartCoroutine(Tick());
    }
    void Update() override { log("update"); }
    void FixedUpdate() override {
        ++fixed;
        log("fixed");
    }
    void OnDisable() override { log("disable"); }
    void OnDestroy() override { log("destroy"); }
    void OnApplicationFocus(bool f) override { log(f ? "focus" : "unfocus"); }
    engine::Routine Tick() {
        for (;;) {
            co_await engine::next_frame();
            log("routine");
            co_await engine::end_of_frame();
            log("eof");
        }
    }
    void log(const std::string& what) {
        if (g_trace) g_trace->push_back(name + "." + what);
    }
    std::string name;
    int fixed = 0;
};

struct RuntimeTest : ::testing::Test {
    std::vector<std::string> trace;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
};

}  // namespace

TEST_F(RuntimeTest, FrameRunsStartsUpdatesRoutinesFixedTicksThenEndOfFrame) {
    engine::Runtime rt;
    rt.root().AddChild("p")->Add<Probe>("p");
    EXPECT_EQ(trace, (std::vector<std::string>{"p.awake", "p.enable"}));
    trace.clear();
    rt.Frame(0.02);  // exactly one fixed tick
    EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "p.update", "p.fixed"}));
    trace.clear();
    rt.Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.update", "p.routine", "p.fixed", "p.eof"}));
}

TEST_F(RuntimeTest, FixedTicksFollowScaledGameTime) {
    engine::Runtime rt;
    auto* p = rt.root().AddChild("p")->Add<Probe>("p");
    rt.Advance(1.0, 0.1);
    EXPECT_EQ(p->fixed, 50);
    rt.time().setTimeScale(2.f);
    rt.Advance(1.0, 0.1);
    EXPECT_EQ(p->fixed, 150);
    rt.time().setPaused(true);
    rt.Advance(1.0, 0.1);
    EXPECT_EQ(p->fixed, 150);
}

TEST_F(RuntimeTest, HideShowAndDestroySendTheirMessages) {
    engine::Runtime rt;
    auto* n = rt.root().AddChild("p");
    n->Add<Probe>("p");
    rt.Frame(0.001);
    trace.clear();
    n->Hide();
    n->Show();
    n->Destroy();
    rt.Frame(0.001);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"p.disable", "p.enable", "p.update", "p.disable", "p.destroy"}))
        << "a restarted routine waits for the next frame; destroy happens at the end of the frame";
    EXPECT_EQ(rt.root().Find("p"), nullptr);
}

TEST_F(RuntimeTest, InactiveParentDelaysAwakeAndStartUntilShown) {
    engine::Runtime rt;
    auto* parent = rt.root().AddChild("parent");
    parent->Hide();
    parent->AddChild("child")->Add<Probe>("c");
    rt.Frame(0.001);
    EXPECT_TRUE(trace.empty());
    parent->Show();
    rt.Frame(0.001);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update"}));
}

TEST_F(RuntimeTest, FindObjectOfTypeSkipsHiddenAndFocusReachesActiveComponents) {
    engine::Runtime rt;
    auto* a = rt.root().AddChild("a");
    a->Add<Probe>("a");
    auto* b = rt.root().AddChild("b");
    auto* pb = b->Add<Probe>("b");
    rt.Frame(0.01);
    a->Hide();
    EXPECT_EQ(rt.FindObjectOfType<Probe>(), pb);
    trace.clear();
    rt.SendFocus(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"b.unfocus"}));
}

TEST_F(RuntimeTest, NodePathsAndFind) {
    engine::Runtime rt;
    auto* bar = rt.root().AddChild("MainCanvas")->AddChild("TopBar");
    bar->AddChild("Gold");
    EXPECT_EQ(rt.root().Find("MainCanvas/TopBar/Gold")->Path(), "MainCanvas/TopBar/Gold");
    EXPECT_EQ(rt.root().Find("MainCanvas/Nope"), nullptr);
    EXPECT_EQ(bar->Find("Gold")->name(), "Gold");
}

TEST_F(RuntimeTest, ApplicationEventsSentBeforeTheFirstFrameArriveAfterTheStarts) {
    engine::Runtime rt;
    rt.root().AddChild("p")->Add<Probe>("p");
    trace.clear();
    // The launch's focus gained, sent while the scene is still being set up.
    rt.SendFocus(true);
    rt.SendFocus(false);
    EXPECT_TRUE(trace.empty());
    rt.Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "p.focus", "p.unfocus", "p.update", "p.fixed"}));
    trace.clear();
    rt.SendFocus(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.focus"})) << "later events arrive at once";
}

namespace {

// Waits in game and real time, and records the frame and clocks of each wake.
class Sleeper : public engine::Component {
  public:
    std::vector<std::string>* wakes = nullptr;
    int polls = 0;
    void Start() override {
        StartCoroutine(Game());
        StartCoroutine(Real());
    }
    void Update() override { ++polls; }
    engine::Routine Game() {
        for (double wait : {0.3, 1.0 / 60, 1.25, 0.0, 2.7}) {
            co_await engine::wait_seconds(wait);
            Note("game");
        }
    }
    engine::Routine Real() {
        co_await engine::wait_realtime(0.55);
        Note("real");
    }
    void Note(const std::string& what) {
        const auto& t = engine::Runtime::Current().time();
        wakes->push_back(what + " frame " + std::to_string(t.frameCount()) + " t " +
                         std::to_string(t.time()) + " rt " + std::to_string(t.realtime()));
    }
};

struct SleepRun {
    std::vector<std::string> wakes;
    std::uint64_t frames = 0;
    double time = 0, realtime = 0;
};

SleepRun Sleep(bool fastForward, float scale, double step) {
    engine::Runtime rt;
    rt.setFastForward(fastForward);
    rt.time().setTimeScale(scale);
    SleepRun run;
    rt.root().AddChild("s")->Add<Sleeper>()->wakes = &run.wakes;
    rt.Advance(3.0, step);
    rt.time().setPaused(true);
    rt.Advance(1.0, step);
    rt.time().setPaused(false);
    rt.Advance(4.0, step);
    run.frames = rt.time().frameCount();
    run.time = rt.time().time();
    run.realtime = rt.time().realtime();
    return run;
}

}  // namespace

TEST(RuntimeFastForward, WakesComeInTheSameFramesWithTheSameClocksAsFrameByFrame) {
    const struct {
        float scale;
        double step;
    } cases[] = {{1.f, 1.0 / 60}, {2.f, 0.05}, {0.5f, 1.0 / 30}, {3.f, 0.007}};
    for (const auto& c : cases) {
        const SleepRun slow = Sleep(false, c.scale, c.step), fast = Sleep(true, c.scale, c.step);
        EXPECT_EQ(fast.wakes, slow.wakes) << "scale " << c.scale << " step " << c.step;
        EXPECT_GE(fast.wakes.size(), 4u);
        EXPECT_EQ(fast.frames, slow.frames);
        EXPECT_EQ(fast.time, slow.time) << "the same sums, bit for bit";
        EXPECT_EQ(fast.realtime, slow.realtime);
    }
}

TEST(RuntimeFastForward, QuietFramesArePassedOverOnlyOnceThePassesHaveSeenTheLastChange) {
    engine::Runtime rt;
    auto* p = rt.root().AddChild("p")->Add<Probe>("p");
    rt.Frame(0.02);
    // The probe's routine waits for the next frame: nothing can be passed over.
    EXPECT_EQ(rt.SkipQuietFrames(0.02, 10), 0);
    p->StopAllCoroutines();
    rt.Frame(0.02);
    rt.Frame(0.02);
    const int fixedBefore = p->fixed;
    EXPECT_EQ(rt.SkipQuietFrames(0.02, 10), 10) << "nothing waits, both passes have seen everything";
    EXPECT_EQ(p->fixed, fixedBefore) << "passed over, not run";
    EXPECT_EQ(rt.time().frameCount(), 13u);
    rt.MarkChanged();
    EXPECT_EQ(rt.SkipQuietFrames(0.02, 10), 0) << "a change from outside: the next frame runs";
    rt.Frame(0.02);
    EXPECT_EQ(rt.SkipQuietFrames(0.02, 10), 10);
    EXPECT_EQ(rt.SkipQuietFrames(0.02, 10, rt.time().time() + 0.05), 2) << "stops before a driver's action";
}

TEST(RuntimeFastForward, ATweenEndsInItsOwnFrameAndWhileDrawingEveryFrameRuns) {
    for (bool drawing : {false, true}) {
        engine::Runtime rt;
        rt.setDrawing(drawing);
        auto* probe = rt.root().AddChild("n")->Add<Probe>("n");
        rt.Frame(0.1);
        probe->StopAllCoroutines();
        rt.Frame(0.1);
        std::vector<float> applied;
        bool ended = false;
        rt.tweens().Add(
            nullptr, 1.0, false, [&](float t) { applied.push_back(t); }, [&] { ended = true; });
        rt.MarkChanged();
        rt.Frame(0.1);
        const long long passed = rt.SkipQuietFrames(0.1, 100);
        EXPECT_EQ(passed, drawing ? 0 : 8) << "drawing " << drawing;
        for (long long i = passed; i < 100 && !ended; ++i) rt.Frame(0.1);
        EXPECT_TRUE(ended);
        EXPECT_EQ(applied.back(), 1.f);
        EXPECT_NEAR(rt.time().time(), 1.2, 1e-9)
            << "the end came in the tenth frame of the tween, drawing " << drawing;
    }
}

TEST(RuntimeFastForward, ActiveInHierarchyFollowsMovesAndNestedShows) {
    engine::Runtime rt;
    auto* a = rt.root().AddChild("a");
    auto* b = a->AddChild("b");
    auto* c = b->AddChild("c");
    auto* other = rt.root().AddChild("other");
    other->Hide();
    c->SetParent(*other);
    EXPECT_FALSE(c->activeInHierarchy());
    auto* d = c->AddChild("d");
    EXPECT_FALSE(d->activeInHierarchy()) << "a child made under an inactive node";
    other->Show();
    EXPECT_TRUE(d->activeInHierarchy());
    d->Hide();
    other->Hide();
    other->Show();
    EXPECT_FALSE(d->activeInHierarchy()) << "a hidden child stays hidden when its parent shows again";
    EXPECT_TRUE(c->activeInHierarchy());
    a->Hide();
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(c->activeInHierarchy()) << "moved away before its old parent was hidden";
}

namespace {

// Shows a value at the end of each frame, noting the frame in which it first showed each new one.
class Mirror : public engine::Component {
  public:
    const int* source = nullptr;
    int shown = 0;
    std::vector<std::uint64_t> changedAt;
    void LateUpdate() override {
        if (g_trace) g_trace->push_back("m.late");
        if (*source == shown) return;
        shown = *source;
        changedAt.push_back(engine::Runtime::Current().time().frameCount());
    }
};

// Changes the value from a routine now and then.
class Changer : public engine::Component {
  public:
    int* value = nullptr;
    void Start() override { StartCoroutine(Run()); }
    engine::Routine Run() {
        for (int v : {5, 9, 2}) {
            co_await engine::wait_seconds(0.7);
            *value = v;
        }
    }
};

}  // namespace

TEST_F(RuntimeTest, LateUpdateComesAfterTheEndOfFrameWaits) {
    engine::Runtime rt;
    auto* n = rt.root().AddChild("p");
    n->Add<Probe>("p");
    int value = 0;
    n->Add<Mirror>()->source = &value;
    rt.Frame(0.02);
    trace.clear();
    rt.Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.update", "p.routine", "p.fixed", "p.eof", "m.late"}));
}

TEST(RuntimeFastForward, AMirrorReadingAtTheEndOfFramesSeesEveryChangeInItsFrameAndLetsFramesPass) {
    std::vector<std::uint64_t> seen[2];
    for (bool fast : {false, true}) {
        engine::Runtime rt;
        rt.setFastForward(fast);
        int value = 0;
        auto* n = rt.root().AddChild("n");
        auto* mirror = n->Add<Mirror>();
        mirror->source = &value;
        n->Add<Changer>()->value = &value;
        rt.Advance(3.0, 1.0 / 60);
        EXPECT_EQ(mirror->shown, 2);
        EXPECT_EQ(rt.time().frameCount(), 180u);
        if (fast) {
            EXPECT_LT(rt.framesRun(), 20u) << "the frames between the changes were passed over";
        }
        seen[fast] = mirror->changedAt;
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[0].size(), 3u);
}

TEST_F(RuntimeTest, AWeakReferenceReadsNullOnceItsComponentIsDestroyed) {
    engine::Runtime rt;
    auto* node = rt.root().AddChild("p");
    auto* probe = node->Add<Probe>("p");
    const engine::Weak<const engine::Component> weak(probe);
    const engine::Weak<Probe> never;
    EXPECT_EQ(weak.get(), probe);
    EXPECT_FALSE(never);
    node->Destroy();
    EXPECT_EQ(weak.get(), probe) << "destroying waits for the end of the frame";
    rt.Frame(0.02);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(weak);
}

TEST_F(RuntimeTest, APerRunObjectIsOneForTheRunFreshInTheNextAndOutlivesTheScene) {
    struct Table {
        int value = 0;
    };
    // Reads the run's table while the scene is torn down.
    class Reader : public engine::Component {
      public:
        explicit Reader(int* seen) : seen_(seen) {}
        ~Reader() override { *seen_ = engine::Runtime::Current().PerRun<Table>().value; }

      private:
        int* seen_;
    };
    int seenAtTeardown = -1;
    {
        engine::Runtime rt;
        rt.PerRun<Table>().value = 7;
        EXPECT_EQ(rt.PerRun<Table>().value, 7);
        rt.root().AddChild("r")->Add<Reader>(&seenAtTeardown);
        rt.Frame(0.02);
    }
    EXPECT_EQ(seenAtTeardown, 7);
    engine::Runtime next;
    EXPECT_EQ(next.PerRun<Table>().value, 0);
}
