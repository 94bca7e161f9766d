/*
 * Turns the choices of a first start into the static fields of Player. The arrows, the picture and
 * the final commit share one number, id, which the arrows keep between 0 and maxPortrait.
 * CreatePlayer measures the name and starts one of two coroutines: a short message, or the commit.
 * The commit writes the Player fields before it calls a hook, fades the screen, starts the
 * tutorial and destroys the screen last.
 */
#include "scene/create_profile.h"

#include <algorithm>

#include "engine/group.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "progression/portrait_database.h"
#include "scene/game_settings.h"
#include "state/internet_checker.h"
#include "state/player.h"
#include "ui/game_hooks.h"

// Redraws from the current id and language, so enabling the screen again keeps the portrait
// already chosen.
void CreateProfile::OnEnable() {
    ShowPortrait();
    MarkLanguage();
    const auto& version = engine::Platform::Instance().version;
    if (GameVersionLabel) GameVersionLabel->SetParameter("VERSION", version ? version->Version() : "");
    // The platform's analytics service has no desktop counterpart: the start is only logged.
    engine::Log::Debug("game start: profile screen shown");
}

void CreateProfile::MarkLanguage() {
    const std::string& current = engine::Localization::Instance().CurrentLanguage();
    // Restyles the whole row of buttons, so the previously marked language falls back to "tab"
    // without being remembered.
    for (auto& [language, button] : languageButtons)
        if (button) button->node()->layout.style = language == current ? "primary" : "tab";
}

void CreateProfile::ShowPortrait() {
    if (Portrait && portrait) Portrait->picture = portrait->PictureOf(id);
}

// maxPortrait is the highest valid id, not a count. With maxPortrait 5, a press at 4 gives 5 and
// disables the right arrow at once, without waiting for a press that has no effect. Moving right
// also frees the left arrow.
void CreateProfile::MoveRight() {
    ++id;
    if (id >= maxPortrait) {
        id = maxPortrait;
        if (btnRight) btnRight->interactable = false;
    } else if (btnRight) {
        btnRight->interactable = true;
    }
    if (btnLeft) btnLeft->interactable = true;
    ShowPortrait();
}

// Mirror of MoveRight: a press at 1 gives 0 and disables the left arrow.
void CreateProfile::MoveLeft() {
    --id;
    if (id <= 0) {
        id = 0;
        if (btnLeft) btnLeft->interactable = false;
    } else if (btnLeft) {
        btnLeft->interactable = true;
    }
    if (btnRight) btnRight->interactable = true;
    ShowPortrait();
}

// Counts lead bytes only. A two-byte letter such as 0xC3 0xA9 adds 1, and a four-byte character
// adds 2, so two emoji already reach the minimum of 4.
int CreateProfile::NameLength(const std::string& utf8) {
    int units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        units += c >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
    }
    return units;
}

void CreateProfile::CreatePlayer() {
    if (starting_) return;
    const std::string name = field ? field->text() : std::string();
    if (NameLength(name) < kMinNameLength)
        StartCoroutine(ShowInfo());
    else
        StartCoroutine(StartGame());
}

void CreateProfile::SetLanguage(const std::string& LanguageName) {
    auto& loc = engine::Localization::Instance();
    if (!loc.HasLanguage(LanguageName)) return;
    loc.SetCurrentLanguage(LanguageName);
    MarkLanguage();
    // The run's settings, so a later change in the options window keeps this choice.
    if (engine::Runtime::HasCurrent()) {
        GameSettings& settings = GameSettings::Running();
        settings.language = LanguageName;
        settings.SaveRunning();
    }
}

engine::Routine CreateProfile::ShowInfo() {
    if (!loginInfo) co_return;
    loginInfo->SetActive(true);
    co_await engine::wait_seconds(3);
    loginInfo->SetActive(false);
}

engine::Routine CreateProfile::StartGame() {
    starting_ = true;
    Player::isLoggedIn = true;
    Player::PlayerName = field ? field->text() : std::string();
    Player::PortraitID = id;
    Player::isNextStart = true;
    // The portrait picked here counts as owned in the collections. The range check is needed
    // because maxPortrait is set apart from the size of Avatars.
    if (Player::collectionItemsBuyed && portrait && id >= 0 &&
        static_cast<std::size_t>(id) < portrait->Avatars.size())
        Player::collectionItemsBuyed->insert(portrait->Avatars[static_cast<std::size_t>(id)].id);
    // Read once before the fade, so publishing and the later sign-in act on the same answer even
    // if the connection changes meanwhile.
    const bool online = InternetChecker::isInternetConnected();
    if (online && GameHooks::Running().isLoggedIn && GameHooks::Running().isLoggedIn())
        GameHooks::Call(&GameHooks::publishProfile, *Player::PlayerName, id);

    engine::Node* screen = ParentObject ? ParentObject : node();
    if (auto* group = screen->Get<engine::Group>())
        engine::Runtime::Current().tweens().Add(group, 0.7, false,
                                                [group](float t) { group->alpha = 1.f - t; });
    // Must match the tween's 0.7 s, or the screen would vanish mid-fade or linger after it. The
    // wait happens even when there is no group to fade.
    co_await engine::wait_seconds(0.7);
    GameHooks::Call(&GameHooks::startTutorial);
    screen->SetActive(false);
    if (online) GameHooks::Call(&GameHooks::platformSignIn);
    // Last, because without a ParentObject the destroyed node is the one this component sits on.
    screen->Destroy();
}
