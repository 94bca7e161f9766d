// Item generation without a scene: scripted draws (value and the range asked for) -> items, the
// rarity multipliers, names, pictures, extra bonuses, prices, chest ids and silver.
#include "exploration/loot_generator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// One expected draw: the range the generator must ask for and the value it gets.
struct Draw {
    // Tells which of the two Range overloads must be called, since a whole-number draw and a float
    // draw can have the same ends.
    bool isFloat;
    // The value to hand out, then the lower and upper end the generator must ask for. A double
    // holds both int and float values exactly.
    double value, a, b;
};
// A whole-number draw: I(90, 0, 100) expects Range(0, 100) and answers 90. The upper end of such a
// range is not itself drawn.
Draw I(int value, int a, int b) {
    return {false, static_cast<double>(value), static_cast<double>(a), static_cast<double>(b)};
}
Draw F(float value, float a, float b) {
    return {true, value, a, b};
}

// Plays the draws in order and fails on a draw of another kind or range, or one too many.
class ScriptedRoll final : public LootRoll {
  public:
    explicit ScriptedRoll(std::vector<Draw> draws) : draws_(std::move(draws)) {}

    // The scripted value is returned as it stands, without a check that it lies in the range. That
    // allows draws such as 1 from the range 1 to -3.
    int Range(int a, int b) override {
        const Draw d = Next(false, a, b);
        return static_cast<int>(d.value);
    }
    float Range(float a, float b) override {
        const Draw d = Next(true, a, b);
        return static_cast<float>(d.value);
    }
    std::size_t Left() const { return draws_.size() - next_; }

  private:
    Draw Next(bool isFloat, double a, double b) {
        const std::size_t i = next_++;
        // A draw past the end of the script is reported, then answered with its lower end so that
        // the generator can finish and the test can show the rest.
        if (i >= draws_.size()) {
            ADD_FAILURE() << "draw " << i << " (" << a << ", " << b << ") was not expected";
            return {isFloat, a, a, b};
        }
        const Draw& d = draws_[i];
        // Fatal checks need a function without a return value, so these only report. The index in
        // the message shows where the order of draws first went wrong.
        EXPECT_EQ(isFloat, d.isFloat) << "draw " << i;
        // Compared with float tolerance, because an end such as 10 times 2.7 need not come out as
        // exactly 27.
        EXPECT_FLOAT_EQ(static_cast<float>(a), static_cast<float>(d.a)) << "draw " << i << " lower end";
        EXPECT_FLOAT_EQ(static_cast<float>(b), static_cast<float>(d.b)) << "draw " << i << " upper end";
        return d;
    }
    std::vector<Draw> draws_;
    std::size_t next_ = 0;
};

// Short lists, so the range of a draw shows which list it came from. Names are drawn up to the
// list's size, pictures up to one less: two sword names give (0, 2), and three sword pictures give
// (0, 2) as well, which leaves Sword_Unused out. A list with one picture gives (0, 0) and still
// yields that picture.
LootTables Tables() {
    LootTables t;
    t.CommonFirstPartOfName = {"P_RUSTY", "P_IRON"};
    t.CommonAllSwordName = {"W_SABRE", "W_GLADIUS"};
    t.CommonAllArmorName = {"A_VEST", "A_MAIL"};
    t.CommonFirstPartOfNameBoots = {"B_FOX", "B_WIND"};
    t.CommonFirstPartOfNameRing = {"R_OAK", "R_BEAR"};
    t.CommonSwordImages = {"Sword_A", "Sword_B", "Sword_Unused"};
    t.CommonArmorImages = {"Armor_A", "Armor_Unused"};
    t.CommonSpeedImages = {"Boots_A"};
    t.CommonRingImages = {"Ring_A", "Ring_Unused"};
    t.RareSwordImages = {"RSword_A", "RSword_Unused"};
    t.RareArmorImages = {"RArmor_A"};
    t.RareSpeedImages = {"RBoots_A", "RBoots_Unused"};
    t.RareRingImages = {"RRing_A"};
    return t;
}

