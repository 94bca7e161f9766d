// Builds the books page of the skills drawer, the orb page, the elixir and the scroll of wisdom.
#pragma once

#include <string>

#include "engine/node.h"

class CanvasManager;

namespace BooksScreen {

// Reads content/books.json and content/orb.json and fills the Books and Orb pages in place of their
// coming-soon cards; installs the elixir, the scroll and the orb into navigation, ads and start-up.
// Returns the content faults, or empty; a broken file leaves its page with an empty list.
std::string Build(engine::Node& root, CanvasManager& canvas);

}  // namespace BooksScreen
