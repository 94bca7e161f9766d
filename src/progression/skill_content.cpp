// Reading and checking content/skills.json.
#include "progression/skill_content.h"

#include <limits>
#include <map>
#include <set>

#include "engine/content_json.h"
#include "progression/explorer_skill_manager.h"

namespace {

using engine::ContentReader;

// Reads the skill entries of two panels, checks them and answers lookups by key. Load gathers both
// lists locally and notes which panel a key belongs to, then checks that the required skills are
// there and that the unlock chains are sound, and only then replaces the members. The chain checks
// need the complete key table, so they wait until both lists are read: an entry may unlock one
// that is listed after it.
constexpr float kNoTop = std::numeric_limits<float>::max();

ExplorerSkillUpgrade ReadUpgrade(ContentReader& r) {
    r.Fields({"ExplorerUpgradeID", "boost", "Icon", "Cost", "LevelToUnlock"});
    ExplorerSkillUpgrade step;
    step.ExplorerUpgradeID = r.String("ExplorerUpgradeID", false, true);
    step.boost = r.Int("boost", 1);
    step.Icon = r.String("Icon", true, true);
    step.Cost = r.Int("Cost", 0);
    // The lowest int as the bound means that no level is too low.
    step.LevelToUnlock = r.Int("LevelToUnlock", std::numeric_limits<int>::min(), false);
    return step;
}

SkillEntryData ReadEntry(ContentReader& r, bool special) {
    r.Fields({"SkillID", "SkillName", "Desctiption", "SkillIcon", "BaseCost", "CostMultiplier", "BookLevel",
              "SkillLevel", "SkillToUnlock", "Upgrades"});
    SkillEntryData out;
    out.isSpecial = special;
    out.SkillID = r.String("SkillID");
    out.SkillName = r.String("SkillName", true, true);
    out.Desctiption = r.String("Desctiption", true, true);
    out.SkillIcon = r.String("SkillIcon", true, true);
    // A price below 1 never grows (trunc(m x 0) = 0), and a multiplier below 1 makes it shrink.
    out.BaseCost = r.Float("BaseCost", 1, 2147483647.f);
    if (special && r.Find("CostMultiplier")) r.Fail("CostMultiplier", "a special skill has none");
    out.CostMultiplier = r.Float("CostMultiplier", 1, kNoTop, false, 1);
    out.BookLevel = r.Int("BookLevel", 0, false);
    out.SkillLevel = r.Int("SkillLevel", 0, false);
    out.SkillToUnlock = r.String("SkillToUnlock", false, true);
    if (special && !r.Array("Upgrades", 0, false).empty())
        r.Fail("Upgrades", "a special skill has no upgrade track");
    r.Each(
        "Upgrades", 0, [&](ContentReader& u, std::size_t) { out.Upgrades.push_back(ReadUpgrade(u)); }, false);
    return out;
}

}  // namespace

std::string SkillContent::Load(const std::string& file) {
    std::vector<SkillEntryData> lists[2];
    auto fault = engine::LoadContentFile(file, [&](ContentReader& top) {
        top.Fields({"MainSkills", "SpecialSkills"});
        const char* names[2] = {"MainSkills", "SpecialSkills"};
        std::map<std::string, std::string> panelOf;  // key -> list name
        for (int l = 0; l < 2; ++l)
            top.Each(names[l], 1, [&](ContentReader& r, std::size_t) {
                SkillEntryData entry = ReadEntry(r, l == 1);
                // One table serves both lists, so a key repeated on the other panel is refused
                // just like one repeated on the same panel.
                if (!panelOf.emplace(entry.SkillID, names[l]).second)
                    r.Fail("SkillID", "\"" + entry.SkillID + "\" is used twice");
                lists[l].push_back(std::move(entry));
            });

        for (const char* key : ExplorerSkillManager::SkillKeys)
            if (!panelOf.contains(key)) top.Fail("", "no entry for the skill \"" + std::string(key) + "\"");

        // Chains stay on one panel, point at a known skill and end: a loop would lock its skills for good.
        std::map<std::string, std::string> next;
        for (int l = 0; l < 2; ++l)
            for (std::size_t i = 0; i < lists[l].size(); ++i) {
                const SkillEntryData& e = lists[l][i];
                if (e.SkillToUnlock.empty()) continue;
                auto fail = [&](const std::string& what) {
                    throw engine::ContentError(top.Entry(names[l], i) + R"(, field "SkillToUnlock": ")" +
                                               e.SkillToUnlock + "\" " + what);
                };
                auto target = panelOf.find(e.SkillToUnlock);
                // fail throws, so the next line reads target only when it was found.
                if (target == panelOf.end()) fail("is not a skill");
                if (target->second != names[l]) fail("is on the other panel");
                if (e.SkillToUnlock == e.SkillID) fail("unlocks itself");
                // Only entries that unlock something get a link, so a walk ends at the first key
                // without one.
                next[e.SkillID] = e.SkillToUnlock;
            }
        // The walk follows the links from each start. With A to B to C it ends at C; with A to B
        // to C to B the second B is already in seen, so a loop is caught even when the start lies
        // outside it.
        for (const auto& [start, _] : next) {
            std::set<std::string> seen{start};
            for (auto it = next.find(start); it != next.end(); it = next.find(it->second))
                if (!seen.insert(it->second).second)
                    top.Fail("", "the chain through \"" + start + "\" loops");
        }
    });
    // On a fault the members still hold what they had before the call.
    if (!fault.empty()) return fault;
    MainSkills = std::move(lists[0]);
    SpecialSkills = std::move(lists[1]);
    return {};
}

// Scans both panels for an entry whose SkillToUnlock is the key. The key must not be empty, or it
// would match an entry that unlocks nothing.
bool SkillContent::isChained(const std::string& key) const {
    for (const auto* list : {&MainSkills, &SpecialSkills})
        for (const auto& e : *list)
            if (e.SkillToUnlock == key) return true;
    return false;
}

// The pointer leads into the lists, so it must not be kept across a later Load or a change to
// them; null means that no entry has the key.
const SkillEntryData* SkillContent::Find(const std::string& key) const {
    for (const auto* list : {&MainSkills, &SpecialSkills})
        for (const auto& e : *list)
            if (e.SkillID == key) return &e;
    return nullptr;
}
