// One card of the world map: a location's name, crystal, progress, lock and travel button.
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "exploration/location_data.h"
#include "state/records.h"

class ExploreManager;
class CurrentProgressManager;

class WorldLocationPrefab : public engine::Component {
  public:
    void OnShow();
    void setCrystalToFind();
    void GoToLocation();
    void showLeaderboard();

    const LocationData* thisLocation = nullptr;
    engine::Label* LocationName = nullptr;
    engine::Image* crystalIcon = nullptr;
    engine::Label* progressLabel = nullptr;  // parameters "CURRENT" and "MAX"
    engine::Button* exploreButton = nullptr;
    engine::Node* lockParent = nullptr;
    engine::Label* unlockLevelParam = nullptr;  // parameter "LEVEL"
    ExploreManager* manager = nullptr;
    CurrentProgressManager* progressManager = nullptr;

    std::string kindName() const override { return "WorldLocationPrefab"; }

  private:
    void Wire();
};
