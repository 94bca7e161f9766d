// Headless frame loop with the script.
#include "headless_runner.h"

#include <cmath>
#include <memory>
#include <ostream>

#include "engine/clock.h"
#include "scene/scene_dump.h"
#include "scene/script_runner.h"
#include "stop_signal.h"

namespace app {

int HeadlessRunner::Run(GameOptions game, const Options& options, std::ostream& out, std::ostream& err) {
    StopSignal::Install();
    scene::ScriptRunner script;
    std::shared_ptr<engine::FakeClock> clock;
    if (auto e = scene::PrepareScriptedRun(options.script, script, game, clock); !e.empty()) {
        err << e << '\n';
        return 1;
    }
    auto run = std::make_unique<GameApp>(game);
    if (!run->error().empty()) {
        err << run->error() << '\n';
        return 1;
    }
    bool quit = false;
    // Script times count from the start of the whole run, across the restarts of an import.
    double before = 0;
    scene::ScriptRunner::Hooks hooks;
    hooks.focus = [&run](bool f) { run->Focus(f); };
    hooks.pause = [&run](bool p) { run->Pause(p); };
    hooks.moveClock = [clock](double s) { clock->AdvanceSeconds(s); };
    hooks.quit = [&quit] { quit = true; };
    hooks.waitOnline = [&run, &err] {
        if (!run->WaitForBackend()) err << "wayfarer: the game service did not answer within 10 s\n";
    };
    hooks.warn = [&err](const std::string& w) { err << w << '\n'; };

    const double step = engine::Runtime::kDefaultFrameStep;
    const auto frames = static_cast<long long>(std::floor(options.runFor / step + 1e-6));
    int code = 0;
    // Actions at time 0 run before the first frame.
    std::string failure = script.RunDue(0, run->root(), hooks);
    long long ran = 0;
    for (; ran < frames && failure.empty() && !quit && !StopSignal::Requested(); ++ran) {
        run->Frame(step);
        if (run->restartRequested()) {
            // A new save is in place: the run goes on from it, with nothing of this one saved.
            before += run->runtime().time().time();
            run.reset();
            run = std::make_unique<GameApp>(game);
            if (!run->error().empty()) {
                failure = run->error();
                break;
            }
        }
        failure = script.RunDue(before + run->runtime().time().time(), run->root(), hooks);
    }
    const bool stopped = quit || StopSignal::Requested();
    if (failure.empty() && !stopped && script.pending()) {
        const auto* a = script.pending();
        failure = "script line " + std::to_string(a->line) + ": at " + std::to_string(a->at) +
                  " s is after the end of the run (" +
                  std::to_string((before + run->runtime().time().time())) +
                  " s of game time); lengthen --run-for";
    }
    if (!failure.empty()) {
        err << failure << '\n';
        code = 1;
    }
    if (!options.dumpScene.empty()) {
        if (auto e = scene::SceneDump::WriteFile(run->root(), options.dumpScene); !e.empty()) {
            err << e << '\n';
            code = 1;
        }
    }
    // The end of the run is the player leaving; its progress is kept even when the script failed.
    if (const std::string saveFault = run->Quit(); !saveFault.empty()) {
        err << saveFault << '\n';
        code = 1;
    }
    if (code == 0)
        out << (stopped ? "stopped after " : "ran ") << ran << " frames ("
            << (before + run->runtime().time().time()) << " s of game time)\n";
    return code;
}

}  // namespace app
