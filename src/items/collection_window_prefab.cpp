// The detail window of a collection entry.
#include "items/collection_window_prefab.h"

#include <sstream>

#include "engine/runtime.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/game_hooks.h"
#include "ui/pop_up_manager.h"

namespace {

void SetShown(engine::Button* b, bool shown) {
    if (b) b->node()->SetActive(shown);
}

// The default number format of a bonus: "10", "7.5".
std::string Number(float v) {
    // A stream drops trailing zeros and keeps six significant digits, where std::to_string would
    // turn 7.5 into "7.500000".
    std::ostringstream os;
    os << v;
    return os.str();
}

}  // namespace

// Mount nameKeys and portrait ids go into one shared set of owned keys, so an id equal to a
// nameKey would make both entries count as owned.
std::string CollectionWindowPrefab::Key() const {
    if (type == CollectionsManager::type::avatar) return portrait ? portrait->id : std::string{};
    return currentMount ? currentMount->nameKey.value_or("") : std::string{};
}

int CollectionWindowPrefab::Price() const {
    if (type == CollectionsManager::type::avatar) return portrait ? portrait->GoldCost : 0;
    return currentMount ? currentMount->goldCost : 0;
}

// Looks the key up at each call, so the buy and use buttons act on ownership at the moment of the
// press, not on what it was when the window opened.
bool CollectionWindowPrefab::Owned() const {
    return Player::collectionItemsBuyed && Player::collectionItemsBuyed->contains(Key());
}

void CollectionWindowPrefab::SetUp() {
    // A second run would attach the listeners again, and one press would then buy or use twice.
    // The flag is set before the data is looked at, so type, portrait and currentMount must be in
    // place by the first call.
    if (setUp_) return;
    setUp_ = true;
    // The listeners hold a plain pointer to this window, so the buttons must not outlive it.
    if (closeButton) closeButton->AddListener([this] { Close(); });
    if (buyButton) buyButton->AddListener([this] { BuyMount(); });
    if (useButton) useButton->AddListener([this] { UseMount(); });
    const bool owned = Owned();
    if (type == CollectionsManager::type::avatar) {
        if (!portrait) return;
        // Avatars have no speed bonus, so the bonus label is free to carry the description of a
        // special one. This flag keeps it from being hidden further down.
        bool described = false;
        if (owned) {
            SetShown(buyButton, false);
            SetShown(useButton, true);
            if (useButton) useButton->interactable = true;
        } else if (portrait->isSpecial) {
            SetShown(buyButton, false);
            SetShown(useButton, false);
            if (bonus) {
                bonus->SetTerm(portrait->DescKeyIfIsSpecial);
                bonus->node()->Show();
                described = true;
            }
        } else {
            SetShown(buyButton, true);
            // Exactly enough gold will do: at a price of 500 the button is off with 499 and on
            // with 500. This is only the state at opening; BuyMount goes through the wallet again.
            if (buyButton) buyButton->interactable = Player::PlayerGold >= portrait->GoldCost;
            SetShown(useButton, false);
        }
        setRarity(portrait->rarity);
        if (bonus && !described) bonus->node()->Hide();
        if (cost) cost->SetParameter("COST", std::to_string(portrait->GoldCost));
        if (nameLabel) nameLabel->SetTerm(portrait->id);
        return;
    }
    if (!currentMount) return;
    if (owned) {
        SetShown(buyButton, false);
        SetShown(useButton, true);
        // SetCurrentMount stores the nameKey as the item's name, so equal names mean this mount is
        // already in use. With no mount item the comparison is with an empty string, and a mount
        // that has a key can be used.
        if (useButton)
            useButton->interactable = currentMount->nameKey.value_or("") !=
                                      (Player::MountItem ? Player::MountItem->name.value_or("") : "");
    } else if (!currentMount->isSpecial) {
        SetShown(buyButton, true);
        if (buyButton) buyButton->interactable = Player::PlayerGold >= currentMount->goldCost;
        SetShown(useButton, false);
    } else {
        SetShown(buyButton, false);
        SetShown(useButton, false);
    }
    setRarity(currentMount->rarity);
    if (bonus) {
        bonus->node()->Show();
        bonus->SetParameter("BONUS", Number(currentMount->speedMultiplier));
    }
    if (cost) cost->SetParameter("COST", std::to_string(currentMount->goldCost));
    if (nameLabel) nameLabel->SetTerm(currentMount->nameKey.value_or(""));
}

