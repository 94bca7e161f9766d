// A level button of the level-selection panel: starts exploring, or switches the explored level.
#pragma once

#include "engine/component.h"
#include "engine/label.h"
#include "exploration/location_data.h"

class ExploreManager;

class ExploreLevelPrefab : public engine::Component {
  public:
    void FromMM() { isFormMainMenu = true; }
    void LoadExploreLevel();

    const ExplorerLevelData* Data = nullptr;
    bool isFormMainMenu = false;
    ExploreManager* manager = nullptr;

    std::string kindName() const override { return "ExploreLevelPrefab"; }
};
