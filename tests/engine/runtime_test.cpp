// Frame order, lifecycle messages, fixed ticks and lookups by type.
#include "engine/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs an engine runtime frame by frame and checks which messages reach a component, and in what
// order. A probe component writes its messages as "name.message" into the vector this pointer
// leads to. The fixture aims the pointer at its own trace before a test and nulls it afterwards.
// Tests clear the trace between steps, so an expectation lists just what the last step sent.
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
    // Never returns by itself: it logs one "routine" and one "eof" per frame until something stops
    // it or its component goes.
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
    // The runtime is a local of the test body and is gone by now; nulling the pointer keeps it
    // from dangling once the fixture's trace dies.
    void TearDown() override { g_trace = nullptr; }
};

}  // namespace

TEST_F(RuntimeTest, FrameRunsStartsUpdatesRoutinesFixedTicksThenEndOfFrame) {
    engine::Runtime rt;
    rt.root().AddChild("p")->Add<Probe>("p");
    // Adding to an active node sends awake and enable at once, while start waits for the first
    // frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.awake", "p.enable"}));
    trace.clear();
    rt.Frame(0.02);  // exactly one fixed tick
    // The routine begun in start is already waiting for the next frame, so it adds nothing to the
    // frame that started it.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "p.update", "p.fixed"}));
    trace.clear();
    rt.Frame(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.update", "p.routine", "p.fixed", "p.eof"}));
}

TEST_F(RuntimeTest, FixedTicksFollowScaledGameTime) {
    engine::Runtime rt;
    auto* p = rt.root().AddChild("p")->Add<Probe>("p");
    rt.Advance(1.0, 0.1);
    // One second holds 50 ticks of 0.02 s. At time scale 2 the next second adds 100, giving 150,
    // and a paused one adds none.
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
    // Two frames of 0.001 s stay well below one 0.02 s tick, which keeps "p.fixed" out of the
    // expected trace.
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
    // The trace is not read between Show and Frame, so this fixes the order of the four messages
    // but not which of the two calls sends them.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update"}));
}

TEST_F(RuntimeTest, FindObjectOfTypeSkipsHiddenAndFocusReachesActiveComponents) {
    engine::Runtime rt;
    auto* a = rt.root().AddChild("a");
    a->Add<Probe>("a");
    auto* b = rt.root().AddChild("b");
    auto* pb = b->Add<Probe>("b");
    rt.Frame(0.01);
    // "a" was added first, so a lookup that ignored hidden nodes would return it instead of "b".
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
    // Paths leave out the root's own name, and Find takes a path relative to the node it is called
    // on, as the search from the bar below shows.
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
    // The held events come in the order they were sent, after start and before the first update.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "p.focus", "p.unfocus", "p.update", "p.fixed"}));
    trace.clear();
    rt.SendFocus(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.focus"})) << "later events arrive at once";
}

TEST_F(RuntimeTest, AWeakReferenceReadsNullOnceItsComponentIsDestroyed) {
    engine::Runtime rt;
    auto* node = rt.root().AddChild("p");
    auto* probe = node->Add<Probe>("p");
    const engine::Weak<const engine::Component> weak(probe);
    // A reference that was given no component tests as false, just like one whose component is
    // gone.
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
    // Staying at -1 would mean the reader's destructor never ran; 7 shows it ran while the run's
    // table was still alive.
    int seenAtTeardown = -1;
    {
        engine::Runtime rt;
        rt.PerRun<Table>().value = 7;
        EXPECT_EQ(rt.PerRun<Table>().value, 7);
        rt.root().AddChild("r")->Add<Reader>(&seenAtTeardown);
        rt.Frame(0.02);
    }
    EXPECT_EQ(seenAtTeardown, 7);
    // Made after the first runtime's scope has closed, so the value of 0 comes from a new table.
    engine::Runtime next;
    EXPECT_EQ(next.PerRun<Table>().value, 0);
}
