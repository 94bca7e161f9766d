// A shop pack: crystal packs for gold and packs the store reports bought.
#include "monetisation/curr_shop_item.h"

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "monetisation/shop_controller.h"
#include "state/crystals.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/pop_up_manager.h"

namespace {

// How long the founder pack stays on show after it was bought, in game seconds.
constexpr double kFounderPackHideDelay = 0.5;

// Looked up at each use and null when the scene has no pop-up manager, so a grant goes through
// even when nothing can show it.
PopUpManager* Popups() {
    return engine::Runtime::Current().FindObjectOfType<PopUpManager>();
}

}  // namespace

// These strings are also the keys kept in Player::shopItemBought, so renaming one would make a
// pack bought earlier look unowned.
const char* CurrShopItem::TypeName(Type type) {
    switch (type) {
        case Type::gold:
            return "gold";
        case Type::silver:
            return "silver";
        case Type::founderpack:
            return "founderpack";
        case Type::crystalpack:
            return "crystalpack";
        case Type::specialpack:
            return "specialpack";
    }
    return "gold";
}

// Ownership is kept by type, not by product: two one-time packs of the same type would count as
// one. A pack without isOneTime is not owned however often it is bought.
bool CurrShopItem::Owned() const {
    return isOneTime && Player::shopItemBought && Player::shopItemBought->contains(TypeName(type));
}

void CurrShopItem::Start() {
    if (Owned() && gameObjectToHide) gameObjectToHide->Hide();
    // A crystal pack is paid in gold, so it leaves here without subscribing and its store_ stays
    // null.
    if (type == Type::crystalpack) {
        if (costLabel) costLabel->SetParameter("VALUE", std::to_string(GoldCost));
        return;
    }
    store_ = engine::Platform::Instance().store;
    if (!store_) return;
    // The handler compares the product because the store may report other entries' packs to it as
    // well. It captures this, so OnDestroy has to remove it.
    bought_ = store_->AddBoughtHandler([this](const std::string& p, const std::string& transaction) {
        if (p == product) Bought(transaction);
    });
    failed_ = store_->AddFailedHandler([this](const std::string& p, engine::Store::Failure failure) {
        if (p == product) error(failure);
    });
}

void CurrShopItem::OnDestroy() {
    Unsubscribe();
}

// Dropping store_ at the end makes a second call do nothing.
void CurrShopItem::Unsubscribe() {
    if (!store_) return;
    store_->RemoveHandler(bought_);
    store_->RemoveHandler(failed_);
    store_.reset();
}

void CurrShopItem::Update() {
    if (button && type == Type::crystalpack) button->interactable = Player::PlayerGold >= GoldCost;
}

// For a store pack this only asks: the grant or the error message comes later through the handlers
// set in Start. With no store the player gets the error message at once.
void CurrShopItem::Press() {
    if (type == Type::crystalpack) {
        BuyCrystalPack();
        return;
    }
    if (Owned()) return;
    if (!store_) {
        error(engine::Store::Failure::Error);
        return;
    }
    store_->Purchase(product);
}

// Two guards with different reach: the transaction stops a repeated report, and Owned stops a
// one-time pack reported again under another transaction. Without a controller only the second
// applies.
void CurrShopItem::Bought(const std::string& transaction) {
    // A store may tell of one purchase twice; it is paid for once, so it is granted once.
    if (controller && !controller->ClaimTransaction(transaction)) {
        engine::Log::Debug("Store: purchase " + transaction + " of " + product + " was already granted");
        return;
    }
    if (Owned()) {
        engine::Log::Debug("Store: " + product + " is owned already");
        return;
    }
    buyItem();
}

void CurrShopItem::buyItem() {
    // Crystal packs are granted in BuyCrystalPack, not here.
    switch (type) {
        case Type::gold:
            if (auto* p = Popups()) p->ShowReward("REWARD_PANEL_TITLE_BASE", image, 0, keyValue);
            Player::PlayerGold = Wallet::Add(Player::PlayerGold, value);
            break;
        case Type::founderpack:
            addFounderPack();
            break;
        case Type::silver:
        case Type::crystalpack:
        case Type::specialpack:
            break;
    }
}

void CurrShopItem::error(engine::Store::Failure failure) {
    // A purchase the player backed out of, or one the store already said it cannot sell, needs
    // no second message.
    if (failure != engine::Store::Failure::Error) return;
    if (auto* p = Popups()) p->ShowUniversalText("POPUP_GO_WRONG");
}

// Payment comes first, and a failed one returns before anything is rolled or granted. A single
// roll picks the kind for the whole pack, so 10 crystals are 10 of the same kind.
bool CurrShopItem::BuyCrystalPack() {
    if (!Wallet::Pay(Player::PlayerGold, GoldCost)) return false;
    const int kind = engine::Random::Range(0, 4);
    CrystalData& crystal = ::Crystals::Record(::Crystals::Names.at(static_cast<std::size_t>(kind)));
    crystal.collected = Wallet::Add(crystal.collected, numberOfRandomCrystals);
    // Indexed by the same roll as Crystals::Names, so both must list the kinds in the same order,
    // or the panel would picture a different crystal from the one granted.
    const std::string* pictures[] = {&FryliteImage, &InumImage, &UldarImage, &ErroteImage};
    if (auto* p = Popups())
        p->ShowReward("REWARD_PANEL_TITLE_BASE", *pictures[kind], 0, std::to_string(numberOfRandomCrystals));
    return true;
}

// Grants two collection items, gold and silver, then records the pack under its type name, the key
// Owned looks for. The sets are created on first use because a player may have none yet.
void CurrShopItem::addFounderPack() {
    if (auto* p = Popups()) p->ShowReward("REWARD_PANEL_TITLE_BASE", fouderPackImage, 0, "EMPTY");
    if (!Player::collectionItemsBuyed) Player::collectionItemsBuyed = NewSet<std::string>();
    Player::collectionItemsBuyed->insert("AVATAR_NAME_25");
    Player::collectionItemsBuyed->insert("PET_NAME_13");
    Player::PlayerGold = Wallet::Add(Player::PlayerGold, value);
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, silverValue);
    if (!Player::shopItemBought) Player::shopItemBought = NewSet<std::string>();
    Player::shopItemBought->insert(TypeName(Type::founderpack));
    StartCoroutine(wait());
}

// Leaves the pack visible for a moment after the purchase; on later starts, Start hides an owned
// one-time pack at once.
engine::Routine CurrShopItem::wait() {
    co_await engine::wait_seconds(kFounderPackHideDelay);
    if (gameObjectToHide) gameObjectToHide->Hide();
}
