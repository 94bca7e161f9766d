// Reading and checking the location content (content/locations.json).
#include "exploration/location_data.h"

#include <set>

#include "engine/content_json.h"

namespace {

using Reader = engine::ContentReader;

// Fills one item from the reader's current entry. It does not compare the ID with other items,
// since it sees a single entry; ReadLootList does that for its list.
LootItem ReadLootItem(Reader& r) {
    LootItem item;
    item.ID = r.Int("ID", 0);
    item.Name = r.String("Name");
    item.Icon = r.String("Icon");
    item.Value = r.Int("Value", 0);
    item.type =
        r.Enum<Item::Type>("type", {"Crap", "Weapon", "Armor", "Boots", "Book", "Luck", "Health", "Mounth"});
    return item;
}

// Reads one item list and rejects a repeated ID within it. The set of seen IDs lives for one call,
// so TrashItemsToFind and Items of the same level may share an ID, and so may two levels.
std::vector<LootItem> ReadLootList(Reader& r, const char* key, std::size_t minimum) {
    std::vector<LootItem> out;
    std::set<int> ids;
    r.Each(
        key, minimum,
        [&](Reader& entry, std::size_t i) {
            LootItem item = ReadLootItem(entry);
            // The insert reports false when the ID is already in the set: IDs 3, 5, 3 pass twice
            // and fail at the second 3.
            if (!ids.insert(item.ID).second)
                r.Fail(key, "entry " + std::to_string(i) + " repeats the ID " + std::to_string(item.ID));
            out.push_back(std::move(item));
        },
        minimum > 0);
    return out;
}

// Reads one enemy without looking at the others. Names and ids must be unique across all
// locations, which Load can check just after a whole location has been read.
EnemyData ReadEnemy(Reader& r) {
    EnemyData e;
    e.id = r.Int("id", 0);
    e.Name = r.String("Name");
    e.Icon = r.String("Icon");
    e.ExpForKill = r.Int("ExpForKill", 0);
    e.MaxHP = r.Int("MaxHP", 0, false);
    e.MinDmg = r.Int("MinDmg", 0, false);
    e.MaxDmg = r.Int("MaxDmg", 0, false);
    return e;
}

ExplorerLevelData ReadLevel(Reader& r) {
    ExplorerLevelData d;
    d.ExploreLevelName = r.String("ExploreLevelName");
    // The names stand in the order of the enumerators, Murgia_1 being 0, so a new enumerator needs
    // its name at the same place in this list. The type list below follows the same rule.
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
    // SilverReward draws from 1 to one below this value: 5 gives 1 to 4 silver, while 0 and 1 both
    // give 1.
    d.MaxSilverFightReward = r.Int("MaxSilverFightReward", 0);

    // These pairs bound the item bonuses in LootGenerator::ItemStats. The main bonus is drawn
    // between minimum and maximum, scaled by 2.7 for rare items. The minimum alone also caps the
    // small extras: MinSpeed 3 allows an extra of 0 to 3.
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
    // Equal bounds pass: 4 and 4 is a fixed bonus, while a minimum of 4 with a maximum of 3 fails
    // under the name of the maximum field.
    for (const auto& range : ranges)
        if (range.hi < range.lo) r.Fail(range.name, "must not be below its minimum");

    d.EnemyMaxHealth = r.Int("EnemyMaxHealth", 1);
    d.EnemyMinDMG = r.Int("EnemyMinDMG", 0);
    d.EnemyMaxDMG = r.Int("EnemyMaxDMG", 0);
    // Enemy damage follows the same rule as the table above, so equal values are accepted here
    // too.
    if (d.EnemyMaxDMG < d.EnemyMinDMG) r.Fail("EnemyMaxDMG", "must not be below EnemyMinDMG");

    d.StepDatapbase = r.Strings("StepDatapbase", 1);
    d.TrashItemsToFind = ReadLootList(r, "TrashItemsToFind", 1);
    d.Items = ReadLootList(r, "Items", 0);
    // Enemies keep their order in the file, and the index of each is what Load puts into its error
    // text.
    r.Each("Enemy", 1, [&](Reader& enemy, std::size_t) { d.Enemy.push_back(ReadEnemy(enemy)); });
    return d;
}

LocationData ReadLocation(Reader& r) {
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
    // Levels are stored in file order and their index is the level number, so moving an entry in
    // the content renumbers the levels after it.
    r.Each("ExloperDevelData", 1,
           [&](Reader& level, std::size_t) { loc.ExloperDevelData.push_back(ReadLevel(level)); });
    return loc;
}

}  // namespace

// Returns a string literal, so the caller neither frees it nor has to keep the location alive. The
// names are the same as those ReadLocation accepts for crystalType.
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
    // Reached just by a value outside the enumerators, such as one cast from a stray integer; it
    // falls back to the field's default crystal.
    return "Frylite";
}

// Compares the exact name, case included, and returns null when none matches. Load rejects
// repeated names, so after a load the first match is the sole one. The pointer refers into
// Missions and must not be kept across another Load.
const LocationData* LocationDatabase::Find(const std::string& locationName) const {
    for (const auto& loc : Missions)
        if (loc.LocationName == locationName) return &loc;
    return nullptr;
}

std::string LocationDatabase::Load(const std::string& file) {
    // Locations are collected here first, so that a fault halfway through the file leaves Missions
    // as it was.
    std::vector<LocationData> loaded;
    auto fault = engine::LoadContentFile(file, [&](Reader& top) {
        // The sets are declared outside the per-location callback, so they span the whole file: an
        // enemy name used in one location is also refused in a later one, and in another level of
        // the same location.
        std::set<int> ids, enemyIds;
        std::set<std::string> names, enemyNames;
        top.Each("locations", 1, [&](Reader& r, std::size_t) {
            LocationData loc = ReadLocation(r);
            if (!ids.insert(loc.LocationID).second)
                r.Fail("LocationID", "repeats " + std::to_string(loc.LocationID));
            if (!names.insert(loc.LocationName).second)
                r.Fail("LocationName", "repeats \"" + loc.LocationName + "\"");
            // Kill records are keyed by the enemy's name, so one name must mean one enemy.
            for (std::size_t l = 0; l < loc.ExloperDevelData.size(); ++l) {
                const auto& enemies = loc.ExloperDevelData[l].Enemy;
                for (std::size_t e = 0; e < enemies.size(); ++e) {
                    // The reader r stands at the location, two levels above the enemy, so the path
                    // to the faulty entry is put together by hand and thrown directly instead of
                    // going through r.Fail.
                    const std::string at =
                        r.Entry("ExloperDevelData", l) + ", Enemy[" + std::to_string(e) + "]";
                    if (!enemyNames.insert(enemies[e].Name).second)
                        throw engine::ContentError(at + R"(, field "Name": repeats ")" + enemies[e].Name +
                                                   "\"");
                    if (!enemyIds.insert(enemies[e].id).second)
                        throw engine::ContentError(at + ", field \"id\": repeats " +
                                                   std::to_string(enemies[e].id));
                }
            }
            // Moved last, because the checks above still read the location's names and enemies.
            loaded.push_back(std::move(loc));
        });
    });
    if (!fault.empty()) return fault;
    // Replaces the whole list at once, which invalidates pointers that Find returned earlier.
    Missions = std::move(loaded);
    return {};
}
