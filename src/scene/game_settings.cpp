// Settings file.
#include "scene/game_settings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/file_text.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

// Loads and saves the player settings as one JSON object. Load starts from the defaults and
// replaces them field by field, so one bad value costs only that field. Keys outside this list are
// put in others, and Save starts from those before writing its own. A new setting therefore needs
// an entry here, a Field call in Load and a line in Save.
constexpr const char* kKnownKeys[] = {"language", "backendAddress",    "notation", "sound",
                                      "volume",   "muteWhenMinimised", "uiScale", "demoStore"};

// Reads one field; a value of the wrong kind keeps the default and is named in the log.
template <class T, class Check>
void Field(const nlohmann::json& j, const char* key, T& out, const std::filesystem::path& file, Check ok) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    try {
        // A wrong type throws and ends at the warning below, like a value the check refuses; out
        // is assigned only after both have passed.
        T v = it->template get<T>();
        if (ok(v)) {
            out = v;
            return;
        }
    } catch (const nlohmann::json::exception&) {
    }
    engine::Log::Warning(file.string() + ": \"" + key + "\" is not a valid value; the default is used");
}

}  // namespace

GameSettings& GameSettings::Running() {
    return engine::Runtime::Current().PerRun<GameSettings>();
}

GameSettings GameSettings::Load(const std::filesystem::path& dataFolder) {
    GameSettings s;
    s.folder = dataFolder;
    const auto file = dataFolder / kFileName;
    const engine::FileText read = engine::ReadRegularFile(file);
    // No file is normal on a first run, so this case gives no warning, unlike one that cannot be
    // read.
    if (read.status == engine::FileText::Status::Missing) return s;
    if (!read.ok()) {
        engine::Log::Warning(read.fault + "; the default settings are used");
        return s;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(read.text);
        // A bare number or an array is valid JSON but has no keys; throwing here sends it to the
        // same warning as a syntax error.
        if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    } catch (const std::exception& e) {
        engine::Log::Warning(file.string() + " is not a settings file (" + e.what() +
                             "); the default settings are used");
        return s;
    }
    const auto any = [](const auto&) { return true; };
    Field(j, "language", s.language, file, any);
    Field(j, "backendAddress", s.backendAddress, file, any);
    // The notation is stored by name. Starting from the default's name means that a missing or
    // refused value leaves a name that still parses below.
    std::string notation = CurrencyConverter::NotationName(s.notation);
    Field(j, "notation", notation, file, [](const std::string& n) {
        CurrencyConverter::Notation parsed;
        return CurrencyConverter::ParseNotation(n, parsed);
    });
    CurrencyConverter::ParseNotation(notation, s.notation);
    Field(j, "sound", s.sound, file, any);
    // Both ends are allowed: 0 and 100 are kept, while 101 is refused and leaves 70.
    Field(j, "volume", s.volume, file, [](int v) { return v >= 0 && v <= kMaxVolume; });
    Field(j, "muteWhenMinimised", s.muteWhenMinimised, file, any);
    Field(j, "uiScale", s.uiScale, file, [](int v) { return v >= kMinUiScale && v <= kMaxUiScale; });
    Field(j, "demoStore", s.demoStore, file, any);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(kKnownKeys), std::end(kKnownKeys),
                         [&](const char* k) { return it.key() == k; }) == std::end(kKnownKeys))
            s.others[it.key()] = it.value();
    return s;
}

bool GameSettings::Save(const std::filesystem::path& dataFolder) const {
    // Starting from the unknown keys and writing the known ones afterwards means a known setting
    // wins if both hold the same key.
    nlohmann::json j = others;
    j["language"] = language;
    j["backendAddress"] = backendAddress;
    j["notation"] = CurrencyConverter::NotationName(notation);
    j["sound"] = sound;
    j["volume"] = volume;
    j["muteWhenMinimised"] = muteWhenMinimised;
    j["uiScale"] = uiScale;
    j["demoStore"] = demoStore;
    const std::string fault = engine::WriteFileAtomically(dataFolder / kFileName, j.dump(2) + '\n');
    if (!fault.empty()) engine::Log::Warning(fault);
    return fault.empty();
}
