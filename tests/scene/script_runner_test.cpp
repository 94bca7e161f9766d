// Headless scripts: parsing errors by line, timed actions on a small scene, missing nodes.
#include "scene/script_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/runtime.h"
#include "engine/text_input.h"
#include "engine/toggle.h"

namespace {

// Fixture: a main canvas with a nav bar of two buttons, a name input and a sound toggle.
class ScriptRunner : public ::testing::Test {
  protected:
    // All listeners and hooks except the warnings write into one list, so a test can check the
    // order across different kinds of action.
    ScriptRunner() {
        auto* canvas = rt.root().AddChild("MainCanvas");
        auto* nav = canvas->AddChild("NavBar");
        hero = nav->AddChild("Hero")->Add<engine::Button>();
        hero->AddListener([this] { events.push_back("hero@" + std::to_string(rt.time().time())); });
        locked = nav->AddChild("Shop")->Add<engine::Button>();
        locked->AddListener([this] { events.emplace_back("shop"); });
        // The locked button has a listener as well: a click that got through by mistake would
        // appear in the events.
        locked->interactable = false;
        name = canvas->AddChild("Name")->Add<engine::TextInput>();
        name->AddEndEditListener([this](const std::string& t) { events.push_back("name=" + t); });
        sound = canvas->AddChild("Sound")->Add<engine::Toggle>();
        hooks.focus = [this](bool f) { events.emplace_back(f ? "focus gained" : "focus lost"); };
        hooks.pause = [this](bool p) { events.emplace_back(p ? "pause on" : "pause off"); };
        hooks.moveClock = [this](double s) {
            events.push_back("clock " + std::to_string(static_cast<int>(s)));
        };
        hooks.warn = [this](const std::string& w) { warnings.push_back(w); };
    }

    // Advances frame by frame, running what is due after each, as the headless runner does.
    std::string RunFor(double seconds) {
        // Rounded, because a product slightly below a whole number would lose a frame if cut off.
        // One second gives 60 frames.
        const auto frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            rt.Frame(engine::Runtime::kDefaultFrameStep);
            // The script runs after the frame has moved the time, so an action at 0 runs after the
            // first frame, not before it. The first error ends the run.
            if (auto err = script.RunDue(rt.time().time(), rt.root(), hooks); !err.empty()) return err;
        }
        return {};
    }

    engine::Runtime rt;
    // These point into the scene that the runtime owns and are valid only as long as it lives.
    engine::Button* hero = nullptr;
    engine::Button* locked = nullptr;
    engine::TextInput* name = nullptr;
    engine::Toggle* sound = nullptr;
    scene::ScriptRunner script;
    scene::ScriptRunner::Hooks hooks;
    std::vector<std::string> events, warnings;
};

}  // namespace

TEST_F(ScriptRunner, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"at 1 click A\nclick B", "script line 2: expected \"at SECONDS ACTION ...\""},
        {"# header\n\nat soon click A", "script line 3: \"soon\" is not a time in seconds"},
        {"at -1 click A", "script line 1: \"-1\" is not a time in seconds"},
        {"at 1 jump A", "script line 1: unknown action \"jump\""},
        {"at 1 click", "script line 1: click needs a node path"},
        {"at 1 click A B", "script line 1: unexpected \"B\" after A"},
        {"at 1 type A", "script line 1: type needs a node path and a text"},
        {"at 1 focus away", "script line 1: focus takes lost or gained"},
        {"at 1 pause yes", "script line 1: pause takes off or on"},
        {"at 1 clock soon", "script line 1: clock takes +SECONDS or -SECONDS"},
        {"at 1 dump", "script line 1: dump needs a file"},
        {"at 1 quit now", "script line 1: unexpected \"now\" after quit"},
        {"at 1 wait", "script line 1: wait takes \"online\""},
        {"at 1 wait online now", "script line 1: wait takes \"online\""},
        {"at 1 click A\r\nat 2 pause maybe\r\n", "script line 2: pause takes off or on"},
        {"at 1 clock +1e300", "script line 1: the clock would be more than 200 years from the start"},
        // The moves add up in the order they run.
        {"at 3 clock -4e9\nat 1 clock +4e9\nat 2 clock +4e9\n",
         "script line 3: the clock would be more than 200 years from the start"},
    };
    for (const auto& c : cases) {
        scene::ScriptRunner s;
        // Every case starts from a valid script of one action, so it can be seen whether the
        // failed parse left it alone.
        ASSERT_TRUE(s.Parse("at 0 click Keep").empty());
        const std::string err = s.Parse(c.text);
        // rfind from position 0 matches only at the start, so the message may go on after the
        // expected text.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " -> " << err;
        EXPECT_EQ(s.actions().size(), 1u) << "a failed parse keeps the previous script: " << c.text;
    }
}

