// Builds the elixir: the main-screen countdown, the popup page, and the scroll of wisdom window.
#pragma once

#include "engine/node.h"

class BoostElixirManager;
class UniversalPopup;

namespace ElixirScreens {

// The elixir manager on `systems` with its countdown chip in the top bar's experience row.
BoostElixirManager* BuildBoost(engine::Node& systems, engine::Node* topBarRow);
// Fills the popup's elixir content in place of its placeholder.
void FillElixirPanel(UniversalPopup& popup);
// A new scroll of wisdom window under `popups`.
engine::Node* BuildScroll(engine::Node& popups);

}  // namespace ElixirScreens
