// The treasure component of the main scene and the layouts of the two treasure popups.
#include "scene/treasure_screens.h"

#include "engine/log.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"
#include "exploration/item_tresure_popup.h"
#include "exploration/pop_up_explore_tresure_manager.h"
#include "kit/widgets.h"
#include "ui/game_hooks.h"

namespace TreasureScreens {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// The widths inside the card are taken from this one: the reward row gets 320, the button column
// 380 and the prize row 280. With a padding of 22 on either side the card has 396 to give, so a
// row made wider than that no longer fits.
constexpr float kCardWidth = 440;

// A full-screen layer that dims the game and takes all input, with a card in its middle. The layer is
// built hidden: its component rolls when shown, once its widgets are wired.
Node* Layer(Node& parent, const char* name, Node*& card) {
    auto* layer = kit::Box(parent, name, Layout::Kind::Vertical);
    layer->Hide();
    layer->layout.popup = true;
    layer->layout.align = Layout::Align::Center;
    layer->layout.justify = Layout::Align::Center;
    kit::AddGroup(*layer, true);
    // The card goes back through the reference, as callers fill the card but attach their
    // component to the layer and show the layer.
    card = kit::Box(*layer, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = kCardWidth;
    card->layout.padding = 22;
    card->layout.spacing = 14;
    card->layout.align = Layout::Align::Center;
    return layer;
}

// Adds the title, the picture and the text in that order. The card is a vertical box, so the order
// of calls is the order on screen, and this has to run before a popup adds its own rows. `title`
// and `text` are term keys, not the words shown.
void Header(Node& card, const char* picture, const char* title, const char* text) {
    kit::Term(card, "Title", title, FontRole::Title, kit::colors::Gold, TextAlign::Center);
    auto* chest = kit::Icon(card, "Chest", picture, 130);
    chest->node()->layout.style = "portrait";
    kit::Term(card, "Text", text, FontRole::Body, kit::colors::Text, TextAlign::Center);
}

// Fixes only the height; the width is left to the column the button is put in. Returns the
// component, so that the caller can keep it and add its listener.
engine::Button* WideButton(Node& parent, const char* name, const char* term, const std::string& picture,
                           const char* style) {
    auto* b = kit::TermButton(parent, name, term, picture, style);
    b->node()->layout.height = 54;
    return b;
}

}  // namespace

// Works in a fixed order: the hidden layer, the component on it, the widgets stored in the
// component's fields, and `Show` last. Showing it earlier would let the component run with fields
// that are not yet set. `manager` is stored as given, null included.
Node* BuildTresurePopup(Node& parent, ExploreTresureManager* manager) {
    Node* card = nullptr;
    Node* layer = Layer(parent, "TresurePopup", card);
    auto* popup = layer->Add<PopUpExploreTresureManager>();
    popup->manager = manager;
    Header(*card, "UI/Treasure/Chest", "TREASURE_POPUP_TITLE", "TREASURE_POPUP_TEXT");

    auto* reward = kit::Box(*card, "Reward", Layout::Kind::Horizontal, "card");
    reward->layout.padding = 12;
    reward->layout.spacing = 10;
    reward->layout.align = Layout::Align::Center;
    reward->layout.justify = Layout::Align::Center;
    reward->layout.width = kCardWidth - 120;
    // All three currency icons are built in the same row and handed over as nodes, while
    // `rewardText` is kept as a component. The "0" is only what the row holds until the text is
    // set.
    popup->SilverImage = kit::Icon(*reward, "Silver", "UI/Currency/Silver", 40)->node();
    popup->GoldImage = kit::Icon(*reward, "Gold", "UI/Currency/Gold", 40)->node();
    popup->ExpImage = kit::Icon(*reward, "Exp", "UI/Currency/Experience", 40)->node();
    popup->rewardText = kit::Text(*reward, "Value", "0", FontRole::Large, kit::colors::Gold);

    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Vertical);
    buttons->layout.spacing = 10;
    buttons->layout.width = kCardWidth - 60;
    popup->OpenButton = WideButton(*buttons, "Open", "TREASURE_OPEN", "UI/Treasure/Open", "primary");
    // The button names and the methods do not match word for word: "Open" calls `NormalOpen`,
    // "AdDouble" calls `Open` and "Ad" calls `Openx1`. The listeners hold a bare pointer to the
    // popup, which works because buttons and component belong to the same layer.
    popup->OpenButton->AddListener([popup] { popup->NormalOpen(); });
    popup->AdButton2x = WideButton(*buttons, "AdDouble", "TREASURE_OPEN_DOUBLE", "UI/Ad", "secondary");
    popup->AdButton2x->AddListener([popup] { popup->Open(); });
    popup->AdButton1x = WideButton(*buttons, "Ad", "TREASURE_OPEN_AD", "UI/Ad", "primary");
    popup->AdButton1x->AddListener([popup] { popup->Openx1(); });
    popup->CloseButton = WideButton(*buttons, "Close", "TREASURE_LEAVE", {}, "secondary");
    // The manager is told before the popup closes, and nothing of the popup is used after `Close`.
    // The manager is captured on its own, so a null one only skips the call.
    popup->CloseButton->AddListener([popup, manager] {
        if (manager) manager->CloseWithout();
        popup->Close();
    });
    layer->Show();
    return layer;
}

