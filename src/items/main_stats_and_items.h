// The hero equipment panel: the six equipment slots and the mount, the hero's totals and the
// total item power.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/label.h"
#include "state/records.h"

class ArtifactController;
class AtributeData;
class HeroLevelUP;
class InventoryManager;
class PlayerMainPanel;

class MainStatsAndItems : public engine::Component {
  public:
    // Redraws the panel; runs when it is shown and after every equipment change.
    void WhenShow();
    // WhenShow, then hides the level-up indicator of the top bar.
    void WhenShowLevelUp();
    // Item power of the weapon, armour, boots and ring slots (empty slots count 0).
    static int GetAllItemPower();

    void OnEnable() override { WhenShow(); }

    AtributeData* WeaponData = nullptr;
    AtributeData* ArmorData = nullptr;
    AtributeData* IntelectData = nullptr;
    AtributeData* SpeedData = nullptr;
    AtributeData* LuckData = nullptr;
    AtributeData* HealthData = nullptr;
    AtributeData* MountData = nullptr;
    engine::Label* lblItemPower = nullptr;  // parameter "POWER"
    engine::Label* AllPlayerDamage = nullptr;
    engine::Label* AllPlayerArmor = nullptr;
    engine::Label* AllPlayerIntelect = nullptr;
    engine::Label* AllPlayerSpeed = nullptr;
    engine::Label* AllPlayerLuck = nullptr;
    engine::Label* AllPlayerHealth = nullptr;
    engine::Label* MountBonus = nullptr;  // parameter "BONUS"
    InventoryManager* inventory = nullptr;
    HeroLevelUP* heroLevelUP = nullptr;  // found when first needed
    PlayerMainPanel* playerMainPanel = nullptr;
    ArtifactController* artifact = nullptr;  // the artifact grid shown with the statistics

    std::string kindName() const override { return "MainStatsAndItems"; }

  private:
    void RefreshArtifacts();
    void ShowSlot(AtributeData* data, const InventoryItem* item, const std::string& picture);
};
