// One collection entry: its look and its detail window.
#include "items/collection_prefab.h"

#include "items/collection_window_prefab.h"
#include "state/player.h"

namespace {

constexpr engine::Color kOwned{1, 1, 1, 1};
constexpr engine::Color kNotOwned{0.5f, 0.5f, 0.5f, 1};

}  // namespace

// The type decides whether portrait or item is read, and a missing one gives an empty key. The
// detail window builds its key the same way, so a purchase made there turns this entry into an
// owned one.
std::string CollectionPrefab::Key() const {
    if (type == CollectionsManager::type::avatar) return portrait ? portrait->id : std::string{};
    return item ? item->nameKey.value_or("") : std::string{};
}

int CollectionPrefab::Price() const {
    if (type == CollectionsManager::type::avatar) return portrait ? portrait->GoldCost : 0;
    return item ? item->goldCost : 0;
}

bool CollectionPrefab::IsSpecial() const {
    if (type == CollectionsManager::type::avatar) return portrait && portrait->isSpecial;
    return item && item->isSpecial;
}

Item::Rarity CollectionPrefab::RarityOf() const {
    if (type == CollectionsManager::type::avatar) return portrait ? portrait->rarity : Item::Rarity::Common;
    return item ? item->rarity : Item::Rarity::Common;
}

const std::string& CollectionPrefab::Picture() const {
    // The function returns a reference, so the fallback has to outlive the call; a temporary
    // string would dangle.
    static const std::string none;
    return image ? image->picture : none;
}

void CollectionPrefab::OnShow() {
    // Read from the player's set on every call, so showing the entry again after a purchase is
    // enough to update it. No set yet means nothing is owned.
    const bool owned = Player::collectionItemsBuyed && Player::collectionItemsBuyed->contains(Key());
    if (image) image->color = owned ? kOwned : kNotOwned;
    if (!costLabel) return;
    if (owned) costLabel->SetTerm("COLLECTION_OWNED");
    // The price reaches the label only for ordinary entries not yet owned, since the window does
    // not sell special ones.
    if (IsSpecial()) {
        if (specialMarker) specialMarker->Show();
        costLabel->SetTerm("COLLECTION_SPECIAL");
    } else if (!owned) {
        costLabel->SetTerm("COLLECTION_COST");
        costLabel->SetParameter("COST", std::to_string(Price()));
    }
}

void CollectionPrefab::ShowDetails() {
    if (!manager || !manager->DetailTemplate) return;
    engine::Node* parent = manager->DetailParent ? manager->DetailParent : manager->node();
    CollectionWindowPrefab* window = manager->DetailTemplate(*parent);
    if (!window) return;
    if (window->icon) window->icon->picture = Picture();
    // These fields must be set before SetUp: it reads them to choose buttons and texts, and it
    // does its work only once per window.
    window->manager = manager;
    window->type = type;
    window->currentMount = item;
    window->portrait = portrait;
    // The window is usable at once, before its first frame.
    window->SetUp();
}
