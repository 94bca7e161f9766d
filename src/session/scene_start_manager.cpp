// Game start and the top bar.
#include "session/scene_start_manager.h"

#include <string>

#include "engine/runtime.h"
#include "progression/get_player_stats.h"
#include "progression/player_main_reference.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "ui/game_hooks.h"
#include "ui/player_main_panel.h"

// Brings the game from the loaded state into play and keeps the top bar in step with Player.
// StartLoad waits for the end of the frame, puts up the profile screen if there is one, and
// StartGame then makes sure a location is selected before it calls the screens' hooks. The bar
// works by comparison: Read methods take the current values, Draw methods show them and remember
// them, and Sync redraws the parts whose remembered value differs. Mirror runs Sync at the end of
// every frame, so code that changes Player need not notify the bar.
void SceneStartManager::StartLoad() {
    StartCoroutine(FirstStartLoad());
}

engine::Routine SceneStartManager::FirstStartLoad() {
    co_await engine::end_of_frame();
    // The profile screen covers the game while exploring already runs beneath it.
    if (CreatePlayerCanvas) engine::Runtime::Current().root().Instantiate(CreatePlayerCanvas);
    // Follows at once, without waiting for the player to finish with the profile screen.
    StartGame();
}

void SceneStartManager::StartGame() {
    // Without a chosen location the game falls back to Murgia. This must come before the hooks
    // below, which start from the current location.
    if (!Player::CurrentWorldLocationLevel.has_value()) {
        Player::CurrentWorldLocationLevel = "Murgia";
        // An existing record is kept, so its progress is not overwritten; a new one takes over the
        // progress held directly in Player.
        if (!Player::locationData->contains("Murgia")) {
            auto rec = std::make_shared<LocationSaveData>();
            rec->currentPoints = Player::CurrentLevelProgress;
            rec->currentMaxPoints = 100;
            rec->maxUnlockedLocation = Player::MaxUnlockedLevel;
            rec->currentLocation = Player::CurrentLevel;
            (*Player::locationData)["Murgia"] = rec;
        }
    }
    GameHooks::Call(&GameHooks::selectCurrentLocation);
    // Refresh waits for the end of the frame, so the bar is drawn after the two hooks below have
    // made their changes.
    StartCoroutine(Refresh());
    GameHooks::Call(&GameHooks::refreshTreasureRewards);
    GameHooks::Call(&GameHooks::startExplore);
}

engine::Routine SceneStartManager::Refresh() {
    co_await engine::end_of_frame();
    RefreshData();
}

// Draws every part whether or not it changed. As each Draw method remembers its values, the next
// Sync does not repeat the work.
void SceneStartManager::RefreshData() {
    DrawHead(ReadHead());
    DrawGold(Player::PlayerGold);
    DrawSilver(Player::PlayerSilver);
    RefreshCurrentExp();
    RefreshPlayerLevelExperience();
}

void SceneStartManager::RefreshCurrentExp() {
    DrawExp(ReadExp());
    // Called here because DrawExp has just remembered the new experience, so Sync would see no
    // difference and would not check the costs.
    CheckSkillCosts();
}

void SceneStartManager::RefreshCurrentGold() {
    DrawGold(Player::PlayerGold);
}

void SceneStartManager::RefreshCurrentSilver() {
    DrawSilver(Player::PlayerSilver);
}

void SceneStartManager::RefreshPlayerLevelExperience() {
    DrawLevelExp(ReadLevelExp());
}

// The argument is not needed: the label shows the total in Player, which is read afresh.
void SceneStartManager::AdditionalSearchAction(int /*AdditionalExp*/) {
    RefreshCurrentExp();
}

void SceneStartManager::Sync() {
    // The skill buttons follow the banks they are bought from: experience, and gold for the special ones.
    bool banks = false;
    // Another notation: every amount is written again.
    if (notation_ != CurrencyConverter::notation) {
        notation_ = CurrencyConverter::notation;
        // An empty optional is unequal to every value, so each comparison below fails and all five
        // parts are redrawn, even though no amount has changed.
        head_.reset();
        exp_.reset();
        gold_.reset();
        silver_.reset();
        levelExp_.reset();
    }
    if (const Head now = ReadHead(); head_ != now) DrawHead(now);
    if (const Exp now = ReadExp(); exp_ != now) {
        DrawExp(now);
        banks = true;
    }
    if (gold_ != Player::PlayerGold) {
        DrawGold(Player::PlayerGold);
        banks = true;
    }
    if (silver_ != Player::PlayerSilver) DrawSilver(Player::PlayerSilver);
    if (const LevelExp now = ReadLevelExp(); levelExp_ != now) DrawLevelExp(now);
    // Left to the end so that experience and gold changing in one frame cause a single check.
    // Silver does not count, as no skill button depends on it here.
    if (banks) CheckSkillCosts();
}

