// Loot generation and the drop log entries.
#include "exploration/drop_manager.h"

#include <cstdint>

#include "engine/content_json.h"
#include "engine/image.h"
#include "engine/int_math.h"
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
    if (ChanceOnCashDrop < draw)
        GetCash();
    else
        GetItem();
}

void DropManager::GetCash() {
    if (!loc_) loc_ = LevelData();
    GameRoll roll;
    reward_ = LootGenerator::SilverReward(loc_, roll);
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, reward_);
    ShowLoot("InventoryItems/Utils/silver", "UI_FIND_SILVER");
}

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
    if (!explore) {
        engine::Log::Once("DropManager.noExplore", "no exploration log: a drop is not shown");
        return;
    }
    ExploreLog& log = explore->EntryLog();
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

// Reads a picture list of resource paths, each directly inside `folder`; keeps the asset names.
std::vector<std::string> ReadPictures(engine::ContentReader& r, const char* field,
                                      const std::string& folder) {
    std::vector<std::string> names;
    const std::string prefix = folder + "/";
    const auto paths = r.Strings(field, 1, true);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& p = paths[i];
        const std::string asset = p.starts_with(prefix) ? p.substr(prefix.size()) : std::string{};
        if (asset.empty() || asset.find('/') != std::string::npos)
            r.Fail(field, "entry " + std::to_string(i) + " \"" + p + "\" must be a picture directly in \"" +
                              prefix + "\"");
        names.push_back(asset);
    }
    return names;
}

}  // namespace

std::string DropManager::Load(const std::string& file) {
    // Everything is read into a copy first, so a broken file changes nothing.
    LootTables t;
    int cashChance = 0;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& r) {
        cashChance = r.IntIn("ChanceOnCashDrop", 0, 99);
        for (auto [field, out] :
             {std::pair{"CommonIconPath", &t.CommonIconPath}, std::pair{"RareIconPath", &t.RareIconPath}}) {
            *out = r.String(field);
            if (out->back() == '/') r.Fail(field, "needs a folder path without a trailing \"/\"");
        }
        const struct {
            const char* field;
            std::vector<std::string>* out;
        } names[] = {{"CommonFirstPartOfName", &t.CommonFirstPartOfName},
                     {"CommonAllSwordName", &t.CommonAllSwordName},
                     {"CommonAllArmorName", &t.CommonAllArmorName},
                     {"CommonFirstPartOfNameBoots", &t.CommonFirstPartOfNameBoots},
                     {"CommonFirstPartOfNameRing", &t.CommonFirstPartOfNameRing}};
        for (const auto& n : names) *n.out = r.Strings(n.field, 1, true);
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
        for (const auto& p : pictures)
            *p.out =
                ReadPictures(r, p.field, (p.rare ? t.RareIconPath : t.CommonIconPath) + GenreFolder(p.genre));
    });
    if (!fault.empty()) return fault;

    ChanceOnCashDrop = cashChance;
    static_cast<LootTables&>(*this) = std::move(t);
    return {};
}

void DropManager::Start() {
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
}

const ExplorerLevelData* DropManager::LevelData() {
    if (!explore && engine::Runtime::HasCurrent())
        explore = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
    if (explore && explore->CurrentData()) return explore->CurrentData();
    engine::Log::Once("DropManager.noLevel", "no exploration level: items get no bonuses");
    return nullptr;
}

void DropManager::StoreAndShow(const std::string& text) {
    WarnIfIncomplete(newItem_);
    // A full inventory keeps nothing; the find is still counted, and the log says it was left behind.
    const bool kept =
        ExplorerInventoryManager::AddItemToPlayerInventory(newItem_.id, newItem_.name.value_or(""), newItem_);
    Player::ItemsCollected = engine::WrappingSum(Player::ItemsCollected, 1);
    ShowLoot(ItemPicture(newItem_), kept ? text : text + kBagFullSuffix);
}
