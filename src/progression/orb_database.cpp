// Orb levels: loading and checks.
#include "progression/orb_database.h"

#include "engine/content_json.h"

std::string OrbDatabase::Load(const std::string& file) {
    std::vector<OrbData> levels;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        double readTime = 0;
        top.Each("Data", 1, [&](engine::ContentReader& r, std::size_t) {
            r.Fields({"numberOfAdToLevelUp", "expForBackBonus", "rewardFromChestBonus", "bookReadTimeBonus"});
            OrbData d;
            d.numberOfAdToLevelUp = r.IntIn("numberOfAdToLevelUp", 1, 100000);
            d.expForBackBonus = r.Float("expForBackBonus", 0, 100);
            d.rewardFromChestBonus = r.Float("rewardFromChestBonus", 0, 100);
            d.bookReadTimeBonus = r.Float("bookReadTimeBonus", 0, 100);
            readTime += d.bookReadTimeBonus;
            levels.push_back(d);
        });
        // The read-time bonuses add up over the levels; at 100 % a book would read in no time at all.
        if (readTime >= 100)
            top.Fail("Data", "the \"bookReadTimeBonus\" of all levels add up to 100 % or more");
    });
    if (!fault.empty()) return fault;
    Data = std::move(levels);
    return {};
}
