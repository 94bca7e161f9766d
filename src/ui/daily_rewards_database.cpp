// Daily reward list loading.
#include "ui/daily_rewards_database.h"

#include "engine/content_json.h"

// Reads the entries into a local list and moves it into Missions only when the reader reports no
// fault, so a failed load leaves the earlier list untouched. Values are read within 1 to
// 1000000000.
std::string DailyRewardsDatabase::Load(const std::string& file) {
    std::vector<DailyRewardData> out;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        top.Each("Missions", 2, [&](engine::ContentReader& r, std::size_t) {
            r.Fields({"type", "value"});
            DailyRewardData d;
            // 0 gold, 1 silver.
            d.type =
                static_cast<DailyRewardData::Type>(r.IntIn("type", 0, 1, false, static_cast<int>(d.type)));
            d.value = r.IntIn("value", 1, 1000000000);
            out.push_back(d);
        });
    });
    if (!fault.empty()) return fault;
    Missions = std::move(out);
    return {};
}