// Level bounds that give plain numbers after the rare factor 2.7: attack 10 to 20 becomes 27 to
// 54, and health 20 to 40 becomes 54 to 108.
ExplorerLevelData Level() {
    ExplorerLevelData l;
    l.MinAttack = 10, l.MaxAttack = 20;
    l.MinDefense = 5, l.MaxDefense = 8;
    l.MinSpeed = 1, l.MaxSpeed = 3;
    l.MinHealth = 20, l.MaxHealth = 40;
    l.MaxSilverFightReward = 10;
    return l;
}

// Puts the item's fields into one line, so a case compares the whole item at once and a bonus that
// should be 0 is noticed too.
std::string Describe(const InventoryItem& it) {
    // These three lists are indexed by enum value, so they must keep the order of Type, Genre and
    // Rarity. A value added in the middle of an enum needs its name at the same place here.
    static const char* types[] = {"Crap", "Weapon", "Armor", "Boots", "Book", "Luck", "Health", "Mounth"};
    static const char* genres[] = {"Sword", "Maul",   "Dagger", "Staff",   "Axe",  "Spear", "Scythe",
                                   "Armor", "Shield", "Ring",   "Neclace", "Buts", "Mount"};
    static const char* rarities[] = {"Common", "Rare", "Epic", "Legendary", "none"};
    return "id " + std::to_string(it.id) + " " + types[static_cast<int>(it.type)] + "/" +
           genres[static_cast<int>(it.genre)] + " " + rarities[static_cast<int>(it.rarity)] + " '" +
           it.name.value_or("") + "'+'" + it.secoundPartOfName.value_or("") + "' " +
           it.IconPath.value_or("") + "/" + it.IconName.value_or("") + " dmg " +
           std::to_string(it.DamageBonus) + " arm " + std::to_string(it.ArmorBonus) + " spd " +
           std::to_string(it.SpeedBonus) + " life " + std::to_string(it.LifeBonus) + " int " +
           std::to_string(it.IntelectBonus) + " luck " + std::to_string(it.LuckBonus) + " lvl " +
           std::to_string(it.itemLevel) + " price " + std::to_string(it.SellCostInSilver);
}

