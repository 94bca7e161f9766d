// Settings file.
#include "scene/game_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

GameSettings GameSettings::Load(const std::filesystem::path& dataFolder) {
    GameSettings s;
    std::ifstream in(dataFolder / kFileName);
    if (!in) return s;
    try {
        nlohmann::json j;
        in >> j;
        s.language = j.value("language", s.language);
        s.backendAddress = j.value("backendAddress", s.backendAddress);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("settings.json ignored: ") + e.what());
        return GameSettings{};
    }
    return s;
}

bool GameSettings::Save(const std::filesystem::path& dataFolder) const {
    nlohmann::json j = {{"language", language}, {"backendAddress", backendAddress}};
    const auto tmp = dataFolder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(tmp);
        if (!out) return false;
        out << j.dump(2) << '\n';
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, dataFolder / kFileName, ec);
    return !ec;
}
