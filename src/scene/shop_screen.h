// Builds the shop screen: free gold and silver, silver for gold, crystal packs, packs bought with
// money, the dust offers and the promo code.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace ShopScreen {

// Fills MainCanvas/Screen/Shop. Returns the content faults, or empty.
//
// Node paths under Shop: Header/{Gold, Silver}/Value; Scroll/Free/List/{FreeGold, FreeSilver};
// Scroll/Silver/List/Silver_<N>/Buy; Scroll/Crystals/List/<name>/Buy; Scroll/Packs/List/<name>/Buy
// and Scroll/Packs/Note; Scroll/Dust/{Total/Value, List/<name>/Buy}; Scroll/Promo/Row/{Field, Confirm}.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace ShopScreen
