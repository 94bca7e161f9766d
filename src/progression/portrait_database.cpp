// Portrait list loading.
#include "progression/portrait_database.h"

#include <limits>
#include <set>

#include "engine/content_json.h"

const std::string& PortraitDatabase::PictureOf(int index) const {
    static const std::string none;
    if (Avatars.empty()) return none;
    if (index < 0 || static_cast<std::size_t>(index) >= Avatars.size()) return Avatars.front().Portrait;
    return Avatars[static_cast<std::size_t>(index)].Portrait;
}

std::string PortraitDatabase::Load(const std::string& file) {
    std::vector<Portraits> out;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        std::set<int> ids;
        top.Each("Avatars", 1, [&](engine::ContentReader& r, std::size_t) {
            r.Fields({"id", "Portrait", "GoldCost", "rarity", "isSpecial", "DescKeyIfIsSpecial"});
            constexpr int kAny = std::numeric_limits<int>::min();
            Portraits p;
            p.id = r.Int("id", kAny);
            if (!ids.insert(p.id).second) r.Fail("id", std::to_string(p.id) + " is used twice");
            p.Portrait = r.String("Portrait", true, true);
            p.GoldCost = r.Int("GoldCost", kAny, false);
            p.rarity = static_cast<Item::Rarity>(r.Int("rarity", kAny, false));
            p.isSpecial = r.Bool("isSpecial", false);
            p.DescKeyIfIsSpecial = r.String("DescKeyIfIsSpecial", false, true);
            out.push_back(std::move(p));
        });
    });
    if (!fault.empty()) return fault;
    Avatars = std::move(out);
    return {};
}