void SceneStartManager::Start() {
    StartCoroutine(Mirror());
}

SceneStartManager::Head SceneStartManager::ReadHead() {
    return {Player::PortraitID, Player::PlayerLevel, Player::CurrentHealth,
            GetPlayerStats::GetPlayerMaxHealth(), Player::PlayerName.value_or("")};
}

SceneStartManager::Exp SceneStartManager::ReadExp() {
    // The wisdom label starts at level 500; 499 still gives the plain one. As the choice is part
    // of the compared value, crossing that level redraws the label even if no points changed.
    return {Player::MaxUnlockedLevel >= 500, Player::PlayerCurrentExp, Player::PlayerCurrentWisdom};
}

SceneStartManager::LevelExp SceneStartManager::ReadLevelExp() {
    return {Player::PlayerCurrentLevelExp, Player::PlayerCurrentLevelEpxToLevelUp};
}

void SceneStartManager::DrawHead(const Head& now) {
    // Remembered before the panel is tested, so a missing panel does not cause a new attempt each
    // frame. A panel attached later shows these values only after RefreshData or their next
    // change.
    head_ = now;
    auto* p = playerMainPanel;
    if (!p) return;
    if (p->Portrait && playerMainReference)
        p->Portrait->picture = playerMainReference->portraitDatabase.PictureOf(now.portrait);
    if (p->PlayerNameLabel) p->PlayerNameLabel->SetText(now.name);
    if (p->PlayerLevelLabel) p->PlayerLevelLabel->SetText(CurrencyConverter::CurrencyToString(now.level));
    if (p->PlayerHealthLabel)
        p->PlayerHealthLabel->SetText(CurrencyConverter::CurrencyToString(now.health) + " / " +
                                      CurrencyConverter::CurrencyToString(now.maxHealth));
    // Health 30 of 120 fills the bar to 0.25. The casts matter, since whole-number division would
    // give 0, and a maximum of 0 or less gives an empty bar instead of a division by zero.
    if (p->PlayerHealthBar)
        p->PlayerHealthBar->SetFill(
            now.maxHealth > 0 ? static_cast<float>(now.health) / static_cast<float>(now.maxHealth) : 0.f);
}

void SceneStartManager::DrawExp(const Exp& now) {
    exp_ = now;
    if (!playerMainPanel || !playerMainPanel->PlayerExperienceLabel) return;
    auto* l = playerMainPanel->PlayerExperienceLabel;
    l->SetTerm(now.wisdom ? "EXP_WISDOM_LABEL" : "EXP_LABEL");
    // Both parameters are set for either term, so the text has its values whichever label is
    // chosen.
    l->SetParameter("EXP", CurrencyConverter::CurrencyToString(static_cast<double>(now.exp)));
    l->SetParameter("WISDOM", CurrencyConverter::CurrencyToString(static_cast<double>(now.wisdomPoints)));
}

void SceneStartManager::DrawGold(std::int32_t now) {
    gold_ = now;
    if (playerMainPanel && playerMainPanel->PlayerGoldLabel)
        playerMainPanel->PlayerGoldLabel->SetText(CurrencyConverter::CurrencyToString(now));
}

void SceneStartManager::DrawSilver(std::int32_t now) {
    silver_ = now;
    if (playerMainPanel && playerMainPanel->PlayerSilverLabel)
        playerMainPanel->PlayerSilverLabel->SetText(CurrencyConverter::CurrencyToString(now));
}

void SceneStartManager::DrawLevelExp(const LevelExp& now) {
    levelExp_ = now;
    if (!playerMainPanel) return;
    if (auto* l = playerMainPanel->PlayerCurrentLevelExperienceLabel)
        l->SetText(CurrencyConverter::CurrencyToString(static_cast<double>(now.exp)) + "/" +
                   CurrencyConverter::CurrencyToString(static_cast<double>(now.need)));
    // The same guard as for health: 250 of 1000 gives 0.25, and a need of 0 leaves the bar empty.
    if (auto* bar = playerMainPanel->PlayerCurrentLevelExperianceBar)
        bar->SetFill(now.need > 0 ? static_cast<float>(now.exp) / static_cast<float>(now.need) : 0.f);
}

void SceneStartManager::CheckSkillCosts() {
    GameHooks::Call(&GameHooks::checkSkillCosts);
}

// Loops for as long as the coroutine lives. The wait in each pass is essential: without it the
// loop would never give control back to the engine.
engine::Routine SceneStartManager::Mirror() {
    for (;;) {
        co_await engine::end_of_frame();
        Sync();
    }
}