// Follows the same order as `BuildTresurePopup`, with `Show` last. Here the component is given no
// manager: only the close listener reaches it. The close button is not stored in the popup either,
// so its whole behaviour is in that listener.
Node* BuildItemTresurePopup(Node& parent, ExploreTresureManager* manager) {
    Node* card = nullptr;
    Node* layer = Layer(parent, "ItemTresurePopup", card);
    auto* popup = layer->Add<ItemTresurePopup>();
    Header(*card, "UI/Treasure/ItemChest", "ITEM_TREASURE_POPUP_TITLE", "ITEM_TREASURE_POPUP_TEXT");

    auto* prize = kit::Box(*card, "Prize", Layout::Kind::Horizontal, "rarity-rare");
    prize->layout.padding = 10;
    prize->layout.spacing = 8;
    prize->layout.align = Layout::Align::Center;
    prize->layout.justify = Layout::Align::Center;
    prize->layout.width = kCardWidth - 160;
    kit::Icon(*prize, "Icon", "UI/Treasure/RareItem", 32);
    kit::Term(*prize, "Text", "ITEM_TREASURE_RARE", FontRole::Title, kit::colors::Text, TextAlign::Center);

    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Vertical);
    buttons->layout.spacing = 10;
    buttons->layout.width = kCardWidth - 60;
    popup->OpenButton = WideButton(*buttons, "Open", "ITEM_TREASURE_OPEN_AD", "UI/Ad", "primary");
    popup->OpenButton->AddListener([popup] { popup->Open(); });
    auto* close = WideButton(*buttons, "Close", "TREASURE_LEAVE", {}, "secondary");
    close->AddListener([popup, manager] {
        if (manager) manager->CloseWithout();
        popup->Close();
    });
    layer->Show();
    return layer;
}

ExploreTresureManager* Build(Node& root) {
    Node* systems = root.Child("Systems");
    // An existing "Systems" node is reused, since the lookups below search it for the exploration
    // and the fight. A node created here has neither, and `explore` and `dropManager` are then
    // left unset by this function.
    if (!systems) systems = root.AddChild("Systems");
    auto* manager = systems->AddChild("Treasures")->Add<ExploreTresureManager>();
    manager->Parent = root.Child("Popups");
    if (!manager->Parent)
        engine::Log::Warning("TreasureScreens: no \"Popups\" node; treasures cannot be opened");
    if (auto* n = systems->Find("Exploration")) manager->explore = n->Get<ExploreManager>();
    if (auto* n = systems->Find("Fight")) manager->dropManager = n->Get<DropManager>();
    // No popup is built yet: the manager gets two functions that each build a new popup under the
    // node they are given. They capture the manager that stores them, so they must not be called
    // after it is gone.
    manager->ExploreTresurePopUpTemplate = [manager](Node& parent) {
        return BuildTresurePopup(parent, manager);
    };
    manager->ItemExploreTresure = [manager](Node& parent) { return BuildItemTresurePopup(parent, manager); };

    // The hook also holds the bare manager pointer, so the manager has to live as long as the hook
    // can be called.
    GameHooks::Running().refreshTreasureRewards = [manager] { manager->RefreshRewards(); };
    return manager;
}

}  // namespace TreasureScreens