TEST(LootGenerator, DrawsMakeTheItem) {
    // Drop rolls the rarity first and gives the item id 1. RareChest is told the rarity and draws
    // an id from 20 to 79 last. CommonWithoutLevel passes no level data, and its item keeps id 0.
    enum class Kind { Drop, RareChest, CommonWithoutLevel };
    const struct {
        const char* name;
        Kind kind;
        // In a drop the first draw sets the rarity, 90 being common and 91 rare. The next picks
        // weapon, armour, boots or ring as 1 to 4. Weapons, boots and rings then draw one more
        // roll, which armour does not; for a weapon 50 gives a whole name and 51 a prefix. Name,
        // picture and main bonus follow. The next roll adds extras at 91 but not at 90, and four
        // price factors come after that.
        std::vector<Draw> draws;
        // The main bonus loses its fraction, 15.75 becoming 15. The price adds damage, armour,
        // speed and life, each times its own factor in that order. The armour case has 10, 8, 1
        // and 0 with factors 2, 3, 4 and 2, so 20 + 24 + 4 + 0 = 48.
        const char* item;
    } cases[] = {
        {"common sword with a whole name; every name can be picked, the last picture never",
         Kind::Drop,
         {I(90, 0, 100), I(1, 1, 5), I(50, 0, 100), I(1, 0, 2), I(1, 0, 2), F(15.75f, 10, 20), I(90, 0, 100),
          I(2, 2, 5), I(3, 2, 5), I(4, 2, 5), I(4, 2, 5)},
         "id 1 Weapon/Sword Common 'W_GLADIUS'+'' InventoryItems/1.Common/Sword/Sword_B dmg 15 arm 0 spd 0 "
         "life 0 int 0 luck 0 lvl 0 price 30"},
        {"rare sword with a prefix: the attack range times 2.7, rare price factors",
         Kind::Drop,
         {I(91, 0, 100), I(1, 1, 5), I(51, 0, 100), I(0, 0, 2), I(0, 0, 1), F(53.99f, 27, 54), I(90, 0, 100),
          I(4, 4, 10), I(9, 4, 10), I(9, 4, 10), I(9, 4, 10)},
         "id 1 Weapon/Sword Rare 'P_RUSTY'+'BASE_SWORD' InventoryItems/2.Rare/Sword/RSword_A dmg 53 arm 0 "
         "spd 0 life 0 int 0 luck 0 lvl 0 price 212"},
        {"armour with extras up to the unscaled minimum of damage, life and speed",
         Kind::Drop,
         {I(0, 0, 100), I(2, 1, 5), I(0, 0, 2), I(0, 0, 1), F(8, 5, 8), I(91, 0, 100), I(10, 0, 11),
          I(0, 0, 21), I(1, 0, 2), I(2, 2, 5), I(3, 2, 5), I(4, 2, 5), I(2, 2, 5)},
         "id 1 Armor/Armor Common 'A_VEST'+'' InventoryItems/1.Common/Armor/Armor_A dmg 10 arm 8 spd 1 life "
         "0 "
         "int 0 luck 0 lvl 0 price 48"},
        {"boots: a roll drawn and not used, the name part after BASE_BOOTS",
         Kind::Drop,
         {I(5, 0, 100), I(3, 1, 5), I(99, 0, 100), I(1, 0, 2), I(0, 0, 0), F(2.5f, 1, 3), I(0, 0, 100),
          I(2, 2, 5), I(2, 2, 5), I(4, 2, 5), I(2, 2, 5)},
         "id 1 Boots/Buts Common 'BASE_BOOTS'+'B_WIND' InventoryItems/1.Common/Boots/Boots_A dmg 0 arm 0 spd "
         "2 "
         "life 0 int 0 luck 0 lvl 0 price 8"},
        {"ring with extras on damage, armour and speed",
         Kind::Drop,
         {I(5, 0, 100), I(4, 1, 5), I(0, 0, 100), I(0, 0, 2), I(0, 0, 1), F(40, 20, 40), I(99, 0, 100),
          I(3, 0, 11), I(5, 0, 6), I(0, 0, 2), I(2, 2, 5), I(2, 2, 5), I(2, 2, 5), I(3, 2, 5)},
         "id 1 Health/Ring Common 'BASE_RING'+'R_OAK' InventoryItems/1.Common/Ring/Ring_A dmg 3 arm 5 spd 0 "
         "life 40 int 0 luck 0 lvl 0 price 136"},
        {"rare chest item: no rarity roll, its id drawn last",
         Kind::RareChest,
         {I(4, 1, 5), I(0, 0, 100), I(1, 0, 2), I(0, 0, 0), F(54, 54, 108), I(0, 0, 100), I(4, 4, 10),
          I(4, 4, 10), I(4, 4, 10), I(5, 4, 10), I(79, 20, 80)},
         "id 79 Health/Ring Rare 'BASE_RING'+'R_BEAR' InventoryItems/2.Rare/Ring/RRing_A dmg 0 arm 0 spd 0 "
         "life 54 int 0 luck 0 lvl 0 price 270"},
        {"without level data: no bonus draws, no bonuses, no price",
         Kind::CommonWithoutLevel,
         {I(2, 1, 5), I(1, 0, 2), I(0, 0, 1), I(2, 2, 5), I(2, 2, 5), I(2, 2, 5), I(2, 2, 5)},
         "id 0 Armor/Armor Common 'A_MAIL'+'' InventoryItems/1.Common/Armor/Armor_A dmg 0 arm 0 spd 0 life 0 "
         "int 0 luck 0 lvl 0 price 0"},
    };
    const LootTables tables = Tables();
    const ExplorerLevelData level = Level();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRoll roll(c.draws);
        InventoryItem item;
        switch (c.kind) {
            case Kind::Drop:
                item = LootGenerator::DropItem(tables, &level, roll);
                break;
            case Kind::RareChest:
                // Chest items are passed their rarity, so the script for this case starts with the
                // type draw.
                item = LootGenerator::ChestItem(tables, &level, Item::Rarity::Rare, roll);
                break;
            case Kind::CommonWithoutLevel:
                // With no level there is nothing to scale, but the four price factors are still
                // drawn and must be in the script.
                item = LootGenerator::Generate(tables, nullptr, Item::Rarity::Common, roll);
                break;
        }
        EXPECT_EQ(Describe(item), c.item);
        // Next() catches a draw too many; this catches one too few.
        EXPECT_EQ(roll.Left(), 0u) << "every scripted draw is used";
    }
}

