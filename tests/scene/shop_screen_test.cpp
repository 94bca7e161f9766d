// The shop in the whole scene: silver and crystal packs for gold, packs the store reports bought
// or failed, the desktop store's two modes, the free sponsor gold, dust offers and the promo code.
#include "scene/shop_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "engine/platform.h"
#include "engine/text_input.h"
#include "items/equipment_slots.h"
#include "state/crystals.h"
#include "state/player.h"
#include "support/fake_store.h"
#include "support/game_fixture.h"

namespace {

// Prefixes of the shop's own nodes and of its scrolled list, each ending with a slash for the rest
// of the path.
constexpr const char* kShop = "MainCanvas/Screen/Shop/";
constexpr const char* kScroll = "MainCanvas/Screen/Shop/Scroll/";
// The same popup has two panels: rewards appear in this one, plain messages in the one below.
// Reading the right path therefore also checks which kind of popup was opened.
constexpr const char* kRewardText = "Popups/UniversalPopup/RewardPanel/Text";
constexpr const char* kPopupText = "Popups/UniversalPopup/UniversalPanel/Text";

std::string Pack(const std::string& name) {
    return std::string(kScroll) + "Packs/List/" + name;
}

// The tests run the whole game and by default put a fake store in place of the platform's, so they
// decide when a purchase succeeds or fails. One that wants the built-in store clears fakeStore
// before Launch; afterwards it is too late.
struct ShopScreenTest : testing_support::GameFixture {
    std::shared_ptr<testing_support::FakeStore> store;
    bool fakeStore = true;

    // Every launch gets a new fake store that knows nothing of earlier purchases. Without the
    // fake, the store pointer stays null and must not be used.
    void BeforeStart() override {
        if (!fakeStore) return;
        store = std::make_shared<testing_support::FakeStore>();
        engine::Platform::Instance().store = store;
    }
    void Open() { ASSERT_TRUE(Press("MainCanvas/NavBar/Shop")); }
    // Having no popup is not an error, so this can follow a press that may have been refused. A
    // popup that is there must close.
    void ClosePopup() {
        if (Node("Popups/UniversalPopup")) {
            ASSERT_TRUE(Press("Popups/UniversalPopup/Close"));
        }
    }
    // Sums the crystals of all lands, since a pack may pay into any of them.
    int CrystalTotal() {
        int total = 0;
        for (const char* name : Crystals::Names) total += Crystals::Collected(name);
        return total;
    }
};

}  // namespace

TEST_F(ShopScreenTest, SilverForGoldTakesThePriceOnceAndNothingWhenShort) {
    Launch();
    Open();
    const std::string buy = std::string(kScroll) + "Silver/List/Silver_0/Buy";  // 1000 silver for 10 gold
    EXPECT_EQ(Text(std::string(kScroll) + "Silver/List/Silver_0/Text/Title"), "1000 silver");
    // The cases are the exact price, one gold too few, and enough for two packs. With 25 gold one
    // press still takes 10 only and leaves 15.
    const struct {
        int gold;
        int silverGained;
        int goldLeft;
    } cases[] = {{10, 1000, 0}, {9, 0, 9}, {25, 1000, 15}};
    for (const auto& c : cases) {
        Player::PlayerGold = c.gold;
        Player::PlayerSilver = 0;
        // The gold was written straight into the player's state, so a short step lets the screen
        // take it up before the press.
        app->Advance(0.02);
        // The result is left unchecked because one case cannot pay; the amounts below decide.
        Press(buy);
        ClosePopup();
        EXPECT_EQ(Player::PlayerSilver, c.silverGained) << c.gold << " gold";
        EXPECT_EQ(Player::PlayerGold, c.goldLeft) << c.gold << " gold";
        EXPECT_EQ(Text(std::string(kShop) + "Header/Gold/Value"), std::to_string(c.goldLeft));
    }
    // Two presses within one frame with gold for one: the second finds the gold gone.
    Player::PlayerGold = 19;
    Player::PlayerSilver = 0;
    app->Advance(0.02);
    auto* button = Node(buy)->Get<engine::Button>();
    EXPECT_TRUE(button->Click());
    // The first press leaves 9 of the 19 gold. No frame has run since, so this one cannot rely on
    // the screen having disabled the button.
    button->Click();
    EXPECT_EQ(Player::PlayerSilver, 1000);
    EXPECT_EQ(Player::PlayerGold, 9);
}

