// Artifact list loading.
#include "items/artifact_database.h"

#include <algorithm>
#include <set>

#include "engine/content_json.h"
#include "engine/content_reader.h"

// Loads the artifact list all or nothing: entries are parsed into a local list, and Artifacts is
// replaced only after the last one has passed. Faults thrown while reading an entry are caught and
// returned as text, which leaves the previous list in place. Skill grants are checked against the
// caller's keys, so those must be known before loading.
std::string ArtifactDatabase::Load(const std::string& file, const std::vector<std::string>& skillKeys) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Artifacts") || !j["Artifacts"].is_array() || j["Artifacts"].empty())
        return file + ": needs a non-empty array \"Artifacts\"";
    std::vector<ArtifactData> out;
    std::set<std::string> keys;
    int index = 0;
    try {
        for (const auto& e : j["Artifacts"]) {
            // The counter advances while the message prefix is built, so faults name the entry
            // from zero: the first one is "Artifacts[0]".
            const engine::ContentEntry r(e, file + ": Artifacts[" + std::to_string(index++) + "]: ",
                                         {"nameKey", "Icon", "skills", "cost", "playerLevel"});
            ArtifactData a;
            a.nameKey = r.String("nameKey");
            a.Icon = r.String("Icon");
            a.playerLevel = r.Int("playerLevel", 0, 100000, false);
            const auto& skills = r.At("skills");
            if (!skills.is_array() || skills.empty()) r.Fail("\"skills\" must be a non-empty array");
            for (const auto& s : skills) {
                const engine::ContentEntry sr(s, r.where() + "skills: ", {"skillID", "levelBoost"});
                SkillBoostData boost{sr.String("skillID"), sr.Int("levelBoost", 1, 1000)};
                // A grant to a key without a skill record could never be paid out.
                if (std::find(skillKeys.begin(), skillKeys.end(), boost.skillID) == skillKeys.end())
                    sr.Fail("\"" + boost.skillID + "\" is not an explorer skill");
                a.skills.push_back(boost);
            }
            const auto& costs = r.At("cost");
            // An artifact without a price can never be bought; say so here rather than in the grid.
            if (!costs.is_array() || costs.empty()) r.Fail("\"cost\" must be a non-empty array");
            // Made anew for each artifact: two artifacts may both cost the same crystal, but one
            // artifact may not list it twice. The purchase window relies on this when it checks
            // every price separately.
            std::set<int> kinds;
            for (const auto& c : costs) {
                const engine::ContentEntry cr(c, r.where() + "cost: ", {"crystalType", "cost"});
                // The result is stored as crystalType, which the purchase window uses as an index
                // into Crystals::Names and into its own groups and labels. Changing the order of
                // these names means changing those as well.
                ArtifactDataCost price{cr.Enum("crystalType", {"Frylite", "Inum", "Uldar", "Errote"}),
                                       cr.Int("cost", 1, 1000000000)};
                if (!kinds.insert(price.crystalType).second) cr.Fail("a crystal is priced twice");
                a.cost.push_back(price);
            }
            // Bought artifacts are remembered by nameKey alone, so two entries sharing one would
            // be owned together after a single purchase.
            if (!keys.insert(a.nameKey).second) r.Fail("nameKey " + a.nameKey + " is used twice");
            out.push_back(std::move(a));
        }
    } catch (const engine::ContentEntryFault& fault) {
        return fault.what();
    }
    // Frees the old entries. Grid entries and purchase windows hold plain pointers to them, so a
    // reload must not happen while either is in use.
    Artifacts = std::move(out);
    return {};
}
