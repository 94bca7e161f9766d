// The world map: one card per world location, made once and refreshed on every visit.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/group.h"
#include "engine/node.h"
#include "exploration/location_data.h"

class WorldLocationPrefab;
class CanvasManager;

class WorldManager : public engine::Component {
  public:
    void Populate();

    // The map is a screen over the exploration: it closes whenever another main panel is chosen.
    void Update() override;

    const LocationDatabase* database = nullptr;
    engine::Template WorldLocationPrefab;  // the card template
    engine::Node* parent = nullptr;
    bool WorldGenerated = false;
    std::vector<::WorldLocationPrefab*> locations;

    CanvasManager* canvas = nullptr;

    std::string kindName() const override { return "WorldManager"; }
};