TEST_F(ShopScreenTest, ACrystalPackPaysAllItsCrystalsIntoOneLandChosenAnewEachTime) {
    Launch();
    Open();
    const std::string pouch =
        std::string(kScroll) + "Crystals/List/SHOP_CRYSTAL_PACK_SMALL/Buy";  // 5 for 20 gold
    EXPECT_EQ(Text(pouch + "/Label"), "20");
    // 259 gold: exactly twelve packs at 20, and a rest of 19 that is one short of another.
    Player::PlayerGold = 20 * 12 + 19;
    app->Advance(0.02);
    std::set<std::string> chosen;
    for (int i = 0; i < 12; ++i) {
        std::map<std::string, int> before;
        // The land is not known beforehand, so the amounts are kept before each purchase and
        // compared after it.
        for (const char* name : Crystals::Names) before[name] = Crystals::Collected(name);
        ASSERT_TRUE(Press(pouch)) << i;
        int changed = 0;
        for (const char* name : Crystals::Names) {
            const int gained = Crystals::Collected(name) - before[name];
            if (gained == 0) continue;
            EXPECT_EQ(gained, 5) << name;
            ++changed;
            chosen.insert(name);
        }
        // One land gained 5 and the others nothing: a pack is never split between lands.
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(Text(kRewardText), "5");
        ClosePopup();
    }
    // Twelve draws must hit at least two lands. A land drawn once and then kept would leave the
    // set at one.
    EXPECT_GE(chosen.size(), 2u) << "the land is drawn for every pack";
    EXPECT_EQ(Player::PlayerGold, 19);
    EXPECT_FALSE(Press(pouch)) << "19 gold cannot pay for it";
    // Twelve packs of 5. The refused thirteenth press added nothing.
    EXPECT_EQ(CrystalTotal(), 60);
}

TEST_F(ShopScreenTest, AMoneyPackIsGrantedOnlyWhenTheStoreReportsItAndOnlyOncePerPurchase) {
    Launch();
    Open();
    Player::PlayerGold = 0;
    ASSERT_TRUE(Press(Pack("SHOP_GOLD_PACK_SMALL") + "/Buy"));
    // The button must ask the store exactly once, and for this product.
    ASSERT_EQ(store->requested, std::vector<std::string>{"SHOP_GOLD_PACK_SMALL"});
    EXPECT_EQ(Player::PlayerGold, 0) << "asking the store grants nothing";

    store->Bought("SHOP_GOLD_PACK_SMALL", "order-1");
    app->Advance(0.02);
    EXPECT_EQ(Player::PlayerGold, 100);
    EXPECT_EQ(Text(kRewardText), "+100 gold");
    ClosePopup();
    // The order id decides what counts as the same purchase: "order-1" again pays nothing and
    // opens no popup, while "order-2" pays for the same pack once more.
    store->Bought("SHOP_GOLD_PACK_SMALL", "order-1");  // the same purchase told again
    app->Advance(0.02);
    EXPECT_EQ(Player::PlayerGold, 100);
    EXPECT_EQ(Node("Popups/UniversalPopup"), nullptr);
    store->Bought("SHOP_GOLD_PACK_SMALL", "order-2");  // a second purchase
    // Checked without a frame in between: the grant happens within the store's report itself.
    EXPECT_EQ(Player::PlayerGold, 200);
    ClosePopup();

    // A failed purchase grants nothing and says so; one the player cancelled says nothing.
    store->Failed("SHOP_GOLD_PACK_BIG", engine::Store::Failure::Error);
    app->Advance(0.02);
    EXPECT_EQ(Player::PlayerGold, 200);
    EXPECT_EQ(Text(kPopupText), "Something went wrong with the purchase. Nothing was granted.");
    ClosePopup();
    // Cancelling was the player's own choice, so it must not open the popup that the error above
    // did.
    store->Failed("SHOP_GOLD_PACK_BIG", engine::Store::Failure::Cancelled);
    app->Advance(0.02);
    EXPECT_EQ(Node("Popups/UniversalPopup"), nullptr);
    EXPECT_EQ(Player::PlayerGold, 200);
}

