// Scene dump: the active node tree as JSON, as the player would see it (for headless runs and tests).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Node;
}

namespace scene {

class SceneDump {
  public:
    // {"nodes": [...]} with one entry per active node under `root`, parents first. Each entry has
    // "path", "alpha" (effective opacity), "input" (whether it can receive input) and "widgets":
    // one object per component with "kind" and, by kind, "text" (translated), "interactable",
    // "fill", "picture", "isOn", "value".
    static nlohmann::json ToJson(const engine::Node& root);
    // Writes the dump (indented); returns an error message, or empty.
    static std::string WriteFile(const engine::Node& root, const std::filesystem::path& file);
};

}  // namespace scene
