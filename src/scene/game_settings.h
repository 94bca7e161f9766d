// Player settings kept in the data folder beside the save (never in it): language, number
// notation, sound, UI scale, the backend address and the demo store. Keys this build does not know
// are kept, so a newer build's settings survive a run of an older one.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "state/currency_converter.h"

struct GameSettings {
    static constexpr int kMinUiScale = 75, kMaxUiScale = 200;  // percent
    static constexpr int kMaxVolume = 100;

    std::string language = "en";
    std::string backendAddress;  // empty: online features off
    CurrencyConverter::Notation notation = CurrencyConverter::Notation::Suffix;
    bool sound = true;
    int volume = 70;                // percent
    bool muteWhenMinimised = true;  // no sound while the window is minimised
    int uiScale = 100;              // percent of the size that fits the window
    bool demoStore = false;         // the desktop store grants packs after a demo question

    // Missing or unreadable files give the defaults (and say why in the log); a field of the wrong
    // type or out of range gives its own default and leaves the others as read.
    static GameSettings Load(const std::filesystem::path& dataFolder);
    bool Save(const std::filesystem::path& dataFolder) const;
    static constexpr const char* kFileName = "settings.json";

    // The settings of the running game (one per run) and where they are kept.
    static GameSettings& Running();
    std::filesystem::path folder;  // not saved: the data folder they came from
    bool SaveRunning() const { return Save(folder); }

    // What the file held beyond the keys above.
    nlohmann::json others = nlohmann::json::object();
};
