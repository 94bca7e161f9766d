// wayfarer: the desktop game, the headless runner and the content check.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>

#include "desktop_runner.h"
#include "headless_runner.h"
#include "online/backend_address.h"
#include "platform/local_platform.h"
#include "platform/reminder_process.h"
#include "scene/game_app.h"

namespace {

// Loads every content file into a game on a throw-away data folder and reports the first fault.
int validateContent(GameOptions game) {
    // The random number in the name keeps two checks that run at the same time out of each other's
    // folder, and the player's own save and settings are not touched because the game gets this
    // folder as its data folder.
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) /
                     ("wayfarer-validate-" + std::to_string(std::random_device{}()));
    game.dataDir = dir.string();
    int code = 0;
    {
        // The constructor does the loading, so `error()` can be read straight away. The inner
        // scope destroys the game before the folder is removed below; removed earlier, the folder
        // could be in use or written again by a game that is still alive.
        GameApp app(game);
        if (!app.error().empty()) {
            std::cerr << "content error: " << app.error() << '\n';
            code = 1;
        } else {
            std::cout << "content is valid\n";
        }
    }
    // The overload with an error code does not throw, so a folder that cannot be removed leaves
    // the result of the check as it was.
    std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Wayfarer, an idle role-playing game."};
    GameOptions game;
    std::string lang;
    std::uint64_t seed = 0;
    bool headless = false, validate = false, remind = false;
    app::HeadlessRunner::Options headlessOptions;
    app::DesktopRunner::Options desktop;

