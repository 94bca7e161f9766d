// Player settings kept beside the save: language, the backend address and the demo store.
#pragma once

#include <filesystem>
#include <string>

struct GameSettings {
    std::string language = "en";
    std::string backendAddress;  // empty: online features off
    bool demoStore = false;      // the desktop store grants packs after a demo question

    // Missing or unreadable files give the defaults (and say why in the log).
    static GameSettings Load(const std::filesystem::path& dataFolder);
    bool Save(const std::filesystem::path& dataFolder) const;
    static constexpr const char* kFileName = "settings.json";
};