TEST_F(ShopScreenTest, TheFounderPackIsGrantedOnceHidesAfterHalfASecondAndStaysHidden) {
    Launch();
    Open();
    Player::PlayerGold = 0;
    Player::PlayerSilver = 0;
    ASSERT_TRUE(Press(Pack("SHOP_FOUNDER_PACK") + "/Buy"));
    store->Bought("SHOP_FOUNDER_PACK", "order-7");
    // Contents and ownership are checked right after the report, before any frame. Only hiding the
    // pack is delayed.
    EXPECT_EQ(Player::PlayerGold, 500);
    EXPECT_EQ(Player::PlayerSilver, 50000);
    EXPECT_TRUE(Player::collectionItemsBuyed->contains("AVATAR_NAME_25"));
    EXPECT_TRUE(Player::collectionItemsBuyed->contains("PET_NAME_13"));
    EXPECT_TRUE(Player::shopItemBought->contains("founderpack"));
    EXPECT_TRUE(Shown(Pack("SHOP_FOUNDER_PACK")));
    // The two steps of 0.3 s lie on either side of the half second: still shown at 0.3 s, gone at
    // 0.6 s.
    app->Advance(0.3);
    EXPECT_TRUE(Shown(Pack("SHOP_FOUNDER_PACK")));
    app->Advance(0.3);
    EXPECT_FALSE(Shown(Pack("SHOP_FOUNDER_PACK")));
    ClosePopup();
    // A one-time pack told of again, even as another purchase, is not granted twice.
    store->Bought("SHOP_FOUNDER_PACK", "order-8");
    // The order id is new here, so it is the one-time rule that stops the grant and not the check
    // for repeated orders.
    EXPECT_EQ(Player::PlayerGold, 500);

    ASSERT_EQ(app->Quit(), "");
    // The new launch also brings a new fake store, so the pack can stay hidden only through what
    // the game saved.
    Launch();
    Open();
    EXPECT_FALSE(Shown(Pack("SHOP_FOUNDER_PACK")));
    // An ordinary pack is still there, which shows that the list itself was filled and only the
    // founder pack is left out.
    EXPECT_TRUE(Shown(Pack("SHOP_GOLD_PACK_SMALL")));
    EXPECT_TRUE(Player::collectionItemsBuyed->contains("PET_NAME_13"));
}

TEST_F(ShopScreenTest, TheDesktopStoreSaysPurchasesAreNotAvailableAndGrantsNothing) {
    fakeStore = false;
    Launch();
    Open();
    EXPECT_EQ(Text(std::string(kScroll) + "Packs/Note"),
              "Purchases for money are not available in this version.");
    // Taken as it is and compared at the end, as this test is only about the gold not changing.
    const int gold = Player::PlayerGold;
    ASSERT_TRUE(Press(Pack("SHOP_GOLD_PACK_BIG") + "/Buy"));
    ASSERT_TRUE(Shown("Popups/StoreWindow"));
    EXPECT_EQ(Text("Popups/StoreWindow/Card/Title"), "Not available");
    EXPECT_EQ(Text("Popups/StoreWindow/Card/Product"), "Treasury");
    EXPECT_EQ(Node("Popups/StoreWindow/Card/Buttons/Confirm"), nullptr) << "there is nothing to confirm";
    ASSERT_TRUE(Press("Popups/StoreWindow/Card/Buttons/Close"));
    EXPECT_EQ(Node("Popups/StoreWindow"), nullptr);
    // The store's window has told the player already, so the shop must not add its own failure
    // message.
    EXPECT_EQ(Node("Popups/UniversalPopup"), nullptr) << "the store has said it already";
    EXPECT_EQ(Player::PlayerGold, gold);
}

