// The game object: platform, content, engine and scene.
#include "scene/game_app.h"

#include "engine/clock.h"
#include "engine/content_dir.h"
#include "engine/content_faults.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/picture_map.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "platform/local_platform.h"
#include "scene/game_settings.h"
#include "scene/main_scene.h"
#include "session/save_load_data.h"
#include "state/player.h"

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
    GameSettings settings = GameSettings::Load(dataFolder);
    if (!options.language.empty()) {
        if (loc.HasLanguage(options.language)) {
            settings.language = options.language;
            settings.Save(dataFolder);
        } else if (error_.empty()) {
            error_ = "unknown language \"" + options.language + "\"";
        }
    }
    loc.SetCurrentLanguage(loc.HasLanguage(settings.language) ? settings.language : "en");

    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->time().setTimeScale(options.timeScale);
    engine::ContentFaults::Clear();
    if (error_.empty()) MainScene::Build(runtime_->root());
    // The game does not play on with broken content: every fault is named at once.
    for (const auto& fault : engine::ContentFaults::All()) error_ += (error_.empty() ? "" : "\n") + fault;
    // The launch: the engine holds it until the components have started.
    if (error_.empty()) runtime_->SendFocus(true);
}

GameApp::~GameApp() {
    runtime_.reset();
    engine::SetWallClock(nullptr);
}

std::string GameApp::Quit() {
    runtime_->SendQuit();
    return SaveAndFlush();
}

std::string GameApp::SaveAndFlush() {
    auto* save = runtime_->FindObjectOfType<SaveLoadData>();
    if (!save || !save->stateLoaded()) return {};
    save->OnSave();
    save->Flush();
    return save->SaveFailure().value_or("");
}