TEST(LootGenerator, RarityMultipliesTheMainRangeOnly) {
    EXPECT_FLOAT_EQ(LootGenerator::Multiplier(Item::Rarity::Common), 1.0f);
    EXPECT_FLOAT_EQ(LootGenerator::Multiplier(Item::Rarity::Rare), 2.7f);
    // A rare weapon of MinAttack 10 and MaxAttack 20 spans 27 to 54; its extras stay below the
    // level's own minima (armour 5, life 20, speed 1).
    const ExplorerLevelData level = Level();
    InventoryItem item;
    // Has to be set before ItemStats, which goes by the type to choose the main bonus and the
    // extras that are left.
    item.type = Item::Type::Weapon;
    // The 95 switches the extras on. Their upper ends 6, 21 and 2 are the level's minima plus one,
    // so armour 5, life 20 and speed 1 are the highest that can be drawn.
    ScriptedRoll roll({F(27, 27, 54), I(95, 0, 100), I(5, 0, 6), I(20, 0, 21), I(1, 0, 2)});
    LootGenerator::ItemStats(level, LootGenerator::Multiplier(Item::Rarity::Rare), item, roll);
    EXPECT_EQ(item.DamageBonus, 27);
    EXPECT_EQ(item.ArmorBonus, 5);
    EXPECT_EQ(item.LifeBonus, 20);
    EXPECT_EQ(item.SpeedBonus, 1);
}

TEST(LootGenerator, EmptyListsGiveEmptyTermsAndStillDraw) {
    LootTables empty;
    // An empty name list asks for (0, 0), and an empty picture list for (0, -1), its size less
    // one. The draws are made anyway, so the ones after them keep their place.
    ScriptedRoll roll({I(2, 1, 5), I(0, 0, 0), I(0, 0, -1), I(2, 2, 5), I(2, 2, 5), I(2, 2, 5), I(2, 2, 5)});
    const InventoryItem item = LootGenerator::Generate(empty, nullptr, Item::Rarity::Common, roll);
    // The fallback "?" shows that the name is set and empty, not left unset.
    EXPECT_EQ(item.name.value_or("?"), "");
    EXPECT_EQ(item.IconName.value_or("?"), "");
    EXPECT_EQ(item.IconPath.value_or(""), "InventoryItems/1.Common/Armor");
    EXPECT_EQ(roll.Left(), 0u);
}

TEST(LootGenerator, SilverIsBelowTheLevelsBoundAndAtLeastOne) {
    const struct {
        // A bound of 1 or less leaves nothing to draw between, yet the range is asked for as it is
        // and the reward is still 1.
        int bound;
        Draw draw;
    } cases[] = {{10, I(9, 1, 10)}, {10, I(1, 1, 10)}, {1, I(1, 1, 1)}, {-3, I(1, 1, -3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        ExplorerLevelData level = Level();
        level.MaxSilverFightReward = c.bound;
        ScriptedRoll roll({c.draw});
        EXPECT_EQ(LootGenerator::SilverReward(&level, roll), static_cast<int>(c.draw.value));
    }
    // Without level data the range is 1 to 1, so a fight still pays one silver.
    ScriptedRoll noLevel({I(1, 1, 1)});
    EXPECT_EQ(LootGenerator::SilverReward(nullptr, noLevel), 1);
}

TEST(LootGenerator, PricesOfHugeBonusesWrapLikeTheGamesIntegers) {
    InventoryItem item;
    item.rarity = Item::Rarity::Rare;
    // The product passes the largest int, and signed overflow is undefined in C++. The price sum
    // therefore needs arithmetic that is defined to wrap.
    item.DamageBonus = 1 << 30;
    // Rare factors start at 4. The other three bonuses are 0, so only the first factor affects the
    // price.
    ScriptedRoll roll({I(4, 4, 10), I(4, 4, 10), I(4, 4, 10), I(4, 4, 10)});
    EXPECT_EQ(LootGenerator::SetCost(item, roll), 0);  // 4 x 2^30 wraps to 0
}

}  // namespace
