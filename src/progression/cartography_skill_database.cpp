// Cartography content: loading and checks.
#include "progression/cartography_skill_database.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

namespace {

// "_comment" is accepted at the top level only; inside an entry it counts as an unknown key.
const std::set<std::string> kTopKeys = {"_comment", "NextAscendMaxMultiplier", "NextAscendBonusMultiplier",
                                        "Skills", "CartSkills"};
const std::set<std::string> kSourceKeys = {"TitleKey", "Icon",      "StartTime",
                                           "Income",   "StartCost", "Multiplier"};
const std::set<std::string> kSkillKeys = {"ID", "Icon", "NameKey", "DescriptionKey"};
// The keys the statistic formulas, the exploration and the inventory read.
const std::set<std::string> kCartSkillIds = {"CartSkill_1", "CartSkill_2", "CartSkill_3"};

// Like the helpers below, returns an empty string when all is well and otherwise the fault, to
// which Load adds the file and the entry. Only the first unknown key is named.
std::string Unknown(const nlohmann::json& e, const std::set<std::string>& keys) {
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!keys.contains(it.key())) return "unknown key \"" + it.key() + "\"";
    return {};
}

// The key is looked for before it is indexed, since indexing a const JSON object with a missing
// key is undefined. The output is written only when the value passes.
std::string Text(const nlohmann::json& e, const char* key, std::string& out) {
    if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty())
        return std::string("\"") + key + "\" must be a non-empty text";
    out = e[key].get<std::string>();
    return {};
}

// A value written as 5.0 is refused, because JSON reads it as a float. The range is checked as
// long long before the cast, so lo and hi must themselves fit in an int.
std::string Whole(const nlohmann::json& e, const char* key, long long lo, long long hi, int& out) {
    if (!e.contains(key) || !e[key].is_number_integer() || e[key].get<long long>() < lo ||
        e[key].get<long long>() > hi)
        return std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = static_cast<int>(e[key].get<long long>());
    return {};
}

// Takes whole and decimal numbers alike. The limits are inclusive and are compared as double,
// before the value is rounded to float.
std::string Real(const nlohmann::json& e, const char* key, double lo, double hi, float& out) {
    if (!e.contains(key) || !e[key].is_number() || !std::isfinite(e[key].get<double>()) ||
        e[key].get<double>() < lo || e[key].get<double>() > hi)
        return std::string("\"") + key + "\" must be a number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = e[key].get<float>();
    return {};
}

}  // namespace

// Everything is read into a local database that replaces this one at the very end, so any fault
// returns early and leaves the present content as it was.
std::string CartographySkillDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object()) return file + ": expected an object";
    if (auto fault = Unknown(j, kTopKeys); !fault.empty()) return file + ": " + fault;
    CartographySkillDatabase read;
    // The threshold grows by (1 + max multiplier) per ascension; the bonus divides by the other,
    // which must not be 0.
    if (auto fault = Real(j, "NextAscendMaxMultiplier", 0, 10, read.NextAscendMaxMultiplier); !fault.empty())
        return file + ": " + fault;
    if (auto fault = Real(j, "NextAscendBonusMultiplier", 0.001, 1000, read.NextAscendBonusMultiplier);
        !fault.empty())
        return file + ": " + fault;

    if (!j.contains("Skills") || !j["Skills"].is_array() || j["Skills"].empty())
        return file + ": needs a non-empty array \"Skills\"";
    // Titles already seen; insert reports false in its second member for a repeat.
    std::set<std::string> titles;
    int index = 0;
    for (const auto& e : j["Skills"]) {
        // The index is raised here, before any check can return, so the first entry is reported as
        // Skills[0] and the next as Skills[1].
        const std::string where = file + ": Skills[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return where + "expected an object";
        CartData d;
        // Each check runs only while no fault has been found, so the message names the first one
        // and later fields of a bad entry are not read.
        std::string fault = Unknown(e, kSourceKeys);
        if (fault.empty()) fault = Text(e, "TitleKey", d.TitleKey);
        if (fault.empty()) fault = Text(e, "Icon", d.Icon);
        if (fault.empty()) fault = Real(e, "StartTime", 0, 1e6, d.StartTime);
        if (fault.empty()) fault = Whole(e, "Income", 1, 1000000000, d.Income);
        if (fault.empty()) fault = Whole(e, "StartCost", 1, 1000000000, d.StartCost);
        if (fault.empty()) fault = Real(e, "Multiplier", 0, 1000, d.Multiplier);
        if (!fault.empty()) return where + fault;
        // Must come before the entry is moved into the list, as the move may empty the title.
        if (!titles.insert(d.TitleKey).second) return where + "\"TitleKey\" " + d.TitleKey + " is used twice";
        read.Skills.push_back(std::move(d));
    }

    if (!j.contains("CartSkills") || !j["CartSkills"].is_array())
        return file + ": needs an array \"CartSkills\"";
    std::set<std::string> ids;
    // Starts again from 0, so messages count within CartSkills and not on from Skills.
    index = 0;
    for (const auto& e : j["CartSkills"]) {
        const std::string where = file + ": CartSkills[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return where + "expected an object";
        CartSkillInfo s;
        std::string fault = Unknown(e, kSkillKeys);
        if (fault.empty()) fault = Text(e, "ID", s.ID);
        if (fault.empty()) fault = Text(e, "Icon", s.Icon);
        if (fault.empty()) fault = Text(e, "NameKey", s.NameKey);
        if (fault.empty()) fault = Text(e, "DescriptionKey", s.DescriptionKey);
        if (!fault.empty()) return where + fault;
        // A new skill ID must be added to kCartSkillIds first, or its entry is refused here.
        if (!kCartSkillIds.contains(s.ID))
            return where + "\"ID\" " + s.ID + " is none of CartSkill_1, CartSkill_2, CartSkill_3";
        if (!ids.insert(s.ID).second) return where + "\"ID\" " + s.ID + " is used twice";
        read.CartSkills.push_back(std::move(s));
    }
    // By now each ID is known and used once, so equal counts prove that none is absent: two valid
    // entries give 2 against 3 and fail.
    if (ids.size() != kCartSkillIds.size())
        return file + ": \"CartSkills\" must hold CartSkill_1, CartSkill_2 and CartSkill_3 once each";
    *this = std::move(read);
    // An empty string tells the caller that the new content is in place.
    return {};
}
