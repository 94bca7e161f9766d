// Reading and checking the location content (content/locations.json).
#include "exploration/location_data.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/content_json.h"

namespace {

using nlohmann::json;

// A content fault; the message already names the file, the entry and the field.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the fields of one JSON object, naming the entry in every fault, and rejects keys that
// nothing reads (a misspelt key would otherwise silently keep its default).
class Reader {
  public:
    Reader(const json& object, std::string where) : obj_(object), where_(std::move(where)) {
        if (!obj_.is_object()) Fail("", "expected an object");
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw ContentError(where_ + (field.empty() ? "" : ", field \"" + field + "\"") + ": " + what);
    }

    const std::string& where() const { return where_; }

    const json* Find(const char* key) {
        known_.insert(key);
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }

    const json& Need(const char* key) {
        const json* v = Find(key);
        if (!v) Fail(key, "missing");
        return *v;
    }

    int Int(const char* key, int minimum, bool required = true, int fallback = 0) {
        const json* v = required ? &Need(key) : Find(key);
        if (!v) return fallback;
        if (!v->is_number_integer()) Fail(key, "expected a whole number");
        const auto n = v->get<long long>();
        if (n < minimum || n > 2147483647LL) Fail(key, "must be at least " + std::to_string(minimum));
        return static_cast<int>(n);
    }

    float Float(const char* key, float minimum, float maximum, bool required = true, float fallback = 0) {
        const json* v = required ? &Need(key) : Find(key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(key, "expected a number");
        const double d = v->get<double>();
        if (d < minimum || d > maximum)
            Fail(key, "must lie between " + std::to_string(minimum) + " and " + std::to_string(maximum));
        return static_cast<float>(d);
    }

    std::string String(const char* key, bool required = true) {
        const json* v = required ? &Need(key) : Find(key);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) Fail(key, "expected a non-empty text");
        return v->get<std::string>();
    }

    std::vector<std::string> Strings(const char* key, std::size_t minimum) {
        const json& v = Need(key);
        if (!v.is_array()) Fail(key, "expected a list of texts");
        if (v.size() < minimum) Fail(key, "needs at least " + std::to_string(minimum) + " entries");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string() || v[i].get<std::string>().empty())
                Fail(key, "entry " + std::to_string(i) + " must be a non-empty text");
            out.push_back(v[i].get<std::string>());
        }
        return out;
    }

    const json& Array(const char* key, std::size_t minimum, bool required = true) {
        static const json kEmpty = json::array();
        const json* v = required ? &Need(key) : Find(key);
        if (!v) return kEmpty;
        if (!v->is_array()) Fail(key, "expected a list");
        if (v->size() < minimum) Fail(key, "needs at least " + std::to_string(minimum) + " entries");
        return *v;
    }

    template <class E>
    E Enum(const char* key, std::initializer_list<const char*> names) {
        const std::string s = String(key);
        int i = 0;
        for (const char* n : names) {
            if (s == n) return static_cast<E>(i);
            ++i;
        }
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        Fail(key, "unknown value \"" + s + "\" (expected one of " + all + ")");
    }

    // Call after reading every field.
    void NoUnknownKeys() const {
        for (auto it = obj_.begin(); it != obj_.end(); ++it) {
            if (it.key().starts_with("_")) continue;  // comments
            if (!known_.contains(it.key())) Fail(it.key(), "unknown field");
        }
    }

  private:
    const json& obj_;
    std::string where_;
    std::set<std::string> known_;
};

LootItem ReadLootItem(const json& j, const std::string& where) {
    Reader r(j, where);
    LootItem item;
    item.ID = r.Int("ID", 0);
    item.Name = r.String("Name");
    item.Icon = r.String("Icon");
    item.Value = r.Int("Value", 0);
    item.type =
        r.Enum<Item::Type>("type", {"Crap", "Weapon", "Armor", "Boots", "Book", "Luck", "Health", "Mounth"});
    r.NoUnknownKeys();
    return item;
}

