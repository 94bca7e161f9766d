// The purchase window of an artifact: its crystal costs, its skill grants and the buy button.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "items/artifact_database.h"

class ArtifactController;

class ArtifactPopup : public engine::Component {
  public:
    void OnShow();
    // The crystals cover every cost and the hero has reached the artifact's level.
    void IsPlayerCanBuy();
    void SetCost();
    // The buy button: takes the crystals and grants the skill levels, once.
    void buy();
    void AddBonus();
    void close();

    engine::Label* artifactNameLabel = nullptr;
    const ArtifactData* data = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Image* icon = nullptr;
    engine::Node* labelParent = nullptr;
    ArtifactController* controller = nullptr;
    bool canBuy = false;
    // Why a buyable-looking artifact is not: the hero level it waits for (parameter "LEVEL").
    engine::Label* lockLabel = nullptr;
    engine::Node *Green = nullptr, *Red = nullptr, *Blue = nullptr, *Gold = nullptr;
    engine::Label *GreenLabel = nullptr, *RedLabel = nullptr, *BlueLabel = nullptr, *GoldLabel = nullptr;

    std::string kindName() const override { return "ArtifactPopup"; }

  private:
    bool Bought() const;
};
