// Book list and per-skill book tables: loading and checks.
#include "progression/book_database.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

namespace {

// A reading longer than a month is a typo in minutes or hours.
constexpr double kMaxReadSeconds = 30.0 * 24 * 3600;
constexpr double kMaxPrice = 1e15;
constexpr long long kMaxBonus = 1000000;

const std::set<std::string> kBookKeys = {"NameKey", "Icon", "ExpBonus", "TimeInSec", "Cost"};
const std::set<std::string> kSkillBookKeys = {
    "SkillID", "NameKey", "Icon", "TimeToLevelUp", "LevelUpTimeMultiplier", "SilverCostsOnLevel"};

std::string UnknownKey(const nlohmann::json& e, const std::set<std::string>& known) {
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!known.contains(it.key())) return "unknown key \"" + it.key() + "\"";
    return {};
}

std::string ReadString(const nlohmann::json& e, const std::string& key, std::string& out) {
    if (!e.contains(key) || !e[key].is_string() || e[key].get<std::string>().empty())
        return "\"" + key + "\" must be a non-empty string";
    out = e[key].get<std::string>();
    return {};
}

std::string ReadNumber(const nlohmann::json& e, const std::string& key, double lo, double hi, double& out) {
    if (!e.contains(key) || !e[key].is_number() || !std::isfinite(e[key].get<double>()) ||
        e[key].get<double>() < lo || e[key].get<double>() > hi)
        return "\"" + key + "\" must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    out = e[key].get<double>();
    return {};
}

std::string ReadInt(const nlohmann::json& e, const std::string& key, long long lo, long long hi, int& out) {
    if (!e.contains(key) || !e[key].is_number_integer() || e[key].get<long long>() < lo ||
        e[key].get<long long>() > hi)
        return "\"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = static_cast<int>(e[key].get<long long>());
    return {};
}

std::string ReadBook(const nlohmann::json& e, BookData& b) {
    if (!e.is_object()) return "expected an object";
    std::string fault = UnknownKey(e, kBookKeys);
    std::string name;
    double time = 0;
    if (fault.empty()) fault = ReadString(e, "NameKey", name);
    if (fault.empty()) fault = ReadString(e, "Icon", b.Icon);
    if (fault.empty()) fault = ReadInt(e, "ExpBonus", 0, kMaxBonus, b.ExpBonus);
    if (fault.empty()) fault = ReadNumber(e, "TimeInSec", 1, kMaxReadSeconds, time);
    if (fault.empty()) fault = ReadInt(e, "Cost", 0, 2000000000, b.Cost);
    b.NameKey = name;
    b.TimeInSec = static_cast<float>(time);
    return fault;
}

std::string ReadSkillBook(const nlohmann::json& e, SkillBookData& b) {
    if (!e.is_object()) return "expected an object";
    std::string fault = UnknownKey(e, kSkillBookKeys);
    double time = 0, multiplier = 0;
    if (fault.empty()) fault = ReadString(e, "SkillID", b.SkillID);
    if (fault.empty()) fault = ReadString(e, "NameKey", b.NameKey);
    if (fault.empty()) fault = ReadString(e, "Icon", b.Icon);
    if (fault.empty()) fault = ReadNumber(e, "TimeToLevelUp", 1, kMaxReadSeconds, time);
    if (fault.empty()) fault = ReadNumber(e, "LevelUpTimeMultiplier", 0, 1e6, multiplier);
    if (!fault.empty()) return fault;
    b.TimeToLevelUp = static_cast<float>(time);
    b.LevelUpTimeMultiplier = static_cast<float>(multiplier);
    if (!e.contains("SilverCostsOnLevel") || !e["SilverCostsOnLevel"].is_array() ||
        e["SilverCostsOnLevel"].empty())
        return "\"SilverCostsOnLevel\" must be a non-empty array";
    int i = 0;
    for (const auto& v : e["SilverCostsOnLevel"]) {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > kMaxPrice)
            return "\"SilverCostsOnLevel\"[" + std::to_string(i) + "] must be a price from 0 to 1e15";
        b.SilverCostsOnLevel.push_back(v.get<double>());
        ++i;
    }
    return {};
}

}  // namespace

const SkillBookData* BookDatabase::FindSkillBook(const std::string& skillId) const {
    for (const auto& b : SkillBooks)
        if (b.SkillID == skillId) return &b;
    return nullptr;
}

std::string BookDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object()) return file + ": expected an object with \"Books\" and \"SkillBooks\"";
    if (auto fault = UnknownKey(j, {"Books", "SkillBooks"}); !fault.empty()) return file + ": " + fault;
    // The last book is never offered, so a list needs two entries to offer anything.
    if (!j.contains("Books") || !j["Books"].is_array() || j["Books"].size() < 2)
        return file + ": needs an array \"Books\" of at least two entries (the last is never offered)";
    if (!j.contains("SkillBooks") || !j["SkillBooks"].is_array() || j["SkillBooks"].empty())
        return file + ": needs a non-empty array \"SkillBooks\"";

    std::vector<BookData> books;
    int index = 0;
    for (const auto& e : j["Books"]) {
        BookData b;
        if (auto fault = ReadBook(e, b); !fault.empty())
            return file + ": Books[" + std::to_string(index) + "]: " + fault;
        books.push_back(std::move(b));
        ++index;
    }
    std::vector<SkillBookData> skillBooks;
    std::set<std::string> ids;
    index = 0;
    for (const auto& e : j["SkillBooks"]) {
        SkillBookData b;
        const std::string where = file + ": SkillBooks[" + std::to_string(index++) + "]: ";
        if (auto fault = ReadSkillBook(e, b); !fault.empty()) return where + fault;
        if (!ids.insert(b.SkillID).second) return where + "\"SkillID\" " + b.SkillID + " has two books";
        skillBooks.push_back(std::move(b));
    }
    Books = std::move(books);
    SkillBooks = std::move(skillBooks);
    return {};
}
