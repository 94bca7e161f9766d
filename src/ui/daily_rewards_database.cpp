// Daily reward list loading.
#include "ui/daily_rewards_database.h"

#include <nlohmann/json.hpp>

#include "engine/content_json.h"

std::string DailyRewardsDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Missions") || !j["Missions"].is_array() || j["Missions"].size() < 2)
        return file + ": needs an array \"Missions\" of at least two rewards";
    std::vector<DailyRewardData> out;
    int index = 0;
    for (const auto& e : j["Missions"]) {
        const std::string where = file + ": Missions[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return where + "expected an object";
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "type" && it.key() != "value") return where + "unknown key \"" + it.key() + "\"";
        if (!e.contains("value") || !e["value"].is_number_integer() || e["value"].get<long long>() <= 0 ||
            e["value"].get<long long>() > 1000000000)
            return where + "\"value\" must be a positive whole number";
        DailyRewardData d;
        d.value = e["value"].get<int>();
        if (e.contains("type")) {
            if (!e["type"].is_number_integer() || e["type"].get<int>() < 0 || e["type"].get<int>() > 1)
                return where + "\"type\" must be 0 (gold) or 1 (silver)";
            d.type = static_cast<DailyRewardData::Type>(e["type"].get<int>());
        }
        out.push_back(d);
    }
    Missions = std::move(out);
    return {};
}
