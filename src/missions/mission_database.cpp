// Mission list loading and its checks.
#include "missions/mission_database.h"

#include <cmath>
#include <set>

#include "engine/content_json.h"

namespace {

// Durations above a week are almost certainly a typo in minutes or hours.
constexpr int kMaxMissionSeconds = 7 * 24 * 3600;
// Applies to each reward by itself and fits an int. The experience bonus in MissionManager can go
// past the int range from here, so it is capped there.
constexpr int kMaxReward = 1000000000;
// Bounds the mission ids as well as both unlock levels.
constexpr int kMaxLevel = 100000;

}  // namespace

// The pointer leads into Missions, so it must not be kept across a successful Load. An unknown id
// gives null.
const Mission* MissionDatabase::Find(int id) const {
    for (const auto& m : Missions)
        if (m.id == id) return &m;
    return nullptr;
}

// A mission without a picture has no map entry and gives an empty string, the same as an unknown
// id.
std::string MissionDatabase::PictureOf(int id) const {
    auto it = Pictures.find(id);
    return it == Pictures.end() ? std::string{} : it->second;
}

std::string MissionDatabase::Load(const std::string& file) {
    std::vector<Mission> out;
    std::unordered_map<int, std::string> pictures;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        std::set<int> ids;
        top.Each("Missions", 1, [&](engine::ContentReader& r, std::size_t) {
            r.Fields({"id", "TitleKey", "DescriptionKey", "LevelToUnlock", "LocationLevelToUnlock", "Time",
                      "ExpReward", "SilverReward", "GoldReward", "Picture"});
            Mission m;
            m.id = r.IntIn("id", 0, kMaxLevel);
            // A repeated id has to be refused here. The set would swallow it, and the gap check
            // below sees only the set: ids 0, 1, 1 would pass as 0, 1.
            if (!ids.insert(m.id).second) r.Fail("id", std::to_string(m.id) + " is used twice");
            m.TitleKey = r.String("TitleKey");
            m.DescriptionKey = r.String("DescriptionKey");
            m.LevelToUnlock = r.IntIn("LevelToUnlock", 0, kMaxLevel, false);
            m.LocationLevelToUnlock = r.IntIn("LocationLevelToUnlock", 0, kMaxLevel, false);
            // The countdown completes only when it reaches exactly 0, so a duration must be whole seconds.
            const double time = r.Double("Time", 1, kMaxMissionSeconds);
            if (std::floor(time) != time)
                r.Fail("Time", "must be whole seconds from 1 to " + std::to_string(kMaxMissionSeconds));
            // The longest duration, 604800, is far below 2^24, so whole seconds stay exact in a
            // float.
            m.Time = static_cast<float>(time);
            m.ExpReward = r.IntIn("ExpReward", 0, kMaxReward, false);
            m.SilverReward = r.IntIn("SilverReward", 0, kMaxReward, false);
            m.GoldReward = r.IntIn("GoldReward", 0, kMaxReward, false);
            if (m.ExpReward == 0 && m.SilverReward == 0 && m.GoldReward == 0)
                r.Fail("", "pays no reward at all");
            if (std::string picture = r.String("Picture", false); !picture.empty()) pictures[m.id] = picture;
            out.push_back(std::move(m));
        });
        // Ids index the saved records, so they must be 0, 1, 2, ... without gaps.
        int expected = 0;
        // The set runs in ascending order, so the order of entries in the file does not matter.
        // With ids 0, 1, 3 the third step expects 2 and reports "ids must be 0 to 2; 2 is
        // missing".
        for (int id : ids) {
            if (id != expected)
                top.Fail("Missions", "ids must be 0 to " + std::to_string(ids.size() - 1) + "; " +
                                         std::to_string(expected) + " is missing");
            ++expected;
        }
    });
    if (!fault.empty()) return fault;
    // The list and the pictures are replaced together, and only after every check has passed, so
    // they cannot come from two different loads.
    Missions = std::move(out);
    Pictures = std::move(pictures);
    return {};
}
