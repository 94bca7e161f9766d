// Routines: waits in game and real time, start order, stopping from outside and from inside.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/runtime.h"

namespace {

// Starts routines on a component, moves a runtime's clock and checks when the routines resume and
// what ends them. The routines write to the fixture's trace, whose order is the evidence in most
// tests. Advance covers a span of real seconds in steps of the given size, and game time follows
// from it through pause and scale.
class Owner : public engine::Component {};

struct SchedulerTest : ::testing::Test {
    engine::Runtime rt;
    // Has to stay below rt: members are initialised in declaration order, and this initialiser
    // already builds a node in the runtime.
    Owner* owner = rt.root().AddChild("owner")->Add<Owner>();
    std::vector<std::string> trace;
};

// The name is taken by value because the routine outlives the call that made it; trace is kept by
// reference and must live as long as the routine can resume.
engine::Routine Waits(std::vector<std::string>& trace, std::string name, double seconds, int times) {
    trace.push_back(name + ":start");
    for (int i = 0; i < times; ++i) {
        co_await engine::wait_seconds(seconds);
        trace.push_back(name + ":" + std::to_string(i));
    }
}

engine::Routine RealWait(std::vector<std::string>& trace) {
    co_await engine::wait_realtime(0.5);
    trace.emplace_back("real");
}

engine::Routine Frames(std::vector<std::string>& trace, engine::Runtime& rt) {
    co_await engine::next_frame();
    trace.push_back("frame " + std::to_string(rt.time().frameCount()));
    co_await engine::end_of_frame();
    trace.push_back("eof " + std::to_string(rt.time().frameCount()));
}

}  // namespace

TEST_F(SchedulerTest, StartRunsAtOnceToTheFirstWait) {
    owner->StartCoroutine(Waits(trace, "a", 1.0, 1));
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start"}));
    rt.Advance(0.5, 0.1);
    EXPECT_EQ(trace.size(), 1u);
    // 0.5 s was short of the 1 s wait; 0.5 + 0.6 = 1.1 s passes it.
    rt.Advance(0.6, 0.1);
    EXPECT_EQ(trace.back(), "a:0");
    EXPECT_EQ(owner->RunningCoroutines(), 0u);
}

TEST_F(SchedulerTest, GameTimeScalesAndPausesButRealTimeDoesNot) {
    rt.time().setPaused(true);
    owner->StartCoroutine(Waits(trace, "g", 0.3, 1));
    owner->StartCoroutine(RealWait(trace));
    rt.Advance(1.0, 0.1);
    // The pause holds back the 0.3 s game wait for the whole second, while the 0.5 s real wait
    // runs out.
    EXPECT_EQ(trace, (std::vector<std::string>{"g:start", "real"}));
    rt.time().setPaused(false);
    rt.time().setTimeScale(3.f);
    rt.Advance(0.11, 0.11);  // 0.33 s of game time
    EXPECT_EQ(trace.back(), "g:0");
}

TEST_F(SchedulerTest, DueRoutinesResumeInTheOrderTheyStarted) {
    owner->StartCoroutine(Waits(trace, "b", 0.2, 1));
    owner->StartCoroutine(Waits(trace, "a", 0.1, 1));
    rt.Advance(0.3, 0.3);  // both due in the same frame
    // "a" was due first, at 0.1 s against 0.2 s, yet "b" leads because it was started first.
    EXPECT_EQ(trace, (std::vector<std::string>{"b:start", "a:start", "b:0", "a:0"}));
}

TEST_F(SchedulerTest, NextFrameAndEndOfFrame) {
    owner->StartCoroutine(Frames(trace, rt));
    rt.Frame(0.016);
    // Both waits end within the first frame, and the frame count already reads 1 by then.
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 1", "eof 1"}));
}

TEST_F(SchedulerTest, StopAllEndsEveryRoutineOfTheOwnerOnly) {
    auto* other = rt.root().AddChild("other")->Add<Owner>();
    owner->StartCoroutine(Waits(trace, "a", 0.1, 5));
    other->StartCoroutine(Waits(trace, "b", 0.1, 1));
    owner->StopAllCoroutines();
    rt.Advance(0.5, 0.1);
    // "a" had five waits of 0.1 s to go, so a routine left running would show up here.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "b:start", "b:0"}));
}

namespace {
engine::Routine StopsItself(std::vector<std::string>& trace, Owner* self) {
    trace.emplace_back("before");
    // Runs while StartCoroutine is still carrying the routine to its first wait, so the stop hits
    // the routine that is executing; it goes on to the co_await and is not resumed.
    self->StopAllCoroutines();
    trace.emplace_back("after stop, same step");
    co_await engine::wait_seconds(0.1);
    trace.emplace_back("never");
}
}  // namespace

TEST_F(SchedulerTest, StoppingFromInsideEndsAtTheNextWait) {
    owner->StartCoroutine(StopsItself(trace, owner));
    rt.Advance(1.0, 0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after stop, same step"}));
    EXPECT_EQ(rt.scheduler().Count(), 0u);
}

TEST_F(SchedulerTest, HidingANodeEndsItsRoutinesAndInactiveComponentsStartNone) {
    owner->StartCoroutine(Waits(trace, "a", 0.1, 3));
    owner->node()->Hide();
    rt.Advance(1.0, 0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start"}));
    // An id of 0 means nothing was started; the missing "b:start" shows the body was not entered
    // at all.
    EXPECT_EQ(owner->StartCoroutine(Waits(trace, "b", 0.1, 1)), 0u);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(SchedulerTest, DestroyedOwnerTakesItsRoutinesAtTheEndOfTheFrame) {
    // A hundred waits of 0.1 s cannot finish in one 0.05 s frame, so a count of 0 afterwards comes
    // from the removal.
    owner->StartCoroutine(Waits(trace, "a", 0.1, 100));
    owner->node()->Destroy();
    EXPECT_EQ(rt.root().Find("owner"), nullptr) << "a destroyed node is no longer found";
    EXPECT_EQ(rt.root().children().size(), 1u) << "removal waits for the end of the frame";
    rt.Frame(0.05);
    EXPECT_EQ(rt.root().children().size(), 0u);
    EXPECT_EQ(rt.scheduler().Count(), 0u);
}
