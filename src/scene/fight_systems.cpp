// Fight and loot components of the main scene.
#include "scene/fight_systems.h"

#include "engine/content_dir.h"
#include "exploration/drop_manager.h"
#include "exploration/fight_manager.h"
#include "progression/player_main_reference.h"

namespace FightSystems {

std::string Build(engine::Node& root) {
    engine::Node* systems = root.Child("Systems");
    if (!systems) systems = root.AddChild("Systems");
    auto* node = systems->AddChild("Fight");
    auto* drop = node->Add<DropManager>();
    auto* fight = node->Add<FightManager>();
    fight->dropManager = drop;
    fight->playerMainReference = systems->Get<PlayerMainReference>();
    // The exploration manager is found by both when they start.
    return drop->Load(engine::ContentDir::File("loot.json").string());
}

}  // namespace FightSystems
