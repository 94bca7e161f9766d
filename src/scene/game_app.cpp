// The game object: platform, content, engine and scene.
#include "scene/game_app.h"

#include <chrono>
#include <thread>

#include "diagnostics/crashlitics.h"
#include "engine/clock.h"
#include "engine/content_dir.h"
#include "engine/content_faults.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/picture_map.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "online/backend_address.h"
#include "online/play_fab_log_in.h"
#include "platform/desktop_store.h"
#include "platform/local_crash_reporter.h"
#include "platform/local_platform.h"
#include "scene/debug_panel.h"
#include "scene/game_settings.h"
#include "scene/main_scene.h"
#include "session/save_load_data.h"
#include "state/currency_converter.h"
#include "state/player.h"

// Brings a run up in a fixed order: platform services, content, settings, then the runtime and the
// scene in it. The services come first because the data folder and the store are reached through
// them, and the settings are in the runtime before the scene is built, so components can read
// them. The first fault is kept in error_ and the later steps that depend on content are skipped,
// yet the runtime is created regardless, so its accessors work after a failure. From then on the
// owner drives frames, may wait for the game service, and ends with Quit, which saves before the
// destructor drops the scene.
GameApp::GameApp(const GameOptions& options) {
    // A new run starts from the static start values, whatever an earlier run in this process left.
    Player::ResetToStart();
    SaveLoadData::isDataLoaded = false;

    platform::InstallLocalPlatform(options.dataDir, options.offline);
    engine::SetWallClock(options.clock);
    if (options.seed) engine::Random::Seed(*options.seed);

    if (auto err = engine::ContentDir::Locate(options.contentDir); !err.empty()) error_ = err;
    auto& loc = engine::Localization::Instance();
    if (error_.empty()) {
        if (auto err = loc.LoadFolder(engine::ContentDir::File("lang")); !err.empty()) error_ = err;
    }
    if (error_.empty()) {
        if (auto err = engine::PictureMap::Instance().LoadFolder(engine::ContentDir::Path()); !err.empty())
            error_ = err;
    }

    const auto dataFolder = engine::Platform::Instance().dataFolder->Path();
    auto& services = engine::Platform::Instance();
    services.crashReporting = options.crashReports ? std::make_shared<platform::LocalCrashReporter>(
                                                         dataFolder, services.version->Version())
                                                   : nullptr;
    GameSettings settings = GameSettings::Load(dataFolder);
    if (!options.language.empty()) {
        // A language given for the run is also written to the settings file, so it remains for the
        // next run. An unknown one changes nothing there, and is reported only if no earlier
        // fault, such as missing language files, explains it.
        if (loc.HasLanguage(options.language)) {
            settings.language = options.language;
            settings.Save(dataFolder);
        } else if (error_.empty()) {
            error_ = "unknown language \"" + options.language + "\"";
        }
    }
    // Falls back to English for display only; the stored choice is not changed.
    loc.SetCurrentLanguage(loc.HasLanguage(settings.language) ? settings.language : "en");
    CurrencyConverter::notation = settings.notation;
    if (options.demoStore || settings.demoStore)
        engine::Platform::Instance().store =
            std::make_shared<platform::DesktopStore>(platform::DesktopStore::Mode::Demo);

    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->PerRun<GameSettings>() = settings;
    runtime_->time().setTimeScale(options.timeScale);
    // The list is shared by the whole process, so it is emptied before the build adds to it;
    // otherwise faults of an earlier run would stop this one.
    engine::ContentFaults::Clear();
    if (error_.empty()) MainScene::Build(runtime_->root());
    if (error_.empty() && options.debugPanel) DebugPanel::Build(runtime_->root());
    if (error_.empty() && options.crashTest) runtime_->root().AddChild("CrashTest")->Add<CrashliticsTester>();
    // An option that is set but empty still wins over the settings and turns online play off for
    // this run.
    const std::string backend = options.backendAddress.value_or(settings.backendAddress);
    if (auto* login = runtime_->FindObjectOfType<PlayFabLogIn>()) {
        // A faulty address from the settings file leaves online play off; the command line and
        // the options window refuse one before it gets there.
        const auto fault = online::CheckBackendAddress(backend);
        if (backend.empty() || fault == online::AddressFault::None)
            login->backendAddress = backend;
        else
            engine::Log::Warning("the game service address \"" + backend +
                                 "\" is not used: " + online::DescribeAddressFault(fault));
    }
    // The game does not play on with broken content: every fault is named at once.
    for (const auto& fault : engine::ContentFaults::All()) error_ += (error_.empty() ? "" : "\n") + fault;
    // The launch: the engine holds it until the components have started.
    if (error_.empty()) runtime_->SendFocus(true);
}

GameApp::~GameApp() {
    // The scene goes first, while the run's clock is still installed, so anything that reads the
    // time during teardown gets the same clock.
    runtime_.reset();
    engine::SetWallClock(nullptr);
}

std::string GameApp::Quit() {
    // The leaving path runs before the save, so that what components change on quitting is in the
    // file.
    runtime_->SendQuit();
    return SaveAndFlush();
}

std::string GameApp::SaveAndFlush() {
    auto* save = runtime_->FindObjectOfType<SaveLoadData>();
    // Before the state is loaded the game holds only start values, and saving them would overwrite
    // the player's progress.
    if (!save || !save->stateLoaded()) return {};
    save->OnSave();
    save->Flush();
    return save->SaveFailure().value_or("");
}

bool GameApp::WaitForBackend(double limitSeconds) {
    // Measured on the steady clock, so neither a test clock nor a change of the device time moves
    // the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // A few quiet frames in a row: an answer's handler may send the next call.
    for (int quiet = 0; quiet < 3;) {
        auto* login = runtime_->FindObjectOfType<PlayFabLogIn>();
        if (!login) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        const bool idle = login->Pending() == 0;
        const float scale = runtime_->time().timeScale();
        // A scale of zero lets the frame run without moving game time; the previous scale is put
        // back after each frame.
        runtime_->time().setTimeScale(0);
        runtime_->Frame(0.001);
        runtime_->time().setTimeScale(scale);
        // Any busy frame starts the count again: idle, idle, busy, idle gives 1, 2, 0, 1, and two
        // more idle frames are needed.
        quiet = idle ? quiet + 1 : 0;
        if (!idle) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
