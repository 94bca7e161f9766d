// OrbManager: the orb panel; the orb gains a level from watched ads and lasting bonuses with it.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/slider.h"
#include "progression/orb_database.h"

class OrbManager : public engine::Component {
  public:
    void Start() override { OnShow(); }

    void OnShow();
    // After every completed ad: redraws the progress and levels the orb up when it is full.
    void Refresh();
    void LevelUp();
    void AddBonusOnLevelUp(int level);
    void RefreshCurrentLabel();
    void RefreshNextLabel(int level);

    int HighestLevel() const { return static_cast<int>(orbDatabase.Data.size()) - 1; }
    // Percent in the game's default number form: 2.5, 10, 0.3.
    static std::string FormatBonus(float value);

    engine::Slider* progressToLevelUp = nullptr;
    engine::Image* progressFill = nullptr;  // the drawn bar of the slider
    engine::Label* progressLabel = nullptr;
    engine::Label* currentLevelLabel = nullptr;  // "LEVEL"
    OrbDatabase orbDatabase;
    engine::Label* ExpForBackBonusLabel = nullptr;
    engine::Label* RewardFromChestBonusLabel = nullptr;
    engine::Label* BookReadTimeBonusLabel = nullptr;
    engine::Label* NextLevelExpForBackBonusLabel = nullptr;
    engine::Label* NextLevelRewardFromChestBonusLabel = nullptr;
    engine::Label* NextLevelBookReadTimeBonusLabel = nullptr;
    // The box around the next-level labels and the slider's row, hidden with them at the top.
    engine::Node* NextLevelParent = nullptr;
    engine::Node* MaxLevelText = nullptr;

    std::string kindName() const override { return "OrbManager"; }

  private:
    void DrawProgress();
    void HideNext();
    // The ads needed for the next level; a save without one takes it from the content.
    int Need();
};
