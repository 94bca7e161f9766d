// Headless frame loop with the script.
#include "headless_runner.h"

#include <cmath>
#include <ostream>

#include "engine/clock.h"
#include "scene/scene_dump.h"
#include "scene/script_runner.h"

namespace app {

int HeadlessRunner::Run(GameOptions game, const Options& options, std::ostream& out, std::ostream& err) {
    scene::ScriptRunner script;
    std::shared_ptr<engine::FakeClock> clock;
    if (auto e = scene::PrepareScriptedRun(options.script, script, game, clock); !e.empty()) {
        err << e << '\n';
        return 1;
    }
    GameApp app(game);
    if (!app.error().empty()) {
        err << app.error() << '\n';
        return 1;
    }
    scene::ScriptRunner::Hooks hooks;
    hooks.focus = [&app](bool f) { app.Focus(f); };
    hooks.pause = [&app](bool p) { app.Pause(p); };
    hooks.moveClock = [clock](double s) { clock->AdvanceSeconds(s); };
    hooks.warn = [&err](const std::string& w) { err << w << '\n'; };

    const double step = engine::Runtime::kDefaultFrameStep;
    const auto frames = static_cast<long long>(std::floor(options.runFor / step + 1e-6));
    int code = 0;
    // Actions at time 0 run before the first frame.
    std::string failure = script.RunDue(0, app.root(), hooks);
    for (long long i = 0; i < frames && failure.empty(); ++i) {
        app.Frame(step);
        failure = script.RunDue(app.runtime().time().time(), app.root(), hooks);
    }
    if (failure.empty() && script.pending()) {
        const auto* a = script.pending();
        failure = "script line " + std::to_string(a->line) + ": at " + std::to_string(a->at) +
                  " s is after the end of the run (" + std::to_string(app.runtime().time().time()) +
                  " s of game time); lengthen --run-for";
    }
    if (!failure.empty()) {
        err << failure << '\n';
        code = 1;
    }
    if (!options.dumpScene.empty()) {
        if (auto e = scene::SceneDump::WriteFile(app.root(), options.dumpScene); !e.empty()) {
            err << e << '\n';
            code = 1;
        }
    }
    // The run's progress is kept even when the script failed.
    if (const std::string saveFault = app.SaveAndFlush(); !saveFault.empty()) {
        err << saveFault << '\n';
        code = 1;
    }
    if (code == 0)
        out << "ran " << frames << " frames (" << app.runtime().time().time() << " s of game time)\n";
    return code;
}

}  // namespace app
