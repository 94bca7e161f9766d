// Hero main panel.
#include "progression/player_level_up_panel.h"

#include <string>

#include "engine/runtime.h"
#include "progression/hero_level_up.h"
#include "progression/player_main_reference.h"
#include "state/currency_converter.h"
#include "state/player.h"

// Fills the hero main panel from Player: name, portrait, level and experience. The experience
// block with its progress bar is left to the linked hero-level component, which redraws from the
// same Player fields. The portrait needs the content's list, found on first use and then kept.
void PlayerLevelUpPanel::LoadPlayerData() {
    if (!playerMainReference && engine::Runtime::HasCurrent())
        playerMainReference = engine::Runtime::Current().FindObjectOfType<PlayerMainReference>();
    if (PlayerName) PlayerName->SetText(Player::PlayerName.value_or(""));
    if (PlayerProfile && playerMainReference)
        PlayerProfile->picture = playerMainReference->portraitDatabase.PictureOf(Player::PortraitID);
    // A translated term: a fixed word before the number would show Polish to every player.
    if (PlayerLevel) {
        PlayerLevel->SetTerm("HERO_LEVEL");
        PlayerLevel->SetParameter("LEVEL", CurrencyConverter::CurrencyToString(Player::PlayerLevel));
    }
    if (CurrentExperiance)
        CurrentExperiance->SetText(
            CurrencyConverter::CurrencyToString(Player::PlayerCurrentLevelExp) + "/" +
            CurrencyConverter::CurrencyToString(Player::PlayerCurrentLevelEpxToLevelUp));
    // Inside this class the name means the member pointer, which hides the type of the same name.
    if (HeroLevelUP) {
        HeroLevelUP->CheckButton();
        HeroLevelUP->ShowLevel();
    }
}
