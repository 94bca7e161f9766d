// Script parsing and timed execution.
#include "scene/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "engine/text_input.h"
#include "engine/toggle.h"
#include "scene/game_app.h"
#include "scene/hotkeys.h"
#include "scene/scene_dump.h"

namespace scene {
namespace {

// Reads a script of timed actions and carries them out as game time advances. Parse turns the text
// into a list sorted by time and sets the cursor next_ to its start; RunDue moves that cursor
// forward and hands each due action to Run, which works on the node tree or calls a hook. Parse
// and run errors both carry the script line number. PrepareScriptedRun loads the script before the
// game starts and gives the game a clock the script can move.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view word(std::string_view& rest) {
    rest = trim(rest);
    // "click  A/B" gives "click" and leaves "A/B". At the last word `end` is npos, so substr takes
    // everything and `rest` becomes empty.
    const auto end = rest.find_first_of(" \t");
    const auto w = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return w;
}

// Accepts the string only if all of it is one finite number: "1.5" passes, while "1.5s", "inf" and
// an empty string fail.
bool number(std::string_view s, double& out) {
    // from_chars reads a minus sign but not a plus, which "clock +90" needs.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && ptr == s.data() + s.size() && std::isfinite(out);
}

std::string lineError(int line, const std::string& what) {
    return "script line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Collects into a local list and replaces actions_ and next_ only after the last line is accepted,
// so a bad line leaves an earlier script and its position untouched.
std::string ScriptRunner::Parse(std::string_view text) {
    std::vector<Action> parsed;
    int lineNo = 0;
    // The lineNo test lets an empty text through once; it counts as a blank line and ends in an
    // empty, valid script.
    while (!text.empty() || lineNo == 0) {
        const auto nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        // word() eats `line` from the front, so the error message needs this copy of the whole
        // line.
        const std::string shown(line);
        Action a;
        a.line = lineNo;
        if (word(line) != "at") return lineError(lineNo, "expected \"at SECONDS ACTION ...\": " + shown);
        const auto when = word(line);
        if (!number(when, a.at) || a.at < 0)
            return lineError(lineNo, "\"" + std::string(when) + "\" is not a time in seconds");
        const auto verb = word(line);
        if (verb == "click" || verb == "dump") {
            a.kind = verb == "click" ? Action::Kind::Click : Action::Kind::Dump;
            // Words end at a blank, so a path or file name cannot contain one: "click A B" takes
            // "A" as the path and is refused because of "B".
            a.argument = std::string(word(line));
            if (a.argument.empty())
                return lineError(
                    lineNo, std::string(verb) + " needs " + (verb == "click" ? "a node path" : "a file"));
            if (!line.empty())
                return lineError(lineNo, "unexpected \"" + std::string(line) + "\" after " + a.argument);
        } else if (verb == "type") {
            a.kind = Action::Kind::Type;
            a.argument = std::string(word(line));
            // Blanks inside the text survive, those around it do not: "type Box  a  b" types "a
            // b".
            a.text = std::string(line);
            if (a.argument.empty() || a.text.empty())
                return lineError(lineNo, "type needs a node path and a text");
        } else if (verb == "key") {
            a.kind = Action::Kind::Key;
            a.argument = std::string(word(line));
            // Run dereferences the result of FromName without testing it, so unknown names have to
            // be refused here.
            if (!Hotkeys::FromName(a.argument) || !line.empty())
                return lineError(lineNo,
                                 "key takes space, enter, 1 to 5 or escape, not \"" + a.argument + "\"");
        } else if (verb == "focus" || verb == "pause") {
            a.kind = verb == "focus" ? Action::Kind::Focus : Action::Kind::Pause;
            const auto v = word(line);
            const std::string_view yes = verb == "focus" ? "gained" : "on",
                                   no = verb == "focus" ? "lost" : "off";
            if (v == yes)
                a.on = true;
            else if (v == no)
                a.on = false;
            else
                return lineError(lineNo,
                                 std::string(verb) + " takes " + std::string(no) + " or " + std::string(yes));
            if (!line.empty()) return lineError(lineNo, "unexpected \"" + std::string(line) + "\"");
        } else if (verb == "quit") {
            a.kind = Action::Kind::Quit;
            if (!line.empty())
                return lineError(lineNo, "unexpected \"" + std::string(line) + "\" after quit");
        } else if (verb == "wait") {
            a.kind = Action::Kind::WaitOnline;
            if (word(line) != "online" || !line.empty()) return lineError(lineNo, "wait takes \"online\"");
        } else if (verb == "clock") {
            a.kind = Action::Kind::Clock;
            const auto v = word(line);
            // The sign gives the direction: "+90" is stored as 90 and "-30" as -30. A number
            // without a sign moves the clock forwards.
            if (!number(v, a.seconds) || !line.empty())
                return lineError(lineNo, "clock takes +SECONDS or -SECONDS, not \"" + std::string(v) + "\"");
        } else {
            return lineError(lineNo, "unknown action \"" + std::string(verb) + "\"");
        }
        parsed.push_back(std::move(a));
        if (text.empty()) break;
    }
    // Lines may be written in any order, and RunDue relies on ascending times. The sort must be
    // stable: times 2, 1, 2 in the file run as the second, first and third line.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Action& x, const Action& y) { return x.at < y.at; });
    actions_ = std::move(parsed);
    next_ = 0;
    return {};
}

std::string ScriptRunner::LoadFile(const std::filesystem::path& file) {
    // Binary mode leaves Windows line ends as they are; trim removes the '\r' from each line.
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot read the script " + file.string();
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

// One call can run several actions when a frame spans more than one time. It stops at the first
// error, leaving later due actions pending.
std::string ScriptRunner::RunDue(double gameTime, engine::Node& root, const Hooks& hooks) {
    // The small tolerance keeps "at 1" from waiting one frame more for rounding of 60 x 1/60.
    while (next_ < actions_.size() && actions_[next_].at <= gameTime + 1e-9) {
        // The cursor moves on before the action runs, so a failed action is not tried again by the
        // next call.
        const Action& a = actions_[next_++];
        if (auto err = Run(a, root, hooks); !err.empty()) return err;
    }
    return {};
}

// Tells two kinds of trouble apart: a returned error stops the script, while a warning reports an
// action without effect and lets it go on. Hooks that are not set are skipped.
std::string ScriptRunner::Run(const Action& a, engine::Node& root, const Hooks& hooks) {
    auto warn = [&](const std::string& m) {
        if (hooks.warn) hooks.warn(lineError(a.line, m));
    };
    switch (a.kind) {
        case Action::Kind::Click:
        case Action::Kind::Type: {
            // The path is looked up when the action runs, not at parse time, so it may name a node
            // that an earlier action brought about.
            engine::Node* n = root.Find(a.argument);
            if (!n) return lineError(a.line, "no node " + a.argument);
            if (a.kind == Action::Kind::Click) {
                // A node with both a button and a toggle is treated as a button.
                if (auto* b = n->Get<engine::Button>()) {
                    if (!b->Click())
                        warn("click on " + a.argument + " ignored: the button cannot be pressed now");
                } else if (auto* t = n->Get<engine::Toggle>()) {
                    if (!t->Click())
                        warn("click on " + a.argument + " ignored: the toggle cannot be pressed now");
                } else {
                    return lineError(a.line, a.argument + " has no button or toggle");
                }
            } else {
                auto* in = n->Get<engine::TextInput>();
                if (!in) return lineError(a.line, a.argument + " has no text input");
                // Like a button that cannot be pressed, an input that is locked or hidden only
                // earns a warning.
                if (!in->interactable || !n->activeInHierarchy()) {
                    warn("typing into " + a.argument + " ignored: the input cannot be edited now");
                    break;
                }
                in->focused = true;
                in->Type(a.text);
                in->EndEdit();
            }
            break;
        }
        case Action::Kind::Key:
            // The dereference relies on Parse having accepted just the names FromName knows.
            if (!Hotkeys::Press(root, *Hotkeys::FromName(a.argument)))
                warn("key " + a.argument + " had nothing to do");
            break;
        case Action::Kind::Focus:
            if (hooks.focus) hooks.focus(a.on);
            break;
        case Action::Kind::Pause:
            if (hooks.pause) hooks.pause(a.on);
            break;
        case Action::Kind::Clock:
            if (hooks.moveClock) hooks.moveClock(a.seconds);
            break;
        case Action::Kind::Dump:
            // Unlike a click without effect, a dump that cannot be written stops the script.
            if (auto err = SceneDump::WriteFile(root, a.argument); !err.empty())
                return lineError(a.line, err);
            break;
        case Action::Kind::Quit:
            if (hooks.quit) hooks.quit();
            break;
        case Action::Kind::WaitOnline:
            if (hooks.waitOnline) hooks.waitOnline();
            break;
    }
    return {};
}

std::string PrepareScriptedRun(const std::string& file, ScriptRunner& script, GameOptions& game,
                               std::shared_ptr<engine::FakeClock>& clock) {
    // Without a script the clock and the game options stay as they were.
    if (file.empty()) return {};
    // The whole script is checked before the game starts, so a typo costs no run.
    if (auto e = script.LoadFile(file); !e.empty()) return e;
    clock = std::make_shared<engine::FakeClock>(engine::UtcNow());
    // The caller and the game share one FakeClock, so moving it through `clock` changes the time
    // the game reads.
    game.clock = clock;
    return {};
}

}  // namespace scene
