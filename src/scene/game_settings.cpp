// Settings file.
#include "scene/game_settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/file_text.h"
#include "engine/log.h"

GameSettings GameSettings::Load(const std::filesystem::path& dataFolder) {
    GameSettings s;
    const auto file = dataFolder / kFileName;
    const engine::FileText read = engine::ReadRegularFile(file);
    if (read.status == engine::FileText::Status::Missing) return s;
    if (!read.ok()) {
        engine::Log::Warning(read.fault + "; the default settings are used");
        return s;
    }
    try {
        const auto j = nlohmann::json::parse(read.text);
        if (!j.is_object()) throw std::invalid_argument("not a JSON object");
        s.language = j.value("language", s.language);
        s.backendAddress = j.value("backendAddress", s.backendAddress);
    } catch (const std::exception& e) {
        engine::Log::Warning(file.string() + " is not a settings file (" + e.what() +
                             "); the default settings are used");
        return GameSettings{};
    }
    return s;
}

bool GameSettings::Save(const std::filesystem::path& dataFolder) const {
    nlohmann::json j = {{"language", language}, {"backendAddress", backendAddress}};
    const std::string fault = engine::WriteFileAtomically(dataFolder / kFileName, j.dump(2) + '\n');
    if (!fault.empty()) engine::Log::Warning(fault);
    return fault.empty();
}
