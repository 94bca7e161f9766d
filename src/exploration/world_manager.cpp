// The world map's listing of the locations.
#include "exploration/world_manager.h"

#include "engine/log.h"
#include "exploration/world_location_prefab.h"
#include "ui/canvas_manager.h"

// Builds the location cards on the first successful call and only refreshes them on later ones.
// Each card keeps a pointer into the database's Missions, so that list must not be reallocated
// while cards exist. The per-frame update hides the map once another main panel is current.
void WorldManager::Populate() {
    if (!WorldGenerated) {
        if (!database || !parent || !WorldLocationPrefab) {
            engine::Log::Warning("world map: no locations or no card template");
            return;
        }
        for (const auto& location : database->Missions) {
            engine::Node* card = parent->Instantiate(WorldLocationPrefab);
            auto* prefab = card ? card->FindInChildren<::WorldLocationPrefab>() : nullptr;
            if (!prefab) continue;
            card->setName(location.LocationName);
            prefab->thisLocation = &location;
            prefab->OnShow();
            locations.push_back(prefab);
        }
        // Set only after the listing ran, so a call that lacked its database, parent or template
        // can be repeated.
        WorldGenerated = true;
        return;
    }
    for (auto* card : locations) card->OnShow();
}

void WorldManager::Update() {
    if (!canvas || !canvas->WorldLog) return;
    if (canvas->CurrentPanel != CanvasManager::MainPanels::WorldLog && canvas->WorldLog->alpha > 0.f)
        CanvasManager::Hide(canvas->WorldLog);
}
