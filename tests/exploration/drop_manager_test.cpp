// Loot: silver or item per fight, rarity, bonuses, names, pictures, ids, prices, the drop entry,
// and the loot content file.
#include "exploration/drop_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/localization.h"
#include "engine/picture_map.h"
#include "exploration/fight_scene.h"
#include "support/temp_dir.h"

namespace {

using fight_test::Scene;

// Makes loot drops in a small fight scene and checks the item, the player's silver and counters,
// and the entry written to the exploration log. Random outcomes are tested by volume: counts must
// fall in a band around the expected share, and the lowest and highest allowed values must turn
// up. Stored items are read from the back of the player's inventory, where the newest one lands.
// The closing tests load the loot content file, first as shipped and then in damaged copies that
// must be refused without changing the manager.
bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Each comparison counts as 0 or 1. Intellect and luck are left out, as drops leave both at 0.
int NonZeroBonuses(const InventoryItem& item) {
    return (item.DamageBonus != 0) + (item.ArmorBonus != 0) + (item.SpeedBonus != 0) + (item.LifeBonus != 0);
}

TEST(DropManager, FightDropIsAnItemWithChancePlusOnePercent) {
    // The share of items is the chance plus 1 percent. Of 4000 fights, 0 gives about 40 items and
    // 39 gives about 1600, hence the bands; 99 gives an item every time, so its count is exact.
    const struct {
        int chance;
        int minItems, maxItems;  // of 4000 fights
    } cases[] = {{0, 15, 70}, {39, 1450, 1750}, {99, 4000, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("ChanceOnCashDrop " + std::to_string(c.chance));
        Scene s;
        s.drop->ChanceOnCashDrop = c.chance;
        const int silver0 = Player::PlayerSilver;
        s.Repeat(4000, [&] { s.drop->SetType(); });
        EXPECT_GE(Player::ItemsCollected, c.minItems);
        EXPECT_LE(Player::ItemsCollected, c.maxItems);
        EXPECT_EQ(static_cast<int>(Player::Inventory->size()), Player::ItemsCollected);
        // Silver has to grow exactly when some fight gave no item; at chance 99 both sides are
        // false.
        EXPECT_EQ(Player::PlayerSilver > silver0, Player::ItemsCollected < 4000);
    }
}

TEST(DropManager, SilverDropIsBelowTheLevelsBoundAndAtLeastOne) {
    // The bound itself is not reached, so 10 pays 1 to 9. Bounds of 1, 0 and -3 leave no room
    // below them and still pay 1.
    const struct { int bound, low, high; } cases[] = {{1, 1, 1}, {0, 1, 1}, {-3, 1, 1}, {10, 1, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE("MaxSilverFightReward " + std::to_string(c.bound));
        Scene s;
        s.level().MaxSilverFightReward = c.bound;
        s.drop->ChanceOnCashDrop = -1;  // every roll drops silver
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            const int before = Player::PlayerSilver;
            s.drop->SetType();
            // The reward the manager reports must be the amount that was really added to the
            // player.
            EXPECT_EQ(Player::PlayerSilver - before, s.drop->Reward());
            seen.insert(s.drop->Reward());
        }
        // With 9 possible amounts, 300 draws are all but certain to hit both ends, so the exact
        // lowest and highest can be expected.
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        EXPECT_EQ(Player::ItemsCollected, 0);
        auto* entry = s.Newest();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->StoryText->term(), "UI_FIND_SILVER");
    }
}

TEST(DropManager, RareWeaponsScaleTheLevelsAttackRange) {
    Scene s;  // MinAttack 10, MaxAttack 20
    int lowest = 1000, highest = 0, weapons = 0;
    s.Repeat(3000, [&] {
        s.drop->GetItemFromChest(Item::Rarity::Rare);
        const InventoryItem& item = *Player::Inventory->back();
        EXPECT_EQ(item.rarity, Item::Rarity::Rare);
        // Leaves just this repetition; the other types would bring in bonuses from other ranges.
        if (item.type != Item::Type::Weapon) return;
        ++weapons;
        lowest = std::min(lowest, item.DamageBonus);
        highest = std::max(highest, item.DamageBonus);
    });
    // About a quarter of 3000 drops, 750, are weapons; this makes sure the extremes below rest on
    // enough of them.
    EXPECT_GT(weapons, 500);
    // Rare items multiply the range by 2.7: 10 * 2.7 = 27 and 20 * 2.7 = 54. The first pair of
    // checks keeps values inside, the second requires them to come within 1 of each end.
    EXPECT_GE(lowest, 27);
    EXPECT_LE(highest, 54);
    EXPECT_LE(lowest, 28);
    EXPECT_GE(highest, 53);
}

TEST(DropManager, MainBonusFollowsTheTypeAndExtrasStayWithinTheLevelMinimum) {
    Scene s;
    auto& l = s.level();
    // The four ranges do not overlap, so a common item whose main bonus came from another type's
    // range falls outside its check.
    l.MinAttack = 30, l.MaxAttack = 40, l.MinDefense = 20, l.MaxDefense = 25;
    l.MinSpeed = 10, l.MaxSpeed = 12, l.MinHealth = 50, l.MaxHealth = 60;
    std::map<Item::Type, int> count;
    int withExtras = 0;
    const int n = 6000;
    s.Repeat(n, [&] {
        s.drop->GetItem();
        const InventoryItem& it = *Player::Inventory->back();
        // The same factor is applied to both ends below and the result is cut to a whole number:
        // rare armour runs from 20 * 2.7 = 54 to 25 * 2.7 = 67.5, cut to 67.
        const float m = it.rarity == Item::Rarity::Rare ? 2.7f : 1.f;
        ++count[it.type];
        int main = 0, lo = 0, hi = 0;
        switch (it.type) {
            case Item::Type::Weapon:
                main = it.DamageBonus, lo = l.MinAttack, hi = l.MaxAttack;
                break;
            case Item::Type::Armor:
                main = it.ArmorBonus, lo = l.MinDefense, hi = l.MaxDefense;
                break;
            case Item::Type::Boots:
                main = it.SpeedBonus, lo = l.MinSpeed, hi = l.MaxSpeed;
                break;
            case Item::Type::Health:
                main = it.LifeBonus, lo = l.MinHealth, hi = l.MaxHealth;
                break;
            default:
                // An unexpected type fails the test here and skips the range checks, which would
                // have no range to compare with.
                ADD_FAILURE() << "type " << static_cast<int>(it.type);
                return;
        }
        EXPECT_GE(main, static_cast<int>(lo * m));
        EXPECT_LE(main, static_cast<int>(hi * m));
        // The other bonuses are 0 unless the 9 % extra roll gave them up to the level's minimum.
        if (it.type != Item::Type::Weapon) {
            EXPECT_LE(it.DamageBonus, l.MinAttack);
        }
        // The limit is the plain minimum for rare items as well; the 2.7 factor does not widen the
        // extras.
        if (it.type != Item::Type::Armor) {
            EXPECT_LE(it.ArmorBonus, l.MinDefense);
        }
        if (it.type != Item::Type::Boots) {
            EXPECT_LE(it.SpeedBonus, l.MinSpeed);
        }
        if (it.type != Item::Type::Health) {
            EXPECT_LE(it.LifeBonus, l.MinHealth);
        }
        // All four minimums are above 0, so the main bonus cannot be 0 in this scene.
        EXPECT_GE(NonZeroBonuses(it), 1);
        if (NonZeroBonuses(it) > 1) ++withExtras;
        EXPECT_EQ(it.IntelectBonus, 0);
        EXPECT_EQ(it.LuckBonus, 0);
        EXPECT_EQ(it.itemLevel, 0);
    });
    for (auto t : {Item::Type::Weapon, Item::Type::Armor, Item::Type::Boots, Item::Type::Health}) {
        // An even split gives 1500 per type, with 250 allowed either way.
        EXPECT_GT(count[t], n / 4 - 250);
        EXPECT_LT(count[t], n / 4 + 250);
    }
    // The loop above has already created the four known keys, so a larger size would mean that
    // some other type was dropped.
    EXPECT_EQ(count.size(), 4u);
    // 9 percent of 6000 is 540; the band runs from 360 to 720.
    EXPECT_GT(withExtras, n * 6 / 100);
    EXPECT_LT(withExtras, n * 12 / 100);
}

TEST(DropManager, ItemWithoutExtrasHasExactlyOneBonusWhichMayBeZero) {
    Scene s;
    auto& l = s.level();
    // Extras are drawn up to the minimum: with minimum 0 they are always 0.
    l.MinAttack = l.MinDefense = l.MinSpeed = l.MinHealth = 0;
    // With a range of 0 to 3 the main bonus can itself come out as 0, which leaves an item without
    // any bonus.
    l.MaxAttack = l.MaxDefense = l.MaxSpeed = l.MaxHealth = 3;
    int zero = 0;
    s.Repeat(2000, [&] {
        s.drop->GetItem();
        const InventoryItem& it = *Player::Inventory->back();
        EXPECT_LE(NonZeroBonuses(it), 1);
        if (NonZeroBonuses(it) == 0) {
            ++zero;
            // The price is a factor times the bonus points, so no points means no price.
            EXPECT_EQ(it.SellCostInSilver, 0);
        }
    });
    // Without this, a run that never drew a 0 would pass without having tested the price above.
    EXPECT_GT(zero, 0);
}

TEST(DropManager, PriceIsAFactorPerBonusPointByRarity) {
    Scene s;
    for (auto rarity : {Item::Rarity::Common, Item::Rarity::Rare}) {
        // Common items cost 2 to 4 silver per point and rare ones 4 to 9. A rare item with 12
        // points therefore sells for 48 to 108.
        const int lo = rarity == Item::Rarity::Rare ? 4 : 2, hi = rarity == Item::Rarity::Rare ? 9 : 4;
        std::set<int> perPoint;
        s.Repeat(1500, [&] {
            s.drop->GetItemFromChest(rarity);
            const InventoryItem& it = *Player::Inventory->back();
            const int points = it.DamageBonus + it.ArmorBonus + it.SpeedBonus + it.LifeBonus;
            EXPECT_GE(it.SellCostInSilver, lo * points);
            EXPECT_LE(it.SellCostInSilver, hi * points);
            // With a single bonus the division gives back its factor. The condition also keeps
            // items with 0 points away from the division.
            if (NonZeroBonuses(it) == 1) perPoint.insert(it.SellCostInSilver / points);
        });
        // Both ends of the factor range must have been drawn, so the upper one counts as included.
        EXPECT_EQ(*perPoint.begin(), lo);
        EXPECT_EQ(*perPoint.rbegin(), hi);
    }
}

TEST(DropManager, NamesFollowTheGenre) {
    Scene s;
    std::set<std::string> swordWhole, swordPrefix, armour, boots, rings;
    s.Repeat(3000, [&] {
        s.drop->GetItem();
        const InventoryItem& it = *Player::Inventory->back();
        // Either part may be absent; an absent part is treated like an empty one.
        const std::string first = it.name.value_or(""), second = it.secoundPartOfName.value_or("");
        switch (it.genre) {
            case Item::Genre::Sword:
                EXPECT_EQ(it.type, Item::Type::Weapon);
                // Swords come in two shapes: a whole name with no second part, or a prefix
                // followed by the base word. Boots and rings turn this round, with the base word
                // first and the variant second.
                if (second.empty()) {
                    EXPECT_TRUE(Contains(s.drop->CommonAllSwordName, first)) << first;
                    swordWhole.insert(first);
                } else {
                    EXPECT_EQ(second, "BASE_SWORD");
                    EXPECT_TRUE(Contains(s.drop->CommonFirstPartOfName, first)) << first;
                    swordPrefix.insert(first);
                }
                break;
            case Item::Genre::Armor:
                EXPECT_EQ(it.type, Item::Type::Armor);
                EXPECT_TRUE(Contains(s.drop->CommonAllArmorName, first)) << first;
                EXPECT_EQ(second, "");
                armour.insert(first);
                break;
            case Item::Genre::Buts:
                EXPECT_EQ(it.type, Item::Type::Boots);
                EXPECT_EQ(first, "BASE_BOOTS");
                EXPECT_TRUE(Contains(s.drop->CommonFirstPartOfNameBoots, second)) << second;
                boots.insert(second);
                break;
            case Item::Genre::Ring:
                EXPECT_EQ(it.type, Item::Type::Health);
                EXPECT_EQ(first, "BASE_RING");
                EXPECT_TRUE(Contains(s.drop->CommonFirstPartOfNameRing, second)) << second;
                rings.insert(second);
                break;
            default:
                ADD_FAILURE() << "genre " << static_cast<int>(it.genre);
        }
    });
    // Every entry of a name list can be picked, the last one too; rare items use the same lists.
    EXPECT_EQ(swordWhole.size(), 2u);
    EXPECT_EQ(swordPrefix.size(), 2u);
    EXPECT_EQ(armour.size(), 2u);
    EXPECT_EQ(boots.size(), 2u);
    EXPECT_EQ(rings.size(), 2u);
}

TEST(DropManager, PicturesComeFromTheFolderOfRarityAndGenre) {
    Scene s;
    std::set<std::string> seen;
    s.Repeat(3000, [&] {
        s.drop->GetItem();
        const InventoryItem& it = *Player::Inventory->back();
        const std::string rarityFolder =
            it.rarity == Item::Rarity::Rare ? "InventoryItems/2.Rare" : "InventoryItems/1.Common";
        EXPECT_EQ(it.IconPath.value_or(""), rarityFolder + DropManager::GenreFolder(it.genre));
        // The path is the folder without a closing slash and the name is the file, so the slash is
        // added here, as in the picture map's keys.
        seen.insert(it.IconPath.value_or("") + "/" + it.IconName.value_or(""));
        // The drop entry shows the item's picture (none here: the test pictures are not in the map).
        EXPECT_EQ(s.Newest()->StoryText->term(), "FIGHT_DROP_TEXT");
    });
    // The last picture of a longer list is never drawn; a single picture always is.
    const std::set<std::string> expected = {
        "InventoryItems/1.Common/Sword/Sword_A", "InventoryItems/1.Common/Sword/Sword_B",
        "InventoryItems/1.Common/Armor/Armor_A", "InventoryItems/1.Common/Boots/Boots_A",
        "InventoryItems/1.Common/Ring/Ring_A",   "InventoryItems/2.Rare/Sword/RSword_A",
        "InventoryItems/2.Rare/Armor/RArmor_A",  "InventoryItems/2.Rare/Boots/RBoots_A",
        "InventoryItems/2.Rare/Ring/RRing_A"};
    // The sets are compared whole, so a picture that should not be drawn fails as surely as one
    // that is missing.
    EXPECT_EQ(seen, expected);
}

TEST(DropManager, ChestItemsCarryIdsTwentyToSeventyNineAndOtherDropsOne) {
    Scene s;
    std::set<int> ids;
    s.Repeat(2000, [&] {
        s.drop->GetItemFromChest(Item::Rarity::Common);
        EXPECT_EQ(Player::Inventory->back()->rarity, Item::Rarity::Common);
        ids.insert(Player::Inventory->back()->id);
    });
    // Ids run over 60 values, and 2000 draws are enough to meet the first and the last of them.
    EXPECT_EQ(*ids.begin(), 20);
    EXPECT_EQ(*ids.rbegin(), 79);
    EXPECT_EQ(s.Newest()->StoryText->term(), "UI_FIND_ITEM");

    int rare = 0;
    s.Repeat(2000, [&] {
        s.drop->GetItem();
        EXPECT_EQ(Player::Inventory->back()->id, 1);
        rare += Player::Inventory->back()->rarity == Item::Rarity::Rare;
    });
    // 9 percent of 2000 is 180; the band runs from 120 to 240.
    EXPECT_GT(rare, 2000 * 6 / 100);  // 9 % rare
    EXPECT_LT(rare, 2000 * 12 / 100);
}

TEST(DropManager, ChestAsTheFirstDropReadsTheCurrentLevel) {
    Scene s;  // no drop has been made yet
    // No fight drop has come before, so the chest call has to pick up the current level by itself
    // or there would be no ranges to draw from.
    s.drop->GetItemFromChest(Item::Rarity::Rare);
    EXPECT_EQ(s.drop->loc(), &s.level());
    EXPECT_GE(NonZeroBonuses(*Player::Inventory->back()), 1);
}

TEST(DropManager, FullInventoryShowsTheFindSaysItIsLeftBehindCountsItAndKeepsNothing) {
    // Each case names the way of finding an item and the log term for a find that is kept and for
    // one that is not.
    const struct {
        const char* drop;
        void (*find)(DropManager&);
        const char* kept;
        const char* leftBehind;
    } cases[] = {
        {"fight drop", [](DropManager& d) { d.GetItem(); }, "FIGHT_DROP_TEXT", "FIGHT_DROP_TEXT_BAG_FULL"},
        {"chest", [](DropManager& d) { d.GetItemFromChest(Item::Rarity::Common); }, "UI_FIND_ITEM",
         "UI_FIND_ITEM_BAG_FULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drop);
        Scene s;
        // Just the two sword folders get a picture, so the finds below cover both an entry with a
        // picture and one without.
        engine::PictureMap::Instance().Set("InventoryItems/1.Common/Sword/", engine::Picture{"🗡️"});
        engine::PictureMap::Instance().Set("InventoryItems/2.Rare/Sword/", engine::Picture{"🗡️"});
        // With a single place, the first find fills the bag and all 40 after it are left behind.
        Player::NumberOfSlotsInInventory = 1;
        c.find(*s.drop);
        EXPECT_EQ(s.Newest()->StoryText->term(), c.kept) << "the last place still takes it";
        for (int i = 0; i < 40; ++i) {
            const int steps = s.explore->exploreLog->StepIndex();
            c.find(*s.drop);
            // A find that cannot be kept still adds exactly one entry to the log.
            EXPECT_EQ(s.explore->exploreLog->StepIndex(), steps + 1);
            EXPECT_EQ(s.Newest()->StoryText->term(), c.leftBehind);
            // The item is not in the inventory, so it is read from the manager, which still holds
            // the last one it made.
            const InventoryItem& found = s.drop->NewItem();
            const std::string picture = found.IconPath.value_or("") + "/" + found.IconName.value_or("");
            EXPECT_EQ(s.Newest()->ItemPreviewPrefab->picture,
                      engine::PictureMap::Instance().Has(picture) ? picture : std::string{});
        }
        EXPECT_EQ(Player::Inventory->size(), 1u);
        // 1 kept and 40 left behind: the counter takes in finds, not items owned.
        EXPECT_EQ(Player::ItemsCollected, 41);
    }
}

// The shipped loot content.
TEST(DropManager, LootContentLoadsWithAPictureAndBothTranslationsForEverything) {
    const std::filesystem::path content = WAYFARER_SOURCE_CONTENT_DIR;
    Scene s;
    // An empty text means the load succeeded. The checks below need the content, so a failure
    // stops the test here.
    ASSERT_EQ(s.drop->Load((content / "loot.json").string()), "");
    auto& pictures = engine::PictureMap::Instance();
    ASSERT_EQ(pictures.LoadFolder(content), "");
    auto& loc = engine::Localization::Instance();
    ASSERT_EQ(loc.LoadFolder(content / "lang"), "");

    // Pairs each list of the manager with the folder its pictures must be in; the lists hold bare
    // file names, which are joined with the folder for the lookup.
    const struct {
        const std::vector<std::string>* list;
        std::string folder;
    } pictureLists[] = {{&s.drop->CommonSwordImages, "InventoryItems/1.Common/Sword"},
                        {&s.drop->CommonArmorImages, "InventoryItems/1.Common/Armor"},
                        {&s.drop->CommonSpeedImages, "InventoryItems/1.Common/Boots"},
                        {&s.drop->CommonRingImages, "InventoryItems/1.Common/Ring"},
                        {&s.drop->RareSwordImages, "InventoryItems/2.Rare/Sword"},
                        {&s.drop->RareArmorImages, "InventoryItems/2.Rare/Armor"},
                        {&s.drop->RareSpeedImages, "InventoryItems/2.Rare/Boots"},
                        {&s.drop->RareRingImages, "InventoryItems/2.Rare/Ring"}};
    for (const auto& p : pictureLists) {
        EXPECT_GE(p.list->size(), 2u) << p.folder;
        for (const auto& asset : *p.list)
            EXPECT_TRUE(pictures.Has(p.folder + "/" + asset)) << p.folder << "/" << asset;
    }
    // These two are not in the loot lists, so they are checked by their full path.
    for (const char* path : {"InventoryItems/Utils/silver", "UI/Buttons/Fight"})
        EXPECT_TRUE(pictures.Has(path)) << path;

    // Starts with terms that are not in the name lists; the lists' own entries are appended below,
    // so a new loot name is checked without a change here.
    std::vector<std::string> terms = {"BASE_SWORD",        "BASE_BOOTS",          "BASE_RING",
                                      "FIGHT_START",       "FIGHT_ARMOR",         "FIGHT_DAMAGE_DEAL",
                                      "FIGHT_PLAYER_DEAL", "FIGHT_NAMELESS_HERO", "FIGHT_PLAYER_VICTORY",
                                      "FIGHT_DROP_TEXT",   "UI_FIND_SILVER",      "UI_FIND_ITEM"};
    for (const auto* list :
         {&s.drop->CommonFirstPartOfName, &s.drop->CommonAllSwordName, &s.drop->CommonAllArmorName,
          &s.drop->CommonFirstPartOfNameBoots, &s.drop->CommonFirstPartOfNameRing})
        terms.insert(terms.end(), list->begin(), list->end());
    for (const auto& term : terms)
        for (const char* language : {"en", "pl"}) {
            // Asks for a language by name, so the result does not depend on the one currently set.
            // The result may hold no text, hence the test before it is read.
            const auto text = loc.TryTranslate(term, language);
            EXPECT_TRUE(text && !text->empty()) << term << " in " << language;
        }
    // The texts name what the code fills in.
    for (const char* language : {"en", "pl"}) {
        // A text can be present in both languages and still lack its placeholder, in which case
        // the name or the damage would not appear in it.
        EXPECT_NE(loc.TryTranslate("FIGHT_START", language)->find("{ENEMYNAME}"), std::string::npos);
        EXPECT_NE(loc.TryTranslate("FIGHT_DAMAGE_DEAL", language)->find("{DAMAGE}"), std::string::npos);
        EXPECT_NE(loc.TryTranslate("FIGHT_PLAYER_DEAL", language)->find("{PLAYERNAME}"), std::string::npos);
    }
    // Prefix plus base and base plus suffix read as names when joined with a space.
    EXPECT_EQ(
        *loc.TryTranslate("LOOT_SWORD_PREFIX_RUSTY", "en") + " " + *loc.TryTranslate("BASE_SWORD", "en"),
        "Rusty Sword");
    EXPECT_EQ(*loc.TryTranslate("BASE_BOOTS", "en") + " " + *loc.TryTranslate("LOOT_BOOTS_WANDERER", "en"),
              "Boots of the Wanderer");
    EXPECT_EQ(*loc.TryTranslate("BASE_RING", "pl") + " " + *loc.TryTranslate("LOOT_RING_LIFE", "pl"),
              "Pierścień Życia");
}

TEST(DropManager, BrokenLootFileIsNamedAndChangesNothing) {
    const std::filesystem::path content = WAYFARER_SOURCE_CONTENT_DIR;
    // The shipped file is the starting point: each case changes one field of it, so the error has
    // to come from that field.
    nlohmann::json good;
    {
        std::ifstream in(content / "loot.json");
        in >> good;
    }
    // Messages are fragments to be found in the full error. Entries are counted from 0, so the 3
    // after "LOOT_RING_OAK" is entry 1. The last case drops the final letter of
    // "CommonSwordImages" and must be refused as unknown instead of being ignored.
    const struct {
        std::string field;
        nlohmann::json value;  // null removes the field
        std::string message;
    } cases[] = {
        {"CommonAllSwordName", nlohmann::json::array(),
         "field \"CommonAllSwordName\": needs at least 1 entry"},
        {"CommonAllArmorName", nullptr, "\"CommonAllArmorName\": missing"},
        {"CommonFirstPartOfNameRing", {"LOOT_RING_OAK", 3}, "entry 1 must be a non-empty text"},
        {"CommonFirstPartOfNameBoots", {"LOOT_BOOTS_FOX", "LOOT_BOOTS_FOX"}, "is listed twice"},
        {"RareSwordImages",
         {"InventoryItems/1.Common/Sword/Sword_Rusty"},
         "must be a picture directly in \"InventoryItems/2.Rare/Sword/\""},
        {"CommonRingImages", {"InventoryItems/1.Common/Ring/x/../y"}, "must be a picture directly in"},
        {"ChanceOnCashDrop", 100, "field \"ChanceOnCashDrop\": must lie between 0 and 99"},
        {"ChanceOnCashDrop", "39", "field \"ChanceOnCashDrop\": expected a whole number"},
        {"RareIconPath", "InventoryItems/2.Rare/", "\"RareIconPath\": needs a folder path"},
        {"CommonSwordImage", {"x"}, "field \"CommonSwordImage\": unknown field"},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        nlohmann::json broken = good;
        if (c.value.is_null())
            broken.erase(c.field);
        else
            broken[c.field] = c.value;
        const auto file = (dir.path() / "loot.json").string();
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before Load reads it. The same file is overwritten in each case.
        std::ofstream(file) << broken.dump();
        // A new scene per case, so a field changed by one bad file could not hide in the next
        // case.
        Scene s;
        const auto before = s.drop->CommonAllSwordName;
        const std::string err = s.drop->Load(file);
        EXPECT_NE(err.find(file), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A list and a number are both compared, as a load that stopped halfway could have
        // replaced one of them already.
        EXPECT_EQ(s.drop->CommonAllSwordName, before);
        EXPECT_EQ(s.drop->ChanceOnCashDrop, 39);
    }
    Scene s;
    // Cut off in the middle of an object, so it fails while parsing, before any field is looked
    // at.
    std::ofstream((dir.path() / "bad.json").string()) << "{ \"ChanceOnCashDrop\": ";
    EXPECT_NE(s.drop->Load((dir.path() / "bad.json").string()).find("not valid JSON"), std::string::npos);
    // This file was never written, and the error must tell that apart from a file with bad
    // content.
    EXPECT_NE(s.drop->Load((dir.path() / "none.json").string()).find("cannot be read"), std::string::npos);
}

}  // namespace
