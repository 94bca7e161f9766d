// Fuzz target of run scripts (--script): the parser, then the headless run that plays the script.
//
// The input is a script. It runs headless as `wayfarer --headless --script` does, for as long as
// its actions need and at most 12 seconds of game time; its scene dumps go to the scratch folder.
//
// Invariants: no crash, sanitizer report or hang; a bad script is refused with "script line N: ..."
// naming a line of the script; a run ends with 0, or 1 and a message; the save it leaves (if any)
// loads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fuzz_game.h"
#include "fuzz_support.h"
#include "headless_runner.h"
#include "scene/script_runner.h"
#include "state/save_file.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLongestRun = 12;

int Lines(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// The script with every dump written to `file` instead of where it says.
std::string DumpsTo(std::string_view text, const scene::ScriptRunner& parsed, const std::string& file) {
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const auto nl = text.find('\n', from);
        lines.emplace_back(text.substr(from, nl == std::string_view::npos ? nl : nl - from));
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    for (const auto& a : parsed.actions()) {
        if (a.kind != scene::ScriptRunner::Action::Kind::Dump) continue;
        char at[32];
        std::snprintf(at, sizeof at, "%.17g", a.at);
        lines[a.line - 1] = std::string("at ") + at + " dump " + file;
    }
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    scene::ScriptRunner parsed;
    if (const std::string fault = parsed.Parse(text); !fault.empty()) {
        FUZZ_CHECK(fault.starts_with("script line "), fault);
        const int line = std::atoi(fault.c_str() + std::string_view("script line ").size());
        FUZZ_CHECK(line >= 1 && line <= Lines(text), "the refused line is not in the script: " + fault);
        FUZZ_CHECK(parsed.actions().empty(), "a refused script kept actions");
        return 0;
    }
    double last = 0;
    for (const auto& a : parsed.actions()) {
        FUZZ_CHECK(a.line >= 1 && a.line <= Lines(text), "an action has no line of the script");
        FUZZ_CHECK(a.at >= last, "actions out of time order");
        last = a.at;
    }

    const fs::path folder = fuzz::FreshFolder("script");
    fuzz::WriteFile(folder / "run.script", DumpsTo(text, parsed, (folder / "scene.json").string()));
    const fs::path dataDir = folder / "data";
    fs::create_directories(dataDir);
    engine::Log::Clear();

    app::HeadlessRunner::Options run;
    run.runFor = std::min(last + 1, kLongestRun);
    run.script = (folder / "run.script").string();
    GameOptions game = fuzz::RepeatableOptions(dataDir);
    game.clock.reset();  // the run gives itself the clock its script moves
    std::ostringstream out, err;
    const int code = app::HeadlessRunner::Run(game, run, out, err);
    FUZZ_CHECK(code == 0 || code == 1, "exit code " + std::to_string(code));
    FUZZ_CHECK(code == 0 || !err.str().empty(), "a failed run without a message");
    const auto logged = fuzz::FaultInLog();
    FUZZ_CHECK(!logged, logged.value_or(""));

    SaveLoadReport report = SaveFile(dataDir).Load();
    // A run that ended before the loading sequence had a state to save leaves no file.
    FUZZ_CHECK(report.outcome == SaveLoadOutcome::Loaded || report.outcome == SaveLoadOutcome::NewGame,
               "the run's save does not load: " + report.message);
    return 0;
}
