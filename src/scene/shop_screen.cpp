// The shop screen.
#include "scene/shop_screen.h"

#include "engine/content_dir.h"
#include "engine/platform.h"
#include "engine/text_input.h"
#include "items/dust_shop.h"
#include "kit/widgets.h"
#include "monetisation/ad_manager.h"
#include "monetisation/curr_shop_item.h"
#include "monetisation/promo_code.h"
#include "monetisation/shop_button.h"
#include "monetisation/shop_content.h"
#include "monetisation/shop_controller.h"
#include "monetisation/shop_manager.h"
#include "ui/canvas_manager.h"
#include "ui/currency_label.h"
#include "ui/pop_up_manager.h"

namespace ShopScreen {
namespace {

using engine::FontRole;
using engine::Label;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Fills the shop page with a header, the player's purse and a scrolling column of offer cards, and
// ties each button to the component that carries out its action. Build loads the content, puts one
// ShopManager and one ShopController on the page, then has a helper build each group of cards.
// Offer lays out a single row and returns its buy button; callers find the row's other parts by
// walking from that button, so the node names and nesting set there must stay in step with them.
// Content faults are collected and returned while building goes on.
constexpr float kRowIcon = 40;
constexpr float kBuyWidth = 150;
constexpr float kBuyHeight = 48;

// Returns the box that holds the rows, not the card around it; callers that need the card take the
// parent() of the result.
Node* Section(Node& parent, const char* name, const char* title, const char* picture) {
    return kit::TitledCard(parent, name, title, picture, 12, 8);
}

// Returns the value label rather than the chip, so that the caller can bind it to a currency. The
// chip itself is the parent of the label's node.
Label* Chip(Node& parent, const char* name, const char* picture, engine::Color color) {
    auto* chip = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 6;
    chip->layout.padding = 6;
    chip->layout.align = Layout::Align::Center;
    kit::Icon(*chip, "Icon", picture, 22);
    return kit::Text(*chip, "Value", "0", FontRole::Number, color);
}

// A row of a list: picture, a title and a line under it, and a buy button on the right.
engine::Button* Offer(Node& list, const std::string& name, const std::string& picture,
                      const std::string& title, Label*& line, const std::string& buyTerm,
                      const std::string& buyPicture) {
    // The row holds "Icon", "Text" (with "Title" and "Line") and "Buy". BuildSilver looks up
    // "Text" and "Title" by name, so renaming them breaks it.
    auto* row = kit::Box(list, name, Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", picture, kRowIcon);
    auto* text = kit::Box(*row, "Text", Layout::Kind::Vertical);
    // The text column takes the spare width, which keeps the fixed-width buy button at the right
    // edge.
    text->layout.grow = 1;
    text->layout.spacing = 2;
    kit::Term(*text, "Title", title, FontRole::Body, kit::colors::Text);
    // The line starts without a term; callers set one through the `line` out parameter, because
    // its wording and parameters differ from card to card.
    line = kit::Term(*text, "Line", {}, FontRole::Small, kit::colors::Muted);
    auto* buy = kit::TermButton(*row, "Buy", buyTerm, buyPicture, "primary");
    buy->node()->layout.width = kBuyWidth;
    buy->node()->layout.height = kBuyHeight;
    return buy;
}

void BuildFree(Node& scroll, ShopManager& shop) {
    auto* list = Section(scroll, "Free", "SHOP_FREE", "UI/Ad");
    // The two buttons stand side by side, and equal grow values share the width between them.
    list->layout.kind = Layout::Kind::Horizontal;
    list->layout.spacing = 10;
    auto* gold = kit::TermButton(*list, "FreeGold", "SHOP_FREE_GOLD", "UI/Currency/Gold", "secondary");
    gold->node()->layout.grow = 1;
    gold->node()->layout.height = kBuyHeight;
    // The listener holds a reference to the ShopManager, which therefore has to live as long as
    // the button; both belong to the same page.
    gold->AddListener([&shop] { shop.FreeGold(); });
    auto* silver =
        kit::TermButton(*list, "FreeSilver", "SHOP_FREE_SILVER", "UI/Currency/Silver", "secondary");
    silver->node()->layout.grow = 1;
    silver->node()->layout.height = kBuyHeight;
    silver->AddListener([&shop] { shop.FreeSilver(); });
}

void BuildSilver(Node& scroll, ShopManager& shop, const ShopContent& content) {
    auto* list = Section(scroll, "Silver", "SHOP_SILVER", "UI/Currency/Silver");
    int index = 0;
    for (const ShopSilverEntry& e : content.Silver) {
        Label* line = nullptr;
        // The running index gives each row its own name, Silver_0, Silver_1 and so on, so that a
        // node path can pick out one offer.
        auto* buy = Offer(*list, "Silver_" + std::to_string(index++), "UI/Currency/Silver",
                          "SHOP_SILVER_ENTRY", line, "SHOP_PRICE_GOLD", "UI/Currency/Gold");
        // The button's parent is the row, and from there the path leads down to the title. The
        // title shows the silver gained, the button label the gold it costs.
        buy->node()->parent()->Child("Text")->Child("Title")->Get<Label>()->SetParameter(
            "VALUE", std::to_string(e.Value));
        line->SetTerm("SHOP_SILVER_LINE");
        buy->node()->Child("Label")->Get<Label>()->SetParameter("VALUE", std::to_string(e.Cost));
        // The numbers are stored on the button's own component because `content` is local to Build
        // and gone by the time the player clicks.
        auto* entry = buy->node()->Add<ShopButton>();
        entry->Cost = e.Cost;
        entry->Value = e.Value;
        entry->manager = &shop;
        entry->button = buy;
        buy->AddListener([entry] { entry->BuySilver(); });
    }
}

// Builds one pack row. `money` selects the store caption and picture; otherwise the button shows a
// gold price and its label is handed to the item.
CurrShopItem* Pack(Node& list, const ShopPackEntry& e, ShopController& controller, bool money) {
    Label* line = nullptr;
    auto* buy = Offer(list, e.name, e.image, e.name, line, money ? "SHOP_BUY_PACK" : "SHOP_PRICE_GOLD",
                      money ? "UI/Shop/Store" : "UI/Currency/Gold");
    // The pack name serves as node name, title term and product, and also yields the term of the
    // line: a pack named "Starter" needs the terms "Starter" and "Starter_LINE".
    line->SetTerm(e.name + "_LINE");
    auto* item = buy->node()->Add<CurrShopItem>();
    // The content file gives the type as a plain number, so renumbering CurrShopItem::Type changes
    // what existing entries mean.
    item->type = static_cast<CurrShopItem::Type>(e.type);
    item->isOneTime = e.isOneTime;
    item->value = e.value;
    item->silverValue = e.silverValue;
    item->keyValue = e.keyValue;
    item->numberOfRandomCrystals = e.numberOfRandomCrystals;
    item->GoldCost = e.GoldCost;
    item->image = e.image;
    item->fouderPackImage = e.image;
    item->product = e.name;
    item->controller = &controller;
    item->button = buy;
    // This is the whole row, not just the button, so hiding it takes the picture and texts along.
    item->gameObjectToHide = buy->node()->parent();
    // Only packs priced in gold have a price label to hand over; for store packs costLabel keeps
    // its default.
    if (!money) item->costLabel = buy->node()->Child("Label")->Get<Label>();
    line->SetParameter("VALUE", std::to_string(e.numberOfRandomCrystals));
    buy->AddListener([item] { item->Press(); });
    return item;
}

// Goes through the same list twice: crystal packs land in the first card with gold prices, and
// packs of every other type in the second with store buttons.
void BuildPacks(Node& scroll, ShopController& controller, const ShopContent& content) {
    auto* crystals = Section(scroll, "Crystals", "SHOP_CRYSTALS", "Crystals/Frylite");
    for (const ShopPackEntry& e : content.Packs)
        if (e.type == static_cast<int>(CurrShopItem::Type::crystalpack))
            Pack(*crystals, e, controller, false);
    auto* packs = Section(scroll, "Packs", "SHOP_PACKS", "UI/Shop/Store");
    for (const ShopPackEntry& e : content.Packs)
        if (e.type != static_cast<int>(CurrShopItem::Type::crystalpack)) Pack(*packs, e, controller, true);
    // Says what the store of this build does before the player asks it anything.
    const auto& store = engine::Platform::Instance().store;
    // The note goes on the card, outside the list of rows. A missing store counts as one that
    // cannot sell.
    kit::Term(*packs->parent(), "Note",
              store && store->CanPurchase() ? "SHOP_STORE_NOTE_DEMO" : "SHOP_STORE_NOTE_NONE",
              FontRole::Small, kit::colors::Muted);
}

// Builds the dust card and returns the fault of loading its offers. Rows are made for whatever is
// in shop->offers afterwards, so a fault does not by itself leave the card empty.
std::string BuildDust(Node& scroll) {
    auto* list = Section(scroll, "Dust", "SHOP_DUST", "UI/Currency/Dust");
    auto* card = list->parent();
    auto* total = kit::Box(*card, "Total", Layout::Kind::Horizontal);
    total->layout.spacing = 6;
    total->layout.align = Layout::Align::Center;
    kit::Term(*total, "Caption", "SHOP_DUST_TOTAL", FontRole::Small, kit::colors::Muted);
    kit::Icon(*total, "Icon", "UI/Currency/Dust", 20);
    total->Add<CurrencyLabel>(CurrencyLabel::Currency::Dust,
                              kit::Text(*total, "Value", "0", FontRole::Number, kit::colors::Experience));
    // The order of these two calls matters: the total moves to the front, then the title moves
    // ahead of it, giving title, total, list. Swapped, the total would stand above the title.
    total->SetAsFirstSibling();
    card->Child("Title")->SetAsFirstSibling();
    kit::Term(*card, "Hint", "SHOP_DUST_HINT", FontRole::Small, kit::colors::Muted);

    // DustShop owns the offers and sits on the card; the rows below only show them and pass an
    // index back.
    auto* shop = card->Add<DustShop>();
    std::string fault =
        DustManager::LoadOffers(engine::ContentDir::File("dust_shop.json").string(), shop->offers);
    int index = 0;
    for (const DustOffer& offer : shop->offers) {
        Label* line = nullptr;
        const InventoryItem& item = offer.item;
        auto* buy = Offer(*list, item.name.value_or(""),
                          item.IconPath.value_or("") + "/" + item.IconName.value_or(""),
                          item.name.value_or(""), line, "SHOP_PRICE_DUST", "UI/Currency/Dust");
        // Anything that is not a book is described as a charm, and the bonus shown below follows
        // the same split: intellect for books, luck for the rest.
        const std::string kind =
            item.type == Item::Type::Book ? "SHOP_DUST_BOOK_LINE" : "SHOP_DUST_CHARM_LINE";
        // An offer tied to a player level uses a second wording: a book with playerLevel 5 gets
        // SHOP_DUST_BOOK_LINE_LEVEL, one with 0 gets SHOP_DUST_BOOK_LINE.
        line->SetTerm(offer.playerLevel > 0 ? kind + "_LEVEL" : kind);
        line->SetParameter(
            "VALUE", std::to_string(item.type == Item::Type::Book ? item.IntelectBonus : item.LuckBonus));
        line->SetParameter("LEVEL", std::to_string(offer.playerLevel));
        buy->node()->Child("Label")->Get<Label>()->SetParameter("VALUE", std::to_string(offer.dustCost));
        // Buttons are added in the order of the offers, so buttons[i] belongs to offers[i].
        // Skipping or sorting rows here would break that match.
        shop->buttons.push_back(buy);
        // The index is captured by value, since `index` itself goes on counting and ends with the
        // function.
        buy->AddListener([shop, i = index] { shop->BuyOffer(i); });
        ++index;
    }
    return fault;
}

void BuildPromo(Node& scroll, const ShopContent& content) {
    // The input row goes straight on the card, so the list that Section returns is used only to
    // reach its parent.
    auto* card = Section(scroll, "Promo", "SHOP_PROMO", "UI/Shop/Promo")->parent();
    auto* row = kit::Box(*card, "Row", Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    auto* field = kit::Box(*row, "Field", Layout::Kind::Vertical, "input");
    field->layout.grow = 1;
    field->layout.padding = 8;
    auto* input = field->Add<engine::TextInput>();
    input->placeholderTerm = "SHOP_PROMO_PLACEHOLDER";
    // PromoCode reads the field through this pointer when the button is pressed, so field and
    // component have to stay together on the row.
    auto* promo = row->Add<PromoCode>();
    promo->PromoField = input;
    promo->Code = content.PromoCode;
    auto* confirm = kit::TermButton(*row, "Confirm", "SHOP_PROMO_CONFIRM", {}, "primary");
    confirm->node()->layout.width = kBuyWidth;
    confirm->node()->layout.height = kBuyHeight;
    confirm->AddListener([promo] { promo->CheckCode(); });
}

}  // namespace

// Without a shop screen on the canvas there is nothing to fill, and that is not reported as a
// fault.
std::string Build(Node& root, CanvasManager& canvas) {
    if (!canvas.Shop) return {};
    Node& page = *canvas.Shop->node();
    ShopContent content;
    // A load fault is only noted: the page is still built from whatever `content` holds.
    std::string fault = content.Load(engine::ContentDir::File("shop.json").string());

    // Both components must exist before the cards, whose buttons refer to them.
    auto* shop = page.Add<ShopManager>();
    auto* controller = page.Add<ShopController>();
    // The managers are looked up once, here, so they need to be under "Systems" before Build runs;
    // otherwise the shop goes without them.
    if (Node* systems = root.Child("Systems")) {
        shop->adManager = systems->FindInChildren<AdManager>();
        shop->PopUpManager = systems->FindInChildren<PopUpManager>();
    }

    auto* header = kit::Box(page, "Header", Layout::Kind::Horizontal, "card");
    header->layout.padding = 12;
    header->layout.spacing = 10;
    header->layout.align = Layout::Align::Center;
    kit::Icon(*header, "Icon", "UI/Tabs/Shop", 36);
    kit::Term(*header, "Title", "SHOP_TITLE", FontRole::Title, kit::colors::Gold)->node()->layout.grow = 1;
    // The top bar is hidden on the shop: it shows its own purse.
    auto* gold = Chip(*header, "Gold", "UI/Currency/Gold", kit::colors::Gold);
    gold->node()->parent()->Add<CurrencyLabel>(CurrencyLabel::Currency::Gold, gold);
    auto* silver = Chip(*header, "Silver", "UI/Currency/Silver", kit::colors::Silver);
    silver->node()->parent()->Add<CurrencyLabel>(CurrencyLabel::Currency::Silver, silver);

    auto* scroll = kit::Box(page, "Scroll", Layout::Kind::Scroll);
    scroll->layout.grow = 1;
    scroll->layout.spacing = 10;
    BuildFree(*scroll, *shop);
    BuildSilver(*scroll, *shop, content);
    BuildPacks(*scroll, *controller, content);
    // Faults of the two content files are joined by a line break, which is left out when the first
    // file loaded without one.
    if (auto err = BuildDust(*scroll); !err.empty()) fault += (fault.empty() ? "" : "\n") + err;
    BuildPromo(*scroll, content);
    return fault;
}

}  // namespace ShopScreen
