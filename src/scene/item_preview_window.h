// Template of the item details popup: the item, its statistics beside the equipped item's, and
// its buttons.
#pragma once

#include "engine/node.h"

namespace ItemPreviewWindow {

// Builds "ItemDetails" under `parent` (the root's "Popups"), with its ItemPreview on that node.
//
// Node paths inside it (tests use them): Panel/Top/Close, Panel/Top/Name/Row/FullName,
// Panel/Top/Name/Row/ItemName, Panel/Compare/Data/<Damage|Armor|Intelect|Speed|Luck|Health>/Value,
// Panel/Compare/Equipped, Panel/Message, Panel/Buttons/Use, Panel/Buttons/Upgrade,
// Panel/Buttons2/Sell, Panel/Buttons2/Dust.
engine::Node* Build(engine::Node& parent);

}  // namespace ItemPreviewWindow
