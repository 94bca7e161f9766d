// Reading and checking content/skills.json.
#include "progression/skill_content.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"
#include "progression/explorer_skill_manager.h"

namespace {

const std::set<std::string> kEntryKeys = {"SkillID",       "SkillName",      "Desctiption", "SkillIcon",
                                          "BaseCost",      "CostMultiplier", "BookLevel",   "SkillLevel",
                                          "SkillToUnlock", "Upgrades"};
const std::set<std::string> kUpgradeKeys = {"ExplorerUpgradeID", "boost", "Icon", "Cost", "LevelToUnlock"};

std::string CheckKeys(const nlohmann::json& e, const std::set<std::string>& known, const std::string& where) {
    if (!e.is_object()) return where + "expected an object";
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!known.contains(it.key())) return where + "unknown key \"" + it.key() + "\"";
    return {};
}

std::string ReadEntry(const nlohmann::json& e, bool special, const std::string& where, SkillEntryData& out) {
    if (auto err = CheckKeys(e, kEntryKeys, where); !err.empty()) return err;
    try {
        out.SkillID = e.at("SkillID").get<std::string>();
        out.SkillName = e.at("SkillName").get<std::string>();
        out.Desctiption = e.at("Desctiption").get<std::string>();
        out.SkillIcon = e.at("SkillIcon").get<std::string>();
        out.BaseCost = e.at("BaseCost").get<float>();
        out.CostMultiplier = e.value("CostMultiplier", 1.0f);
        out.BookLevel = e.value("BookLevel", 0);
        out.SkillLevel = e.value("SkillLevel", 0);
        out.SkillToUnlock = e.value("SkillToUnlock", std::string{});
        out.isSpecial = special;
        if (e.contains("Upgrades")) {
            int index = 0;
            for (const auto& u : e.at("Upgrades")) {
                const std::string at = where + "Upgrades[" + std::to_string(index++) + "]: ";
                if (auto err = CheckKeys(u, kUpgradeKeys, at); !err.empty()) return err;
                ExplorerSkillUpgrade step;
                step.ExplorerUpgradeID = u.value("ExplorerUpgradeID", std::string{});
                step.boost = u.at("boost").get<int>();
                step.Icon = u.at("Icon").get<std::string>();
                step.Cost = u.at("Cost").get<int>();
                step.LevelToUnlock = u.value("LevelToUnlock", 0);
                if (step.boost <= 0) return at + "boost must be above 0";
                if (step.Cost < 0) return at + "Cost must not be negative";
                out.Upgrades.push_back(std::move(step));
            }
        }
    } catch (const std::exception& ex) {
        return where + ex.what();
    }
    if (out.SkillID.empty()) return where + "SkillID is empty";
    // A price below 1 never grows (trunc(m x 0) = 0), and a multiplier below 1 makes it shrink.
    if (!(out.BaseCost >= 1.f) || out.BaseCost >= 2147483648.f)
        return where + "BaseCost must be between 1 and 2^31";
    if (!special && !(out.CostMultiplier >= 1.f)) return where + "CostMultiplier must be at least 1";
    if (special && e.contains("CostMultiplier")) return where + "a special skill has no CostMultiplier";
    if (special && !out.Upgrades.empty()) return where + "a special skill has no upgrade track";
    if (out.SkillLevel < 0 || out.BookLevel < 0)
        return where + "SkillLevel and BookLevel must not be negative";
    return {};
}

}  // namespace

std::string SkillContent::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object()) return file + ": expected an object with \"MainSkills\" and \"SpecialSkills\"";
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "MainSkills" && it.key() != "SpecialSkills" && it.key() != "_comment")
            return file + ": unknown key \"" + it.key() + "\"";

    std::vector<SkillEntryData> lists[2];
    std::map<std::string, std::string> panelOf;  // key -> list name
    const char* names[2] = {"MainSkills", "SpecialSkills"};
    for (int l = 0; l < 2; ++l) {
        if (!j.contains(names[l]) || !j[names[l]].is_array() || j[names[l]].empty())
            return file + ": needs a non-empty array \"" + names[l] + "\"";
        int index = 0;
        for (const auto& e : j[names[l]]) {
            const std::string where = file + ": " + names[l] + "[" + std::to_string(index++) + "]: ";
            SkillEntryData entry;
            if (auto err = ReadEntry(e, l == 1, where, entry); !err.empty()) return err;
            if (!panelOf.emplace(entry.SkillID, names[l]).second)
                return where + "SkillID \"" + entry.SkillID + "\" is used twice";
            lists[l].push_back(std::move(entry));
        }
    }

    for (const char* key : ExplorerSkillManager::SkillKeys)
        if (!panelOf.contains(key)) return file + ": no entry for the skill \"" + std::string(key) + "\"";

    // Chains stay on one panel, point at a known skill and end: a loop would lock its skills for good.
    std::map<std::string, std::string> next;
    for (int l = 0; l < 2; ++l)
        for (const auto& e : lists[l]) {
            if (e.SkillToUnlock.empty()) continue;
            const std::string where = file + ": " + names[l] + " \"" + e.SkillID + "\": ";
            auto target = panelOf.find(e.SkillToUnlock);
            if (target == panelOf.end())
                return where + "SkillToUnlock \"" + e.SkillToUnlock + "\" is not a skill";
            if (target->second != names[l])
                return where + "SkillToUnlock \"" + e.SkillToUnlock + "\" is on the other panel";
            if (e.SkillToUnlock == e.SkillID) return where + "unlocks itself";
            next[e.SkillID] = e.SkillToUnlock;
        }
    for (const auto& [start, _] : next) {
        std::set<std::string> seen{start};
        for (auto it = next.find(start); it != next.end(); it = next.find(it->second))
            if (!seen.insert(it->second).second) return file + ": the chain through \"" + start + "\" loops";
    }

    MainSkills = std::move(lists[0]);
    SpecialSkills = std::move(lists[1]);
    return {};
}

bool SkillContent::isChained(const std::string& key) const {
    for (const auto* list : {&MainSkills, &SpecialSkills})
        for (const auto& e : *list)
            if (e.SkillToUnlock == key) return true;
    return false;
}

const SkillEntryData* SkillContent::Find(const std::string& key) const {
    for (const auto* list : {&MainSkills, &SpecialSkills})
        for (const auto& e : *list)
            if (e.SkillID == key) return &e;
    return nullptr;
}