TEST_F(ShopScreenTest, TheDemoStoreGrantsAPackAfterItsDemoQuestionAndNothingWhenCancelled) {
    fakeStore = false;
    // The setting in the settings file turns it on, as the command-line flag does.
    std::ofstream(dir.path() / "settings.json") << R"({"language": "en", "demoStore": true})";
    Launch();
    Open();
    EXPECT_EQ(Text(std::string(kScroll) + "Packs/Note"),
              "Demo store: packs are granted without any payment.");
    Player::PlayerGold = 0;
    ASSERT_TRUE(Press(Pack("SHOP_GOLD_PACK_SMALL") + "/Buy"));
    EXPECT_EQ(Text("Popups/StoreWindow/Card/Badge/Label"), "DEMO");
    EXPECT_EQ(Text("Popups/StoreWindow/Card/Title"), "Demo store");
    // Closing the question counts as cancelling: no gold and no message from the shop.
    ASSERT_TRUE(Press("Popups/StoreWindow/Card/Buttons/Close"));
    EXPECT_EQ(Player::PlayerGold, 0);
    EXPECT_EQ(Node("Popups/UniversalPopup"), nullptr);

    ASSERT_TRUE(Press(Pack("SHOP_GOLD_PACK_SMALL") + "/Buy"));
    ASSERT_TRUE(Press("Popups/StoreWindow/Card/Buttons/Confirm"));
    // Confirming grants at once, with no frame in between.
    EXPECT_EQ(Player::PlayerGold, 100);
    EXPECT_EQ(Node("Popups/StoreWindow"), nullptr);
    EXPECT_EQ(Text(kRewardText), "+100 gold");
    ClosePopup();
    ASSERT_TRUE(Press(Pack("SHOP_GOLD_PACK_SMALL") + "/Buy"));
    ASSERT_TRUE(Press("Popups/StoreWindow/Card/Buttons/Confirm"));
    // If the demo store used one order id again, the once-per-purchase rule would swallow this
    // second grant and the gold would stay at 100.
    EXPECT_EQ(Player::PlayerGold, 200) << "every demo grant is a purchase of its own";
}

TEST_F(ShopScreenTest, TheFlagTurnsTheDemoStoreOn) {
    fakeStore = false;
    GameOptions o;
    // Given through the start options, with no settings file written, so the flag must be enough
    // by itself.
    o.demoStore = true;
    Launch(o);
    Open();
    ASSERT_TRUE(Press(Pack("SHOP_GOLD_PACK_SMALL") + "/Buy"));
    EXPECT_TRUE(Shown("Popups/StoreWindow/Card/Buttons/Confirm"));
}

TEST_F(ShopScreenTest, FreeGoldIsPaidForASponsorWatchedToTheEnd) {
    Launch();
    Open();
    // Game time is paused for the whole sponsor, so the screen must count its seconds
    // independently of it and still reach the end.
    app->runtime().time().setPaused(true);
    const int gold = Player::PlayerGold;
    ASSERT_TRUE(Press(std::string(kScroll) + "Free/List/FreeGold"));
    ASSERT_TRUE(Shown("Popups/SponsorScreen"));
    app->Advance(5.5);
    EXPECT_EQ(Player::PlayerGold, gold + 5);
}

TEST_F(ShopScreenTest, DustBuysBooksAndCharmsThatRaiseIntellectAndLuck) {
    Launch();
    Open();
    const std::string journal = std::string(kScroll) + "Dust/List/DUST_BOOK_1/Buy";  // +1 intellect, 30 dust
    const std::string clover = std::string(kScroll) + "Dust/List/DUST_CHARM_1/Buy";  // +1 luck, 30 dust
    // One dust below the price. The button must refuse the press and leave the dust and the bag as
    // they were.
    Player::Dust = 29;
    app->Advance(0.02);
    EXPECT_FALSE(Press(journal));
    EXPECT_EQ(Player::Dust, 29);
    EXPECT_TRUE(Player::Inventory->empty());

    // Exactly enough for both at 30 each, so the second purchase has to bring the dust to 0.
    Player::Dust = 60;
    app->Advance(0.02);
    EXPECT_EQ(Text(std::string(kScroll) + "Dust/Total/Value"), "60");
    ASSERT_TRUE(Press(journal));
    ClosePopup();
    ASSERT_TRUE(Press(clover));
    ClosePopup();
    EXPECT_EQ(Player::Dust, 0);
    ASSERT_EQ(Player::Inventory->size(), 2u);
    // The bag keeps the order of buying, which the slot presses below rely on.
    EXPECT_EQ((*Player::Inventory)[0]->type, Item::Type::Book);
    EXPECT_EQ((*Player::Inventory)[1]->type, Item::Type::Luck);

    // Equipped through the item details, they raise the totals of the equipment panel.
    const std::string grid = "MainCanvas/Screen/Inventory/InventoryGroup/Scroll/Grid/";
    ASSERT_TRUE(Press("MainCanvas/NavBar/Inventory"));
    ASSERT_TRUE(Press(grid + "Slot0"));
    // The name shown must be a translated one, not the raw key of the offer.
    EXPECT_EQ(Text("Popups/ItemDetails/Panel/Top/Name/Row/FullName").find("DUST_"), std::string::npos);
    ASSERT_TRUE(Press("Popups/ItemDetails/Panel/Buttons/Use"));
    // Slot0 again: using the book took it out of the bag, so the charm has moved up into the first
    // slot.
    ASSERT_TRUE(Press(grid + "Slot0"));
    ASSERT_TRUE(Press("Popups/ItemDetails/Panel/Buttons/Use"));
    // Each item raises its own value by 1. The panel below must add that to the player's own
    // value, not replace it.
    EXPECT_EQ(Player::ItemIntelectBonus, 1);
    EXPECT_EQ(Player::ItemLuckBonus, 1);
    EXPECT_EQ(EquipmentSlots::ItemIn(Item::Type::Book)->IntelectBonus, 1);
    ASSERT_TRUE(Press("MainCanvas/Screen/Inventory/InventoryGroup/Header/Tools/Equipment"));
    const std::string totals =
        "MainCanvas/Screen/HeroCanvas/Pages/HeroEquipment/Equipment/TotalsCard/Totals/";
    EXPECT_EQ(Text(totals + "Intelect/Value"), std::to_string(Player::Intelect + 1));
    EXPECT_EQ(Text(totals + "Luck/Value"), std::to_string(Player::Luck + 1));
}

