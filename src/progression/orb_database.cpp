// Orb levels: loading and checks.
#include "progression/orb_database.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

namespace {

const std::set<std::string> kKeys = {"numberOfAdToLevelUp", "expForBackBonus", "rewardFromChestBonus",
                                     "bookReadTimeBonus"};

std::string ReadPercent(const nlohmann::json& e, const std::string& key, float& out) {
    if (!e.contains(key) || !e[key].is_number() || !std::isfinite(e[key].get<double>()) ||
        e[key].get<double>() < 0 || e[key].get<double>() > 100)
        return "\"" + key + "\" must be a percentage from 0 to 100";
    out = e[key].get<float>();
    return {};
}

}  // namespace

std::string OrbDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Data") || !j["Data"].is_array() || j["Data"].empty())
        return file + ": needs a non-empty array \"Data\"";
    std::vector<OrbData> levels;
    double readTime = 0;
    int index = 0;
    for (const auto& e : j["Data"]) {
        const std::string where = file + ": Data[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return where + "expected an object";
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!kKeys.contains(it.key())) return where + "unknown key \"" + it.key() + "\"";
        OrbData d;
        const auto& n = e.contains("numberOfAdToLevelUp") ? e["numberOfAdToLevelUp"] : nlohmann::json();
        if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > 100000)
            return where + "\"numberOfAdToLevelUp\" must be a whole number from 1 to 100000";
        d.numberOfAdToLevelUp = static_cast<int>(n.get<long long>());
        for (auto [key, field] : {std::pair{"expForBackBonus", &d.expForBackBonus},
                                  std::pair{"rewardFromChestBonus", &d.rewardFromChestBonus},
                                  std::pair{"bookReadTimeBonus", &d.bookReadTimeBonus}})
            if (auto fault = ReadPercent(e, key, *field); !fault.empty()) return where + fault;
        readTime += d.bookReadTimeBonus;
        levels.push_back(d);
    }
    // The read-time bonuses add up over the levels; at 100 % a book would read in no time at all.
    if (readTime >= 100) return file + ": the \"bookReadTimeBonus\" of all levels add up to 100 % or more";
    Data = std::move(levels);
    return {};
}