    cli.add_option("--data-dir", game.dataDir,
                   "Folder of the save file and settings (default: the XDG data folder)");
    cli.add_option("--content-dir", game.contentDir,
                   "Folder of the game content (default: beside the program or the source tree)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--lang", lang, "Language of the game, kept as the player's setting")
        ->check(CLI::IsMember({"en", "pl"}));
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source, for repeatable runs");
    cli.add_flag("--offline", game.offline, "Behave as if no network were reachable");
    cli.add_flag("--demo-store", game.demoStore,
                 "Demo store: packs sold for money are granted after a demo question, unpaid");
    std::string backend;
    auto* backendOpt =
        cli.add_option("--backend", backend,
                       "Address of the game service for this run (http://HOST:PORT or https://...; "
                       "\"\" for none); otherwise the one set in the options")
            ->check([](const std::string& address) {
                // A CLI11 check returns an empty string to accept and a message to refuse. The
                // empty address is let through before the address check because it has a meaning
                // of its own here: no game service for this run.
                if (address.empty()) return std::string{};
                return online::DescribeAddressFault(online::CheckBackendAddress(address));
            });
    cli.add_option("--time-scale", game.timeScale, "Game time per real second (1 is normal speed)")
        ->check(CLI::Range(0.0f, 1000.0f));
    auto* shot = cli.add_option("--screenshot", desktop.screenshot, "Write a PNG of the window and exit");
    auto* shotAfter = cli.add_option("--screenshot-after", desktop.screenshotAfter,
                                     "Seconds of game time before the screenshot (default 0)")
                          ->check(CLI::NonNegativeNumber);
    shotAfter->needs(shot);
    cli.add_flag("--report-start", desktop.reportStart,
                 "Tell when the first frame was shown and when the game became playable");
    // Names accepted by --renderer. The transformer below replaces the typed name, in upper or
    // lower case, by the enum value before it is stored, and refuses other names as bad usage.
    const std::map<std::string, app::DesktopRunner::Options::Drawing> drawings{
        {"auto", app::DesktopRunner::Options::Drawing::Auto},
        {"opengl", app::DesktopRunner::Options::Drawing::OpenGl},
        {"software", app::DesktopRunner::Options::Drawing::Software}};
    cli.add_option("--renderer", desktop.drawing,
                   "How the window is drawn: opengl, software (in memory, no graphics card needed) or auto "
                   "(software where there is no graphics card or software OpenGL is asked for)")
        ->transform(CLI::CheckedTransformer(drawings, CLI::ignore_case));
    cli.add_option("--width", desktop.width, "Window width in pixels")->check(CLI::Range(270, 8192));
    cli.add_option("--height", desktop.height, "Window height in pixels")->check(CLI::Range(480, 8192));
    auto* headlessFlag =
        cli.add_flag("--headless", headless, "Run without a window, as fast as possible, then save and exit");
    auto* runFor =
        cli.add_option("--run-for", headlessOptions.runFor, "Headless: seconds to run (frames of 1/60 s)")
            ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", headlessOptions.script,
                   "Script of timed actions, headless or in the window (at SECONDS "
                   "click|type|focus|pause|clock|dump|quit ...)")
        ->check(CLI::ExistingFile);
    auto* frameByFrame = cli.add_flag("--frame-by-frame", headlessOptions.frameByFrame,
                                      "Headless: run every frame and all display work, as a drawn game "
                                      "does (slower; the same results)");
    auto* dump = cli.add_option("--dump-scene", headlessOptions.dumpScene,
                                "Headless: write the scene as JSON at the end");
    auto* validateFlag =
        cli.add_flag("--validate-content", validate, "Load every content file, report faults and exit");
    auto* remindFlag = cli.add_flag("--remind", remind,
                                    "Without a window: show the reminders of the closed game when they fall "
                                    "due, then exit (the game starts this itself when it closes)");
    cli.add_flag("--crash-test", game.crashTest,
                 "Raise a test exception in the first frame, to check the crash reports (the run ends "
                 "with a report in crash-reports/ of the data folder and a failure status)");
    cli.add_flag("--debug-panel", game.debugPanel,
                 "Show the developer panel: buttons that change the state to reach later content quickly");
    // The ways to run are kept apart here, so the order of the `if`s after parsing does not decide
    // between two of them. `excludes` works in both directions, so one call for each pair is
    // enough.
    remindFlag->excludes(headlessFlag)->excludes(shot)->excludes(validateFlag);
    runFor->needs(headlessFlag);
    frameByFrame->needs(headlessFlag);
    dump->needs(headlessFlag);
    // `needs` works in one direction only. Together with the line for `runFor` above, this makes
    // the two options a pair: a headless run has no window to close, so its length must be given.
    // --script is left free because both runners take it.
    headlessFlag->needs(runFor);
    headlessFlag->excludes(shot);
    validateFlag->excludes(headlessFlag)->excludes(shot);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 exits 0 for --help and 106 for bad options; bad usage is 2 here, as in most tools.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    // Without --lang the field stays as GameOptions sets it, so an empty string does not replace
    // the language.
    if (!lang.empty()) game.language = lang;
    game.crashReports = true;
    // The count tells whether the option was given, as the value cannot: --seed 0 is a seed like
    // any other and must not be taken for "no seed".
    if (seedOpt->count() > 0) game.seed = seed;
    // Asked by count for the same reason: --backend "" means no service for this run, while
    // leaving the option out means the address set in the game's options.
    if (backendOpt->count() > 0) game.backendAddress = backend;

    // --script is parsed into the headless options only, so the window's runner gets its copy
    // here, after parsing.
    desktop.script = headlessOptions.script;

    const std::filesystem::path dataFolder =
        game.dataDir.empty() ? platform::XdgDataFolder::DefaultPath() : std::filesystem::path(game.dataDir);
    // Both of these return before the reminder process is started at the end. A reminder run that
    // got that far would start another one each time it finished.
    if (remind) return platform::RunReminders(dataFolder);
    if (validate) return validateContent(game);
    // The exit code is kept while the reminder process is started. A fault there is only reported
    // on the error stream and does not turn a good run into a failed one.
    const int code = headless ? app::HeadlessRunner::Run(game, headlessOptions, std::cout, std::cerr)
                              : app::DesktopRunner::Run(game, desktop, std::cerr);
    // The game has left: its reminders are shown by a process of their own while it is closed.
    if (const std::string fault = platform::StartReminderProcess(dataFolder); !fault.empty())
        std::cerr << "wayfarer: " << fault << '\n';
    return code;
}
