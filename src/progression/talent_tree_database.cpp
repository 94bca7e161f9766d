// Talent tree content: loading and checks.
#include "progression/talent_tree_database.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

namespace {

// Loads the talent tree from JSON and refuses the file at the first fault. Load goes from the top
// object to the rows and on to the talents of a row, testing shape, keys and values on the way
// with Unknown and Whole. It fills a separate object and moves it over this one at the end, so a
// refused file leaves the tree as it was.
const std::set<std::string> kTopKeys = {"_comment", "ResetSkillTreeCost", "Rows"};
const std::set<std::string> kRowKeys = {"PlayerLevelToUnlock", "Skills"};
const std::set<std::string> kSkillKeys = {"id", "type", "BonusValue"};

// Returns a message for the first key outside the set, or an empty string. The value must be an
// object, since key() throws for array elements; the callers test that first.
std::string Unknown(const nlohmann::json& e, const std::set<std::string>& keys) {
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!keys.contains(it.key())) return "unknown key \"" + it.key() + "\"";
    return {};
}

// Takes only a JSON integer from lo to hi, so 5.0 and "5" are refused, and leaves out untouched on
// failure. The bounds must fit an int because of the cast.
bool Whole(const nlohmann::json& e, const char* key, long long lo, long long hi, int& out) {
    // contains has to come first: on a const value, operator[] with a missing key is undefined
    // behaviour.
    if (!e.contains(key) || !e[key].is_number_integer() || e[key].get<long long>() < lo ||
        e[key].get<long long>() > hi)
        return false;
    out = static_cast<int>(e[key].get<long long>());
    return true;
}

}  // namespace

std::string TalentTreeDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object()) return file + ": expected an object";
    if (auto fault = Unknown(j, kTopKeys); !fault.empty()) return file + ": " + fault;
    TalentTreeDatabase read;
    if (!Whole(j, "ResetSkillTreeCost", 0, 1000000000, read.ResetSkillTreeCost))
        return file + ": \"ResetSkillTreeCost\" must be a whole number from 0 to 1000000000";
    if (!j.contains("Rows") || !j["Rows"].is_array() || j["Rows"].empty())
        return file + ": needs a non-empty array \"Rows\"";
    // Declared outside the row loop, so that an id is unique over the whole tree and not just
    // within its row.
    std::set<int> ids;
    int r = 0;
    for (const auto& row : j["Rows"]) {
        const std::string where = file + ": Rows[" + std::to_string(r++) + "]: ";
        if (!row.is_object()) return where + "expected an object";
        if (auto fault = Unknown(row, kRowKeys); !fault.empty()) return where + fault;
        TalentRowData data;
        if (!Whole(row, "PlayerLevelToUnlock", 0, 100000, data.PlayerLevelToUnlock))
            return where + "\"PlayerLevelToUnlock\" must be a whole number from 0 to 100000";
        if (!row.contains("Skills") || !row["Skills"].is_array() || row["Skills"].empty())
            return where + "needs a non-empty array \"Skills\"";
        int s = 0;
        for (const auto& e : row["Skills"]) {
            const std::string at = where + "Skills[" + std::to_string(s++) + "]: ";
            if (!e.is_object()) return at + "expected an object";
            if (auto fault = Unknown(e, kSkillKeys); !fault.empty()) return at + fault;
            TalentData t;
            if (!Whole(e, "id", 0, 2147483647, t.id)) return at + "\"id\" must be a whole number from 0 up";
            // The saved choice is the id: two talents with one id would be chosen together.
            if (!ids.insert(t.id).second) return at + "\"id\" " + std::to_string(t.id) + " is used twice";
            if (!Whole(e, "BonusValue", 1, 1000000, t.BonusValue))
                return at + "\"BonusValue\" must be a whole number from 1 to 1000000";
            // Load has no try block, so the kind is tested before get, which would throw on a
            // number.
            const std::string type =
                e.contains("type") && e["type"].is_string() ? e["type"].get<std::string>() : "";
            bool known = false;
            // A further bonus type must be added both to this list and to the message below, or
            // the loader refuses it.
            for (auto k : {PlayerSkill::BonusType::Attack, PlayerSkill::BonusType::Armor,
                           PlayerSkill::BonusType::Speed, PlayerSkill::BonusType::Health})
                if (type == PlayerSkill::NameOf(k)) {
                    t.type = k;
                    known = true;
                }
            if (!known) return at + "\"type\" must be one of Attack, Armor, Speed, Health";
            data.Skills.push_back(t);
        }
        read.Rows.push_back(std::move(data));
    }
    *this = std::move(read);
    return {};
}
