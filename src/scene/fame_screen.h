// Builds the fame page of the skills drawer: training, the fame bonuses, the training upgrades and
// the trainer.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace FameScreen {

// Fills the drawer's fame page from content/fame.json (the fault is returned) and the hook that
// refreshes it when it is shown.
//   .../SkillDrawer/Pages/Fame/List/{Train/{Head/Level, Head/Power/Value, Progress/Value,
//       Buttons/TrainButton, Buttons/Double}, Bonuses/<Attack, Defense, Speed, Health, Exp>/Value,
//       Upgrades/Upgrade_<id>/{Bonus, Action/BuyButton/Cost, Action/Bought},
//       Trainer/{Text/Chance, Text/Time/Value}}
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace FameScreen
