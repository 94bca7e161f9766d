// Loot generation and the drop log entries.
#include "exploration/drop_manager.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/picture_map.h"
#include "engine/runtime.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/story_template_parent.h"
#include "items/explorer_inventory_manager.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// 32-bit sums wrap like the game's integers instead of being undefined.
int32_t Add(int32_t a, int32_t b) {
    // Unsigned arithmetic wraps by definition, so 2147483647 + 1 gives -2147483648 after the cast
    // back.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Content that Load refuses can still be set by hand; the item then lacks a name or a picture.
void WarnIfIncomplete(const InventoryItem& item) {
    // Swords and armour take their first name part from a list, boots and rings their second.
    const bool firstListed = item.genre == Item::Genre::Sword || item.genre == Item::Genre::Armor;
    if ((firstListed ? item.name : item.secoundPartOfName).value_or("").empty())
        engine::Log::Once("DropManager.emptyNames", "a loot name list is empty; the item has no name");
    if (item.IconName.value_or("").empty())
        engine::Log::Once("DropManager.noPictures", "loot picture list is empty; the item has no picture");
}

}  // namespace

void DropManager::SetType() {
    loc_ = LevelData();
    GameRoll roll;
    const int draw = roll.Range(0, 100);
    // The field is the highest draw that still gives an item, so a larger value means less silver:
    // with 39, draws of 0 to 39 give an item and draws of 40 or more give silver.
    if (ChanceOnCashDrop < draw)
        GetCash();
    else
        GetItem();
}

void DropManager::GetCash() {
    // SetType has just read the level; the lookup here serves a direct call while loc_ is still
    // null.
    if (!loc_) loc_ = LevelData();
    GameRoll roll;
    reward_ = LootGenerator::SilverReward(loc_, roll);
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, reward_);
    ShowLoot("InventoryItems/Utils/silver", "UI_FIND_SILVER");
}

// The level is read anew for each item, since exploring may have moved on since the last drop.
// newItem_ keeps the result for StoreAndShow and NewItem until another item replaces it.
void DropManager::GetItem() {
    loc_ = LevelData();
    GameRoll roll;
    newItem_ = LootGenerator::DropItem(*this, loc_, roll);
    StoreAndShow("FIGHT_DROP_TEXT");
}

void DropManager::GetItemFromChest(Item::Rarity r) {
    // The level is read at the moment of the drop: a chest may be the first drop of a run.
    loc_ = LevelData();
    GameRoll roll;
    newItem_ = LootGenerator::ChestItem(*this, loc_, r, roll);
    StoreAndShow("UI_FIND_ITEM");
}

void DropManager::ShowLoot(const std::string& path, const std::string& text) {
    // GetCash and StoreAndShow credit the drop before they call this, so without a log only the
    // entry is lost.
    if (!explore) {
        engine::Log::Once("DropManager.noExplore", "no exploration log: a drop is not shown");
        return;
    }
    ExploreLog& log = explore->EntryLog();
    // This has to come before LastEntry is read, because the text and picture below are filled
    // into the entry it adds.
    log.NewFightDropText();
    auto* story = ExploreLog::StoryOf(log.LastEntry());
    if (!story) return;
    if (story->StoryText) {
        story->StoryText->ClearParameters();
        story->StoryText->SetTerm(text);
    }
    // A missing picture leaves the image empty rather than showing a stray path.
    if (story->ItemPreviewPrefab)
        story->ItemPreviewPrefab->picture = engine::PictureMap::Instance().Has(path) ? path : std::string{};
}

namespace {

// Reads a non-empty array of non-empty, distinct texts.
std::string ReadTexts(const nlohmann::json& j, const std::string& file, const char* field,
                      std::vector<std::string>& out) {
    // Each fault starts with the file and the field, and entries are counted from 0. An empty
    // return means success, and out is written only then, so a refused list leaves it as it was.
    const std::string where = file + ": \"" + field + "\": ";
    if (!j.contains(field)) return where + "missing";
    const auto& a = j.at(field);
    if (!a.is_array() || a.empty()) return where + "needs a non-empty array of texts";
    std::vector<std::string> texts;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].is_string() || a[i].get<std::string>().empty())
            return where + "entry " + std::to_string(i) + " must be a non-empty text";
        const auto s = a[i].get<std::string>();
        // The insert reports false when the text is already in the set, which catches a repeat
        // anywhere in the list, not just next to its first copy.
        if (!seen.insert(s).second)
            return where + "entry " + std::to_string(i) + " \"" + s + "\" is listed twice";
        texts.push_back(s);
    }
    out = std::move(texts);
    return {};
}

// Reads a picture list of resource paths, each directly inside `folder`; keeps the asset names.
std::string ReadPictures(const nlohmann::json& j, const std::string& file, const char* field,
                         const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::string> paths;
    if (auto err = ReadTexts(j, file, field, paths); !err.empty()) return err;
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& p = paths[i];
        // For the folder "A/Sword", the path "A/Sword/blade" yields "blade". A path from another
        // folder yields an empty name and "A/Sword/old/blade" yields "old/blade"; the next check
        // refuses both.
        const std::string asset = p.starts_with(prefix) ? p.substr(prefix.size()) : std::string{};
        if (asset.empty() || asset.find('/') != std::string::npos)
            return file + ": \"" + field + "\": entry " + std::to_string(i) + " \"" + p +
                   "\" must be a picture directly in \"" + prefix + "\"";
        // Only the bare name is kept, as StoreAndShow joins folder and name with a "/" again.
        names.push_back(asset);
    }
    out = std::move(names);
    return {};
}

}  // namespace