TEST_F(ScriptRunner, ParsesEveryActionAndOrdersByTimeKeepingFileOrderForTies) {
    scene::ScriptRunner s;
    // The name has two spaces before it and one after. Those are dropped, while the spaces between
    // its words stay.
    ASSERT_EQ(s.Parse("# comment\n"
                      "at 2 type Popups/Profile/Name  Zoë the Bold \n"
                      "at 0.5 click MainCanvas/NavBar/Hero\n"
                      "\n"
                      "at 2 clock +3600\n"
                      "at 2 clock -60\n"
                      "at 1 focus lost\n"
                      "at 1 pause on\n"
                      "at 3 dump out/scene.json\n"),
              "");
    const auto& a = s.actions();
    // Nine lines give seven actions, as the comment and the blank line produce none. By time they
    // run 0.5, 1, 1, 2, 2, 2, 3.
    ASSERT_EQ(a.size(), 7u);
    using K = scene::ScriptRunner::Action::Kind;
    EXPECT_EQ(a[0].kind, K::Click);
    EXPECT_EQ(a[0].argument, "MainCanvas/NavBar/Hero");
    // The line in the file, not the place after sorting, so that errors point to what was written.
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, K::Focus);
    EXPECT_FALSE(a[1].on);
    EXPECT_EQ(a[2].kind, K::Pause);
    EXPECT_TRUE(a[2].on);
    EXPECT_EQ(a[3].kind, K::Type);
    EXPECT_EQ(a[3].text, "Zoë the Bold");
    // The three actions at 2 s keep their file order: type, then +3600, then -60.
    EXPECT_EQ(a[4].seconds, 3600);
    EXPECT_EQ(a[5].seconds, -60);
    EXPECT_EQ(a[6].kind, K::Dump);
    EXPECT_EQ(a[6].argument, "out/scene.json");
}

TEST_F(ScriptRunner, RunsActionsWhenTheirGameTimeComes) {
    ASSERT_EQ(script.Parse("at 0.5 click MainCanvas/NavBar/Hero\n"
                           "at 1 focus lost\n"
                           "at 1 focus gained\n"
                           "at 1.5 pause on\n"
                           "at 1.5 clock +7200\n"
                           "at 2 type MainCanvas/Name Zoë\n"
                           "at 2 click MainCanvas/Sound\n"
                           "at 2.5 pause off\n"),
              "");
    // An action is due as soon as its time is reached, so the last frame of this second must
    // already run both focus lines.
    ASSERT_EQ(RunFor(1.0), "");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].rfind("hero@0.5", 0), 0u) << events[0];
    EXPECT_EQ(events[1], "focus lost");
    EXPECT_EQ(events[2], "focus gained");
    EXPECT_FALSE(script.finished());
    // Goes on from 1 s to 3 s, past the last action at 2.5 s. The actions at 2 s run between
    // "pause on" and "pause off", since the hook here only records the pause and does not stop the
    // time.
    ASSERT_EQ(RunFor(2.0), "");
    EXPECT_TRUE(script.finished());
    // Five actions leave four events, because the toggle has no listener; its state is checked
    // separately below.
    const std::vector<std::string> rest(events.begin() + 3, events.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"pause on", "clock 7200", "name=Zoë", "pause off"}));
    EXPECT_EQ(name->text(), "Zoë");
    // The type action also ends the edit. That is what fires the listener behind "name=Zoë" and
    // leaves the field without focus.
    EXPECT_FALSE(name->focused);
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ScriptRunner, MissingNodeOrWrongWidgetStopsTheRunNamingTheLine) {
    ASSERT_EQ(script.Parse("at 0 click MainCanvas/NavBar/Hero\n# two\nat 0.1 click MainCanvas/NavBar/Foo\nat "
                           "0.2 click MainCanvas/NavBar/Hero\n"),
              "");
    EXPECT_EQ(RunFor(1.0), "script line 3: no node MainCanvas/NavBar/Foo");
    // Only the click at 0 ran. The one at 0.2, though valid, comes after the failure and is not
    // reached.
    EXPECT_EQ(events.size(), 1u) << "the run stops at the bad line";

    scene::ScriptRunner other;
    ASSERT_EQ(other.Parse("at 0 click MainCanvas/Name\nat 0 type MainCanvas/NavBar/Hero x\n"), "");
    EXPECT_EQ(other.RunDue(0, rt.root(), hooks), "script line 1: MainCanvas/Name has no button or toggle");
    EXPECT_EQ(other.RunDue(0, rt.root(), hooks), "script line 2: MainCanvas/NavBar/Hero has no text input");
}

TEST_F(ScriptRunner, ClickOnAButtonThatCannotBePressedWarnsAndGoesOn) {
    // The two buttons are blocked in different ways: Shop by its own flag, Hero only through this
    // group above it.
    auto* group = rt.root().Find("MainCanvas/NavBar")->Add<engine::Group>();
    group->interactable = false;
    ASSERT_EQ(script.Parse("at 0 click MainCanvas/NavBar/Shop\nat 0 click MainCanvas/NavBar/Hero\n"), "");
    EXPECT_EQ(script.RunDue(0, rt.root(), hooks), "");
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "script line 1: click on MainCanvas/NavBar/Shop ignored: the button cannot be pressed now");
    // An ignored click counts as done and is not kept for a later try.
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptRunner, DumpActionWritesTheSceneAndReportsAFolderThatCannotBeWritten) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("wayfarer_script_" + std::to_string(::getpid()));
    // The folder has to be there beforehand: a dump into a missing one fails, as the second action
    // shows.
    std::filesystem::create_directories(dir);
    const auto file = dir / "scene.json";
    ASSERT_EQ(script.Parse("at 0 dump " + file.string() + "\nat 0 dump " +
                           (dir / "no/such/dir/x.json").string() + "\n"),
              "");
    // Both dumps are due in this one call. The first is written before the second fails, so its
    // file can be read below.
    const std::string err = script.RunDue(0, rt.root(), hooks);
    EXPECT_EQ(err.rfind("script line 2: cannot write the scene dump to", 0), 0u) << err;
    std::ifstream in(file);
    const auto j = nlohmann::json::parse(in);
    bool found = false;
    for (const auto& n : j["nodes"]) found = found || n["path"] == "MainCanvas/NavBar/Hero";
    EXPECT_TRUE(found);
    std::filesystem::remove_all(dir);
}