TEST_F(ShopScreenTest, AFullBagKeepsTheDustAndSaysSo) {
    Launch();
    Open();
    // Fills the bag to its last slot with blank items, so there is no room left whatever it held
    // before.
    while (static_cast<int>(Player::Inventory->size()) < Player::NumberOfSlotsInInventory)
        Player::Inventory->push_back(std::make_shared<InventoryItem>());
    Player::Dust = 100;
    app->Advance(0.02);
    // The press itself succeeds because the dust is enough. The full bag is found only afterwards
    // and answered with a message, and the 100 dust stay.
    ASSERT_TRUE(Press(std::string(kScroll) + "Dust/List/DUST_BOOK_1/Buy"));
    EXPECT_EQ(Player::Dust, 100);
    EXPECT_EQ(static_cast<int>(Player::Inventory->size()), Player::NumberOfSlotsInInventory);
    EXPECT_EQ(Text(kPopupText), "Your bag is full: make room before buying.");
}

TEST_F(ShopScreenTest, ThePromoCodeWorksOnceAndOnlyAsWritten) {
    Launch();
    Open();
    const std::string field = std::string(kScroll) + "Promo/Row/Field";
    const std::string confirm = std::string(kScroll) + "Promo/Row/Confirm";
    Player::PlayerSilver = 0;
    Player::PlayerCurrentExp = 0;
    // Sets the field, confirms and clears away whatever popup comes. The press is not checked, so
    // refused codes take the same way.
    auto enter = [&](const std::string& text) {
        Node(field)->Get<engine::TextInput>()->SetText(text);
        Press(confirm);
        ClosePopup();
    };
    // Nothing entered, the code in small letters, the code with a space behind it, and another
    // word. The comparison is exact: case counts and spaces are not trimmed.
    for (const char* wrong : {"", "vuzavadezezu", "VUZAVADEZEZU ", "NOTACODE"}) {
        enter(wrong);
        EXPECT_EQ(Player::PlayerSilver, 0) << wrong;
    }
    // Still false after the wrong codes, so the change below comes from the right one.
    EXPECT_FALSE(Player::isTutorialFinish);
    enter("VUZAVADEZEZU");
    EXPECT_EQ(Player::PlayerSilver, 5000);
    EXPECT_EQ(Player::PlayerCurrentExp, 25000);
    EXPECT_TRUE(Player::isTutorialFinish);
    EXPECT_TRUE(Player::PromoCodes->contains("VUZAVADEZEZU"));
    // The code is now in PromoCodes, so entering it again must leave silver and experience at the
    // amounts of the first time.
    enter("VUZAVADEZEZU");
    EXPECT_EQ(Player::PlayerSilver, 5000);
    EXPECT_EQ(Player::PlayerCurrentExp, 25000);
}