// Stops at the first fault, so a file with several shows them one load at a time. The icon folders
// must be read before the picture lists, because each picture path is checked against them.
std::string DropManager::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object()) return file + ": expected an object";
    static const std::set<std::string> known = {"ChanceOnCashDrop",
                                                "CommonIconPath",
                                                "RareIconPath",
                                                "CommonFirstPartOfName",
                                                "CommonAllSwordName",
                                                "CommonAllArmorName",
                                                "CommonFirstPartOfNameBoots",
                                                "CommonFirstPartOfNameRing",
                                                "CommonSwordImages",
                                                "CommonArmorImages",
                                                "CommonSpeedImages",
                                                "CommonRingImages",
                                                "RareSwordImages",
                                                "RareArmorImages",
                                                "RareSpeedImages",
                                                "RareRingImages"};
    // Keys that start with "_" are let through unread, which leaves room for notes in the file;
    // any other unlisted key, such as a misspelling, is refused by name.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!it.key().starts_with("_") && !known.contains(it.key()))
            return file + ": unknown field \"" + it.key() + "\"";

    // Everything is read into a copy first, so a broken file changes nothing.
    LootTables t;
    // The range is tested as long long before the value is narrowed: 4294967335 would become 39 as
    // a 32-bit int, but is refused here. A number written as 39.0 is not an integer to the JSON
    // library and is refused too.
    const auto chance = j.find("ChanceOnCashDrop");
    if (chance == j.end() || !chance->is_number_integer() || chance->get<long long>() < 0 ||
        chance->get<long long>() > 99)
        return file + ": \"ChanceOnCashDrop\": needs a whole number from 0 to 99";
    // Held in a local because this field is not part of the LootTables in t; it is stored together
    // with them at the end.
    const int cashChance = chance->get<int>();
    for (auto [field, out] :
         {std::pair{"CommonIconPath", &t.CommonIconPath}, std::pair{"RareIconPath", &t.RareIconPath}}) {
        const auto f = j.find(field);
        if (f == j.end() || !f->is_string() || f->get<std::string>().empty() ||
            f->get<std::string>().back() == '/')
            return file + ": \"" + field + "\": needs a folder path without a trailing \"/\"";
        *out = f->get<std::string>();
    }
    // The rows point into t, so a new name list needs a member there, a row here and its field
    // name in the known set.
    const struct {
        const char* field;
        std::vector<std::string>* out;
    } names[] = {{"CommonFirstPartOfName", &t.CommonFirstPartOfName},
                 {"CommonAllSwordName", &t.CommonAllSwordName},
                 {"CommonAllArmorName", &t.CommonAllArmorName},
                 {"CommonFirstPartOfNameBoots", &t.CommonFirstPartOfNameBoots},
                 {"CommonFirstPartOfNameRing", &t.CommonFirstPartOfNameRing}};
    for (const auto& n : names)
        if (auto err = ReadTexts(j, file, n.field, *n.out); !err.empty()) return err;
    const struct {
        const char* field;
        bool rare;
        Item::Genre genre;
        std::vector<std::string>* out;
    } pictures[] = {{"CommonSwordImages", false, Item::Genre::Sword, &t.CommonSwordImages},
                    {"CommonArmorImages", false, Item::Genre::Armor, &t.CommonArmorImages},
                    {"CommonSpeedImages", false, Item::Genre::Buts, &t.CommonSpeedImages},
                    {"CommonRingImages", false, Item::Genre::Ring, &t.CommonRingImages},
                    {"RareSwordImages", true, Item::Genre::Sword, &t.RareSwordImages},
                    {"RareArmorImages", true, Item::Genre::Armor, &t.RareArmorImages},
                    {"RareSpeedImages", true, Item::Genre::Buts, &t.RareSpeedImages},
                    {"RareRingImages", true, Item::Genre::Ring, &t.RareRingImages}};
    for (const auto& p : pictures) {
        const std::string folder = (p.rare ? t.RareIconPath : t.CommonIconPath) + GenreFolder(p.genre);
        if (auto err = ReadPictures(j, file, p.field, folder, *p.out); !err.empty()) return err;
    }

    // No fault is returned past this point, so the chance and the lists change together. The cast
    // limits the move to the LootTables part and leaves explore and the last drop as they are.
    ChanceOnCashDrop = cashChance;
    static_cast<LootTables&>(*this) = std::move(t);
    return {};
}

void DropManager::Start() {
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
}

const ExplorerLevelData* DropManager::LevelData() {
    // A drop can come before Start has found the manager, so the lookup is repeated here, and only
    // when there is a runtime to ask.
    if (!explore && engine::Runtime::HasCurrent())
        explore = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
    if (explore && explore->CurrentData()) return explore->CurrentData();
    engine::Log::Once("DropManager.noLevel", "no exploration level: items get no bonuses");
    return nullptr;
}

void DropManager::StoreAndShow(const std::string& text) {
    // This only warns; an item without a name or a picture still goes on to the inventory.
    WarnIfIncomplete(newItem_);
    // A full inventory keeps nothing; the find is still counted, and the log says it was left behind.
    const bool kept =
        ExplorerInventoryManager::AddItemToPlayerInventory(newItem_.id, newItem_.name.value_or(""), newItem_);
    Player::ItemsCollected = Add(Player::ItemsCollected, 1);
    // Missing parts become empty texts, so the path can shrink to "/". ShowLoot uses a path only
    // if the picture map holds it.
    const std::string picture = newItem_.IconPath.value_or("") + "/" + newItem_.IconName.value_or("");
    ShowLoot(picture, kept ? text : text + kBagFullSuffix);
}
