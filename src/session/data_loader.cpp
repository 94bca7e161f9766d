// The loading sequence.
#include "session/data_loader.h"

#include "engine/animation.h"
#include "engine/group.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "session/save_load_data.h"
#include "session/scene_start_manager.h"
#include "state/first_location.h"
#include "state/player.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

// The lookups come before the routine starts, as `Loading` runs on these pointers. Each is tested
// before use, so a scene without one of the components skips its steps and still reaches the end.
void DataLoader::Load() {
    auto& rt = engine::Runtime::Current();
    canvas = rt.FindObjectOfType<CanvasManager>();
    saveLoadData = rt.FindObjectOfType<SaveLoadData>();
    sceneStart = rt.FindObjectOfType<SceneStartManager>();
    StartCoroutine(Loading());
}

engine::Routine DataLoader::Loading() {
    // 1. The state, before any tick of the scene.
    if (saveLoadData) saveLoadData->OnLoad();
    co_await engine::wait_seconds(2);

    // 2. The game proper.
    if (sceneStart) {
        if (Player::isNextStart)
            sceneStart->StartGame();
        else
            sceneStart->StartLoad();
    }
    VersionCheck();
    co_await engine::wait_seconds(1);

    // 3. Location progress.
    LoadCurrentProgress();
    co_await engine::wait_seconds(1);

    // 4. Autosave, cartography, the screen fades, content locks, the elixir that ran meanwhile.
    if (saveLoadData) saveLoadData->startSave();
    CreateCartographyPanel();
    if (auto* g = node()->Get<engine::Group>()) {
        // The group stops taking input as soon as the fade starts, so the game below can be used
        // while the screen is still partly visible. The alpha goes from 1 to 0 in one second, the
        // same as the wait before `Destroy`; the two lengths have to change together.
        g->interactable = false;
        g->blocksRaycasts = false;
        // The clip only keeps time; the screen itself fades with it, over the second it is kept.
        engine::Runtime::Current().tweens().Add(this, 1.0, false, [g](float t) { g->alpha = 1.f - t; });
    }
    if (auto* anim = node()->FindInChildren<engine::Animation>()) anim->Play("FadeOut");
    CheckContentLocks();
    AddElixirExpAfter();
    co_await engine::wait_seconds(1);

    // 5. Done: destroying the screen ends this routine.
    SaveLoadData::isDataLoaded = true;
    // The flag above is set first, because nothing after this call can be relied on to run. The
    // wait that follows is the point where the routine is left.
    node()->Destroy();
    co_await engine::next_frame();
}

// Brings a save from another version up to date, once per version: the new version is stored at
// the end, and the next check returns early. The running version comes from the platform, or from
// the built-in constant when the platform has none.
void DataLoader::VersionCheck() {
    auto& p = engine::Platform::Instance();
    const std::string running = p.version ? p.version->Version() : std::string(WAYFARER_VERSION);
    // A save with no version at all counts as different, which `has_value` makes sure of.
    if (Player::GameVersion.value_or("") == running && Player::GameVersion.has_value()) return;
    // The record itself decides whether there is work to do. A later version change finds it in
    // place and only updates `GameVersion`. The map is filled first, and then the current location
    // and its record are set from the player.
    if (!Player::locationData->contains(kFirstLocation)) {
        PopulateWorldMap();
        Player::CurrentWorldLocationLevel = kFirstLocation;
        (*Player::locationData)[kFirstLocation] = FirstLocation::RecordFromPlayer(50);
        if (saveLoadData) saveLoadData->OnSave();
    }
    Player::GameVersion = running;
}

void DataLoader::CreateCartographyPanel() {
    // `cart` guards against a second panel: once it is set, the panel is not created again. A
    // missing template or world canvas skips only the panel, and the two hooks below are called
    // all the same.
    if (canvas && canvas->Cartography && canvas->WorldCanvas && !canvas->cart) {
        canvas->cart = canvas->WorldCanvas->node()->Instantiate(canvas->Cartography);
        if (canvas->cart) {
            canvas->CartographyCanvas = canvas->cart->Get<engine::Group>();
            if (canvas->CartographyCanvas) {
                canvas->CartographyCanvas->alpha = 1.f;
                canvas->CartographyCanvas->interactable = true;
                canvas->CartographyCanvas->blocksRaycasts = true;
            }
        }
    }
    if (canvas) canvas->isMain = true;
    GameHooks::Call(&GameHooks::openCartography);
    GameHooks::Call(&GameHooks::startCartographyIncome);
}

void DataLoader::PopulateWorldMap() {
    GameHooks::Call(&GameHooks::populateWorldMap);
}
void DataLoader::LoadCurrentProgress() {
    GameHooks::Call(&GameHooks::loadCurrentProgress);
}
void DataLoader::CheckContentLocks() {
    GameHooks::Call(&GameHooks::checkContentLocks);
}
void DataLoader::AddElixirExpAfter() {
    GameHooks::Call(&GameHooks::addElixirExpAfter);
}