void CollectionWindowPrefab::BuyMount() {
    const bool special = type == CollectionsManager::type::avatar ? (portrait && portrait->isSpecial)
                                                                  : (currentMount && currentMount->isSpecial);
    // A special entry is granted elsewhere, and an owned one is never paid for again.
    if ((!portrait && !currentMount) || special || Owned()) return;
    // Payment comes before every grant, so a refused payment leaves the owned set and the mount
    // list as they were.
    if (!Wallet::Pay(Player::PlayerGold, Price())) return;
    if (!Player::collectionItemsBuyed) Player::collectionItemsBuyed = NewSet<std::string>();
    Player::collectionItemsBuyed->insert(Key());
    if (type == CollectionsManager::type::mount) {
        if (!Player::ownedMounts) Player::ownedMounts = NewList<Ref<MountData>>();
        // The player gets a copy of the record, so the owned mount does not depend on the lifetime
        // of the catalogue entry.
        Player::ownedMounts->push_back(std::make_shared<MountData>(*currentMount));
    }
    // The buttons are switched by hand because SetUp returns at once when called again.
    SetShown(buyButton, false);
    SetShown(useButton, true);
    if (useButton) useButton->interactable = true;
    // Runs after the key is recorded, because entries decide whether they are owned by looking in
    // that set.
    if (manager) manager->populateAll();
    if (auto* popups = engine::Runtime::Current().FindObjectOfType<PopUpManager>())
        popups->ShowReward("REWARD_PANEL_TITLE_BASE", icon ? icon->picture : std::string{}, 0, "EMPTY");
}

// The window closes even when the entry is not owned; only the change of mount or avatar depends
// on ownership.
void CollectionWindowPrefab::UseMount() {
    if (Owned()) SetCurrentMount();
    Close();
}

void CollectionWindowPrefab::SetCurrentMount() {
    if (type == CollectionsManager::type::avatar) {
        // An avatar is remembered by its position in the avatar database, not by its id, so
        // reordering that database would change which portrait a stored number means.
        Player::PortraitID = FindIndexInAvatar();
        GameHooks::Call(&GameHooks::updatePlayerData, std::to_string(Player::PortraitID));
        return;
    }
    if (!currentMount) return;
    // An existing mount item is overwritten in place, so whoever shares the reference sees the new
    // mount.
    if (!Player::MountItem) Player::MountItem = std::make_shared<InventoryItem>();
    InventoryItem& m = *Player::MountItem;
    // AttributeItem reads id 0 as an empty slot, so a filled item needs a nonzero id.
    m.id = 1;
    m.name = currentMount->nameKey;
    m.rarity = currentMount->rarity;
    m.IconName = currentMount->icon;
    m.SpeedMultiplier = currentMount->speedMultiplier;
    // Same rule as in SetUp: the mount in use cannot be chosen again.
    if (useButton) useButton->interactable = false;
}

int CollectionWindowPrefab::FindIndexInAvatar() const {
    if (!manager || !manager->avatardatabase || !portrait) return 0;
    const int index = manager->avatardatabase->IndexOf(portrait->id);
    // A portrait that is not found gives a negative index, which becomes 0, the first position.
    // The same 0 is returned when the manager, database or portrait is missing.
    return index < 0 ? 0 : index;
}

void CollectionWindowPrefab::setRarity(Item::Rarity rarity) {
    if (!rarityLabel) return;
    // Common and any value without a case of its own keep this key and the white colour.
    const char* key = "RARITY_COMMON";
    engine::Color color{1, 1, 1, 1};
    switch (rarity) {
        case Item::Rarity::Rare:
            key = "RARITY_RARE";
            color = {0, 1, 0, 1};
            break;
        case Item::Rarity::Epic:
            key = "RARITY_EPIC";
            // A lighter blue than (0, 0, 1): pure blue cannot be read on the window's dark card.
            color = {0.35f, 0.55f, 1, 1};
            break;
        case Item::Rarity::Legendary:
            key = "RARITY_LEGENDARY";
            // The divisors' partners are floats on purpose of the result: 235.f / 255 is about
            // 0.92, while integer division would give 0 and turn the yellow into red.
            color = {1, 235.f / 255, 4.f / 255, 1};
            break;
        default:
            break;
    }
    rarityLabel->SetTerm(key);
    rarityLabel->SetParameter("RARITY", key);
    rarityLabel->color = color;
}

// UseMount calls this last, after its work on the window's fields and buttons is done.
void CollectionWindowPrefab::Close() {
    node()->Destroy();
}