std::vector<LootItem> ReadLootList(Reader& r, const char* key, std::size_t minimum) {
    const json& list = r.Array(key, minimum, minimum > 0);
    std::vector<LootItem> out;
    std::set<int> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        LootItem item = ReadLootItem(list[i], r.where() + ", " + key + "[" + std::to_string(i) + "]");
        if (!ids.insert(item.ID).second)
            r.Fail(key, "entry " + std::to_string(i) + " repeats the ID " + std::to_string(item.ID));
        out.push_back(std::move(item));
    }
    return out;
}

EnemyData ReadEnemy(const json& j, const std::string& where) {
    Reader r(j, where);
    EnemyData e;
    e.id = r.Int("id", 0);
    e.Name = r.String("Name");
    e.Icon = r.String("Icon");
    e.ExpForKill = r.Int("ExpForKill", 0);
    e.MaxHP = r.Int("MaxHP", 0, false);
    e.MinDmg = r.Int("MinDmg", 0, false);
    e.MaxDmg = r.Int("MaxDmg", 0, false);
    r.NoUnknownKeys();
    return e;
}

ExplorerLevelData ReadLevel(const json& j, const std::string& where) {
    Reader r(j, where);
    ExplorerLevelData d;
    d.ExploreLevelName = r.String("ExploreLevelName");
    d.Location = r.Enum<ExplorerLevelData::Name>(
        "Location", {"Murgia_1", "Murgia_2", "Murgia_3", "Murgia_4", "Murgia_5"});
    d.type = r.Enum<ExplorerLevelData::Type>("type", {"Forest", "Desert", "Mountains"});

    d.ExplorerStepChance = r.Float("ExplorerStepChance", 0, 1);
    d.ChanceOn_AdTresureFound = r.Float("ChanceOn_AdTresureFound", 0, 1);
    d.ChanceOn_CollectionTresureFound = r.Float("ChanceOn_CollectionTresureFound", 0, 1);
    d.ChanceOn_Fight = r.Float("ChanceOn_Fight", 0, 1);
    d.ChanceOn_ItemFind = r.Float("ChanceOn_ItemFind", 0, 1, false);
    d.ChanceOnTrap = r.Float("ChanceOnTrap", 0, 1, false);
    d.TrapST = r.Int("TrapST", 0, false);
    // A step of no length would run every frame.
    d.StartExplorationStepTime = r.Float("StartExplorationStepTime", 0.3f, 3600);
    d.MaxTrapDamage = r.Int("MaxTrapDamage", 0);
    d.TrapTimeToDamage = r.Float("TrapTimeToDamage", 0, 3600);
    d.ExpForStep = r.Int("ExpForStep", 0);
    d.WisdomForStep = r.Int("WisdomForStep", 0);
    d.MaxGoldTresure = r.Int("MaxGoldTresure", 0);
    d.MaxSilverTresure = r.Int("MaxSilverTresure", 0);
    d.MaxExperieceTresure = r.Int("MaxExperieceTresure", 0, false);
    d.MaxSilverFightReward = r.Int("MaxSilverFightReward", 0);

    d.MinSpeed = r.Int("MinSpeed", 0);
    d.MaxSpeed = r.Int("MaxSpeed", 0);
    d.MinAttack = r.Int("MinAttack", 0);
    d.MaxAttack = r.Int("MaxAttack", 0);
    d.MinDefense = r.Int("MinDefense", 0);
    d.MaxDefense = r.Int("MaxDefense", 0);
    d.MinHealth = r.Int("MinHealth", 0);
    d.MaxHealth = r.Int("MaxHealth", 0);
    const struct {
        const char* name;
        int lo, hi;
    } ranges[] = {{"MaxSpeed", d.MinSpeed, d.MaxSpeed},
                  {"MaxAttack", d.MinAttack, d.MaxAttack},
                  {"MaxDefense", d.MinDefense, d.MaxDefense},
                  {"MaxHealth", d.MinHealth, d.MaxHealth}};
    for (const auto& range : ranges)
        if (range.hi < range.lo) r.Fail(range.name, "must not be below its minimum");

    d.EnemyMaxHealth = r.Int("EnemyMaxHealth", 1);
    d.EnemyMinDMG = r.Int("EnemyMinDMG", 0);
    d.EnemyMaxDMG = r.Int("EnemyMaxDMG", 0);
    if (d.EnemyMaxDMG < d.EnemyMinDMG) r.Fail("EnemyMaxDMG", "must not be below EnemyMinDMG");

    d.StepDatapbase = r.Strings("StepDatapbase", 1);
    d.TrashItemsToFind = ReadLootList(r, "TrashItemsToFind", 1);
    d.Items = ReadLootList(r, "Items", 0);
    const json& enemies = r.Array("Enemy", 1);
    for (std::size_t i = 0; i < enemies.size(); ++i)
        d.Enemy.push_back(ReadEnemy(enemies[i], where + ", Enemy[" + std::to_string(i) + "]"));
    r.NoUnknownKeys();
    return d;
}

