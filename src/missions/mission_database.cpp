// Mission list loading and its checks.
#include "missions/mission_database.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

namespace {

// Durations above a week are almost certainly a typo in minutes or hours.
constexpr long long kMaxMissionSeconds = 7LL * 24 * 3600;
constexpr long long kMaxReward = 1000000000;
constexpr long long kMaxLevel = 100000;

const std::set<std::string> kKnownKeys = {
    "id",   "TitleKey",  "DescriptionKey", "LevelToUnlock", "LocationLevelToUnlock",
    "Time", "ExpReward", "SilverReward",   "GoldReward",    "Picture"};

// Reads a whole number in [lo, hi] at `key`; returns a fault or empty.
std::string ReadInt(const nlohmann::json& e, const std::string& key, long long lo, long long hi,
                    bool required, int& out) {
    if (!e.contains(key)) return required ? "\"" + key + "\" is missing" : std::string{};
    const auto& v = e[key];
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
        return "\"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = static_cast<int>(v.get<long long>());
    return {};
}

std::string ReadTerm(const nlohmann::json& e, const std::string& key, std::string& out) {
    if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty())
        return "\"" + key + "\" must be a non-empty term";
    out = e[key].get<std::string>();
    return {};
}

}  // namespace

const Mission* MissionDatabase::Find(int id) const {
    for (const auto& m : Missions)
        if (m.id == id) return &m;
    return nullptr;
}

std::string MissionDatabase::PictureOf(int id) const {
    auto it = Pictures.find(id);
    return it == Pictures.end() ? std::string{} : it->second;
}

std::string MissionDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Missions") || !j["Missions"].is_array() || j["Missions"].empty())
        return file + ": needs a non-empty array \"Missions\"";

    std::vector<Mission> out;
    std::unordered_map<int, std::string> pictures;
    std::set<int> ids;
    int index = 0;
    for (const auto& e : j["Missions"]) {
        const std::string where = file + ": Missions[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return where + "expected an object";
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!kKnownKeys.contains(it.key())) return where + "unknown key \"" + it.key() + "\"";
        Mission m;
        std::string title, description, fault;
        if (!(fault = ReadInt(e, "id", 0, kMaxLevel, true, m.id)).empty()) return where + fault;
        if (!ids.insert(m.id).second) return where + "\"id\" " + std::to_string(m.id) + " is used twice";
        if (!(fault = ReadTerm(e, "TitleKey", title)).empty()) return where + fault;
        if (!(fault = ReadTerm(e, "DescriptionKey", description)).empty()) return where + fault;
        m.TitleKey = title;
        m.DescriptionKey = description;
        if (!(fault = ReadInt(e, "LevelToUnlock", 0, kMaxLevel, false, m.LevelToUnlock)).empty())
            return where + fault;
        if (!(fault = ReadInt(e, "LocationLevelToUnlock", 0, kMaxLevel, false, m.LocationLevelToUnlock))
                 .empty())
            return where + fault;
        // The countdown completes only when it reaches exactly 0, so a duration must be whole seconds.
        if (!e.contains("Time") || !e["Time"].is_number() || e["Time"].get<double>() < 1 ||
            e["Time"].get<double>() > kMaxMissionSeconds ||
            std::floor(e["Time"].get<double>()) != e["Time"].get<double>())
            return where + "\"Time\" must be whole seconds from 1 to " + std::to_string(kMaxMissionSeconds);
        m.Time = static_cast<float>(e["Time"].get<double>());
        if (!(fault = ReadInt(e, "ExpReward", 0, kMaxReward, false, m.ExpReward)).empty())
            return where + fault;
        if (!(fault = ReadInt(e, "SilverReward", 0, kMaxReward, false, m.SilverReward)).empty())
            return where + fault;
        if (!(fault = ReadInt(e, "GoldReward", 0, kMaxReward, false, m.GoldReward)).empty())
            return where + fault;
        if (m.ExpReward == 0 && m.SilverReward == 0 && m.GoldReward == 0)
            return where + "pays no reward at all";
        if (e.contains("Picture")) {
            if (!e["Picture"].is_string() || e["Picture"].get<std::string>().empty())
                return where + "\"Picture\" must be a non-empty picture path";
            pictures[m.id] = e["Picture"].get<std::string>();
        }
        out.push_back(std::move(m));
    }
    // Ids index the saved records, so they must be 0, 1, 2, ... without gaps.
    int expected = 0;
    for (int id : ids) {
        if (id != expected)
            return file + ": ids must be 0 to " + std::to_string(ids.size() - 1) + "; " +
                   std::to_string(expected) + " is missing";
        ++expected;
    }
    Missions = std::move(out);
    Pictures = std::move(pictures);
    return {};
}
