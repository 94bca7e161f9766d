// Mount list loading.
#include "items/mount_database.h"

#include <set>

#include "engine/content_json.h"
#include "engine/content_reader.h"

// Reads the mount list from a JSON file, checks it entry by entry and looks mounts up by nameKey.
// Load collects into a local vector and moves it into Mounts only after the last entry has passed,
// so a failed load leaves the former list in place. A fault inside an entry arrives as an
// exception and leaves Load as text. Find returns a pointer into Mounts, which the next successful
// Load makes stale.
const MountData* MountDatabase::Find(const std::string& nameKey) const {
    for (const auto& m : Mounts)
        if (m.nameKey.value_or("") == nameKey) return &m;
    return nullptr;
}

std::string MountDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Mounts") || !j["Mounts"].is_array() || j["Mounts"].empty())
        return file + ": needs a non-empty array \"Mounts\"";
    std::vector<MountData> out;
    std::set<std::string> keys;
    int index = 0;
    try {
        for (const auto& e : j["Mounts"]) {
            // The index goes up while the prefix is built, so the first entry is reported as
            // "Mounts[0]: ".
            const engine::ContentEntry r(
                e, file + ": Mounts[" + std::to_string(index++) + "]: ",
                {"nameKey", "rarity", "icon", "speedMultiplier", "isSpecial", "goldCost", "silverCost"});
            MountData m;
            m.nameKey = r.String("nameKey");
            m.rarity = static_cast<Item::Rarity>(
                r.Enum("rarity", {"Common", "Rare", "Epic", "Legendary"}, false, 0));
            m.icon = r.String("icon");
            // A bonus of 100 % or more would take every step down to its floor at once.
            m.speedMultiplier = r.Float("speedMultiplier", 0, 99);
            m.isSpecial = r.Bool("isSpecial");
            // isSpecial has to be read before this line, as it decides whether goldCost may be
            // left out.
            m.goldCost = r.Int("goldCost", 0, 1000000000, !m.isSpecial);
            m.silverCost = r.Int("silverCost", 0, 1000000000, false);
            // Find stops at the first match, so a second mount with the same key could never be
            // reached.
            if (!keys.insert(*m.nameKey).second) r.Fail("nameKey " + *m.nameKey + " is used twice");
            out.push_back(std::move(m));
        }
    } catch (const engine::ContentEntryFault& fault) {
        return fault.what();
    }
    Mounts = std::move(out);
    return {};
}