LocationData ReadLocation(const json& j, const std::string& where) {
    Reader r(j, where);
    LocationData loc;
    loc.LocationID = r.Int("LocationID", 0);
    loc.LocationName = r.String("LocationName");
    loc.StepTime = r.Float("StepTime", 0, 3600, false);
    loc.playerLevelToUnlock = r.Int("playerLevelToUnlock", 0);
    loc.locationLevelToUnlock = r.Int("locationLevelToUnlock", 0, false);
    loc.expStartPoint = r.Int("expStartPoint", 0);
    loc.crystalIcon = r.String("crystalIcon");
    loc.crystalType =
        r.Enum<LocationData::CrystalType>("crystalType", {"Frylite", "Inum", "Uldar", "Errote"});
    loc.leaderboardData = r.String("leaderboardData");
    // Junk and crystal finds draw their story from index 1 up to length - 2.
    loc.ExploreTresuresFoundTexts = r.Strings("ExploreTresuresFoundTexts", 2);
    const json& levels = r.Array("ExloperDevelData", 1);
    for (std::size_t i = 0; i < levels.size(); ++i)
        loc.ExloperDevelData.push_back(
            ReadLevel(levels[i], where + ", ExloperDevelData[" + std::to_string(i) + "]"));
    r.NoUnknownKeys();
    return loc;
}

}  // namespace

const char* LocationData::CrystalName(CrystalType t) {
    switch (t) {
        case CrystalType::Frylite:
            return "Frylite";
        case CrystalType::Inum:
            return "Inum";
        case CrystalType::Uldar:
            return "Uldar";
        case CrystalType::Errote:
            return "Errote";
    }
    return "Frylite";
}

const LocationData* LocationDatabase::Find(const std::string& locationName) const {
    for (const auto& loc : Missions)
        if (loc.LocationName == locationName) return &loc;
    return nullptr;
}

std::string LocationDatabase::Load(const std::string& file) {
    json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    try {
        Reader top(j, file);
        const json& list = top.Array("locations", 1);
        top.NoUnknownKeys();
        std::vector<LocationData> loaded;
        std::set<int> ids;
        std::set<std::string> names, enemyNames;
        std::set<int> enemyIds;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = file + ", locations[" + std::to_string(i) + "]";
            LocationData loc = ReadLocation(list[i], where);
            if (!ids.insert(loc.LocationID).second)
                throw ContentError(where + ", field \"LocationID\": repeats " +
                                   std::to_string(loc.LocationID));
            if (!names.insert(loc.LocationName).second)
                throw ContentError(where + ", field \"LocationName\": repeats \"" + loc.LocationName + "\"");
            // Kill records are keyed by the enemy's name, so one name must mean one enemy.
            for (std::size_t l = 0; l < loc.ExloperDevelData.size(); ++l) {
                const auto& enemies = loc.ExloperDevelData[l].Enemy;
                for (std::size_t e = 0; e < enemies.size(); ++e) {
                    const std::string at = where + ", ExloperDevelData[" + std::to_string(l) + "], Enemy[" +
                                           std::to_string(e) + "]";
                    if (!enemyNames.insert(enemies[e].Name).second)
                        throw ContentError(at + ", field \"Name\": repeats \"" + enemies[e].Name + "\"");
                    if (!enemyIds.insert(enemies[e].id).second)
                        throw ContentError(at + ", field \"id\": repeats " + std::to_string(enemies[e].id));
                }
            }
            loaded.push_back(std::move(loc));
        }
        Missions = std::move(loaded);
    } catch (const ContentError& e) {
        return e.what();
    }
    return {};
}
