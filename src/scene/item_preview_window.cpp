// Template of the item details popup.
#include "scene/item_preview_window.h"

#include "items/equiped_prev_manager.h"
#include "items/item_preview.h"
#include "kit/widgets.h"
#include "ui/dialog.h"

namespace ItemPreviewWindow {
namespace {

using engine::FontRole;
using engine::Label;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

constexpr float kWidth = 480;
constexpr float kIconSize = 96;
// The width and padding of the question's card are named because the answer row's width is
// computed from both; changing either one keeps the buttons inside the padding.
constexpr float kConfirmWidth = 400;
constexpr float kConfirmPadding = 18;

// One statistic line: icon, caption and a value on the right. Returns the line's node.
Node* StatLine(Node& parent, const char* name, const char* picture, const char* term, Label*& value) {
    // One call fills two fields of the view: the row is returned and the value label is written
    // through the reference. With both, a whole line can be hidden or only its number changed.
    auto* row = kit::Box(parent, name, Layout::Kind::Horizontal);
    row->layout.spacing = 6;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", picture, 22);
    kit::Term(*row, "Caption", term, FontRole::Body, kit::colors::Muted)->node()->layout.grow = 1;
    value = kit::Text(*row, "Value", "0", FontRole::Number, kit::colors::Text, TextAlign::Right);
    return row;
}

// Returns the label inside the chip, not the chip box. Code that needs the box itself, as for the
// durability below, has to build it by hand.
Label* Chip(Node& parent, const char* name, const char* term) {
    auto* chip = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.padding = 6;
    return kit::Term(*chip, "Text", term, FontRole::Small, kit::colors::Text, TextAlign::Center);
}

engine::Button* WideButton(Node& parent, const char* name, const char* term, const char* picture,
                           const char* style) {
    // Buttons in the same row all grow by 1, so they share its width evenly.
    auto* b = kit::TermButton(parent, name, term, picture, style);
    b->node()->layout.grow = 1;
    b->node()->layout.height = 52;
    return b;
}

}  // namespace

// Returns the window's root with its ItemPreview attached, which the caller reads with Get to set
// MainStats; that field is not set here. The comparison card, the message and the question start
// hidden, while every other part starts shown with placeholder text.
engine::Node* Build(engine::Node& parent) {
    auto* root = kit::Box(parent, "ItemDetails", Layout::Kind::Overlay);
    root->layout.popup = true;
    root->layout.justify = Layout::Align::Center;
    kit::AddGroup(*root, true);
    auto* view = root->Add<ItemPreview>();
    auto* prev = root->Add<EquipedPrevManager>();
    // The two components refer to each other. Both sit on the root node, so neither is left
    // pointing at a component of another window.
    prev->Main = view;
    view->PrevManager = prev;

    auto* panel = kit::Box(*root, "Panel", Layout::Kind::Vertical, "popup");
    panel->layout.width = kWidth;
    panel->layout.padding = 18;
    panel->layout.spacing = 12;

    // Picture in its rarity frame, the name, rarity, kind and price, and the close button.
    auto* top = kit::Box(*panel, "Top", Layout::Kind::Horizontal);
    top->layout.spacing = 12;
    top->layout.align = Layout::Align::Start;
    auto* frame = kit::Box(*top, "Frame", Layout::Kind::Vertical, "slot");
    frame->layout.width = kIconSize;
    frame->layout.height = kIconSize;
    frame->layout.align = Layout::Align::Center;
    frame->layout.justify = Layout::Align::Center;
    // The image goes on the frame node itself, beneath the icon. It starts with zero alpha, so
    // only the "slot" style shows until a colour is set.
    view->IconFrame = frame->Add<engine::Image>();
    view->IconFrame->color = {0, 0, 0, 0};
    view->ItemIcon = kit::Icon(*frame, "Icon", {}, 70);

    auto* name = kit::Box(*top, "Name", Layout::Kind::Vertical);
    name->layout.grow = 1;
    name->layout.spacing = 6;
    auto* nameRow = kit::Box(*name, "Row", Layout::Kind::Horizontal);
    nameRow->layout.spacing = 6;
    view->FullName = kit::Term(*nameRow, "FullName", "ITEM_FULL_NAME", FontRole::Title);
    view->ItemName = kit::Term(*nameRow, "ItemName", "ITEM_UPGRADE_SUFFIX", FontRole::Title);
    auto* info = kit::Box(*name, "Info", Layout::Kind::Horizontal);
    info->layout.spacing = 6;
    view->Rarity = Chip(*info, "Rarity", "RARITY_COMMON");
    view->ItemType = Chip(*info, "Type", "WEAPON_TYPE_SWORD");
    auto* price = kit::Box(*name, "Price", Layout::Kind::Horizontal);
    price->layout.spacing = 6;
    price->layout.align = Layout::Align::Center;
    kit::Icon(*price, "Icon", "UI/Currency/Silver", 20);
    view->ItemCost = kit::Text(*price, "Value", "0", FontRole::Number, kit::colors::Silver);

    // The empty term leaves the button without a caption, so it is a 44 by 44 square with a
    // picture only.
    auto* close = kit::TermButton(*top, "Close", {}, "UI/Close", "secondary");
    close->node()->layout.width = 44;
    close->node()->layout.height = 44;
    // The listeners in this window capture the view as a plain pointer. That holds because the
    // view sits on the root of the same tree as the buttons.
    close->AddListener([view] { view->Close(); });
    auto* dialog = root->Add<Dialog>();
    dialog->closeButton = close;
    dialog->card = panel;

    // Junk: a description instead of statistics.
    auto* desc = kit::Box(*panel, "Desc", Layout::Kind::Vertical, "card");
    desc->layout.padding = 12;
    kit::Term(*desc, "Text", "ITEM_JUNK_DESCRIPTION", FontRole::Body, kit::colors::Muted, TextAlign::Center);
    // The description and the data row below are both built for each window and neither is hidden
    // here; the view gets a pointer to both so it can choose between them.
    view->Desc = desc;

    auto* data = kit::Box(*panel, "DataParent", Layout::Kind::Horizontal);
    data->layout.spacing = 6;
    view->DataParent = data;
    view->ItemLevel = Chip(*data, "Power", "ITEM_POWER");
    view->UpgradeLevel = Chip(*data, "Upgrades", "ITEM_UPGRADE_LEVEL");
    // Built without Chip because the view keeps the box here, not the label. Hiding only the label
    // would leave an empty chip in the row.
    auto* durability = kit::Box(*data, "Durability", Layout::Kind::Horizontal, "chip");
    durability->layout.padding = 6;
    kit::Term(*durability, "Text", "ITEM_DURABILITY", FontRole::Small, kit::colors::Text, TextAlign::Center);
    view->Durability = durability;

    // This item beside the equipped one.
    auto* compare = kit::Box(*panel, "Compare", Layout::Kind::Horizontal);
    compare->layout.spacing = 10;
    auto* mine = kit::Box(*compare, "Data", Layout::Kind::Vertical, "card");
    // Keep the grow, padding and spacing equal to those of the equipped card below. The rows of
    // the two cards are separate boxes and line up only because both cards are laid out alike.
    mine->layout.grow = 1;
    mine->layout.padding = 12;
    mine->layout.spacing = 8;
    view->Data = mine;
    kit::Term(*mine, "Title", "ITEM_THIS_ITEM", FontRole::Small, kit::colors::Gold);
    // Each StatLine call sets the row pointer from its result and the label pointer through its
    // last argument. A new statistic needs a line here and one at the same place in the equipped
    // card.
    view->DamageParent = StatLine(*mine, "Damage", "UI/Stats/Attack", "ITEM_STAT_DAMAGE", view->DamageLabel);
    view->ArmorParent = StatLine(*mine, "Armor", "UI/Stats/Defense", "ITEM_STAT_ARMOR", view->ArmorLabel);
    view->IntelectParent =
        StatLine(*mine, "Intelect", "UI/Stats/Intellect", "ITEM_STAT_INTELLECT", view->IntelectLabel);
    view->SpeedParent = StatLine(*mine, "Speed", "UI/Stats/Speed", "ITEM_STAT_SPEED", view->SpeedLabel);
    view->LuckParent = StatLine(*mine, "Luck", "UI/Stats/Luck", "ITEM_STAT_LUCK", view->LuckLabel);
    view->HealthParent = StatLine(*mine, "Health", "UI/Stats/Health", "ITEM_STAT_HEALTH", view->HealthLabel);

    auto* equipped = kit::Box(*compare, "Equipped", Layout::Kind::Vertical, "card");
    equipped->layout.grow = 1;
    equipped->layout.padding = 12;
    equipped->layout.spacing = 8;
    view->EquipedPrevParent = equipped;
    // The same lines in the same order as this item's, so each row meets its counterpart.
    kit::Term(*equipped, "Title", "ITEM_EQUIPPED", FontRole::Small, kit::colors::Muted);
    view->EquipedDamageParent =
        StatLine(*equipped, "Damage", "UI/Stats/Attack", "ITEM_STAT_DAMAGE", view->EquipedDamageLabel);
    view->EquipedArmorParent =
        StatLine(*equipped, "Armor", "UI/Stats/Defense", "ITEM_STAT_ARMOR", view->EquipedArmorLabel);
    view->EquipedIntelectParent = StatLine(*equipped, "Intelect", "UI/Stats/Intellect", "ITEM_STAT_INTELLECT",
                                           view->EquipedIntelectLabel);
    view->EquipedSpeedParent =
        StatLine(*equipped, "Speed", "UI/Stats/Speed", "ITEM_STAT_SPEED", view->EquipedSpeedLabel);
    view->EquipedLuckParent =
        StatLine(*equipped, "Luck", "UI/Stats/Luck", "ITEM_STAT_LUCK", view->EquipedLuckLabel);
    view->EquipedHealthParent =
        StatLine(*equipped, "Health", "UI/Stats/Health", "ITEM_STAT_HEALTH", view->EquipedHealthLabel);
    // Power and upgrades are plain lines at the end of this card, while this item shows them as
    // chips above the comparison. Placed before the statistics, they would push the rows out of
    // step with the other card.
    view->EquipedItemLevel = kit::Term(*equipped, "Power", "ITEM_POWER", FontRole::Small, kit::colors::Text);
    view->EquipedUpgradeLevel =
        kit::Term(*equipped, "Upgrades", "ITEM_UPGRADE_LEVEL", FontRole::Small, kit::colors::Text);
    // Hidden at first, which leaves this item's card as the only visible one in the row. It has to
    // be shown once there is an equipped item to compare with.
    equipped->Hide();

    view->Message = kit::Term(*panel, "Message", "ITEM_SWAP_INVENTORY_FULL", FontRole::Body, kit::colors::Bad,
                              TextAlign::Center);
    // The message keeps its place in the panel between the comparison and the buttons. The label
    // is on a node of its own, so hiding that node removes the whole line.
    view->Message->node()->Hide();

    auto* buttons = kit::Box(*panel, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 10;
    view->UseButton = WideButton(*buttons, "Use", "UI_BUTTON_USE", "UI/Equip", "primary");
    // Relies on TermButton putting its text on a child named "Label". The result is used at once
    // without a null test, here and for the other button labels below, so that name must not
    // change alone.
    view->UseText = view->UseButton->node()->Child("Label")->Get<Label>();
    view->UseButton->AddListener([view] { view->Use(); });
    view->UpgradeButton = WideButton(*buttons, "Upgrade", "ITEM_UPGRADE", "UI/Currency/Silver", "primary");
    // The upgrade button's own caption serves as the cost label, so writing the cost replaces the
    // caption set in the line above.
    view->UpgradeCost = view->UpgradeButton->node()->Child("Label")->Get<Label>();
    view->UpgradeButton->AddListener([view] { view->Upgrade(); });

    auto* buttons2 = kit::Box(*panel, "Buttons2", Layout::Kind::Horizontal);
    buttons2->layout.spacing = 10;
    // No label pointer is kept for this button, unlike for the dust button, so the view has no
    // direct access to its caption.
    view->SellButton = WideButton(*buttons2, "Sell", "ITEM_SELL", "UI/Currency/Silver", "secondary");
    view->SellButton->AddListener([view] { view->Sell(); });
    view->DustButton = WideButton(*buttons2, "Dust", "ITEM_DUST", "UI/Currency/Dust", "secondary");
    view->dustLabel = view->DustButton->node()->Child("Label")->Get<Label>();
    view->DustButton->AddListener([view] { view->changeOnDust(); });

    // The question before an equipped or valuable item is sold or broken, over the details.
    auto* confirm = kit::Box(*root, "Confirm", Layout::Kind::Overlay);
    confirm->layout.popup = true;
    confirm->layout.align = Layout::Align::Center;
    confirm->layout.justify = Layout::Align::Center;
    auto* card = kit::Box(*confirm, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = kConfirmWidth;
    card->layout.padding = kConfirmPadding;
    card->layout.spacing = 14;
    card->layout.align = Layout::Align::Center;
    kit::Icon(*card, "Icon", "UI/Warning", 44);
    view->ConfirmText = kit::Term(*card, "Text", "ITEM_CONFIRM_SELL_VALUABLE", FontRole::Body,
                                  kit::colors::Text, TextAlign::Center);
    // The card centres its children; this one is stretched instead, so the text gets the full
    // width of the card for its lines and is centred within it.
    view->ConfirmText->node()->layout.align = Layout::Align::Stretch;
    auto* answers = kit::Box(*card, "Buttons", Layout::Kind::Horizontal);
    answers->layout.spacing = 10;
    // A centred row is not stretched by the card, so it needs a width of its own for the two
    // growing buttons to share: 400 - 2 * 18 = 364, the card's inner width.
    answers->layout.width = kConfirmWidth - 2 * kConfirmPadding;
    auto* keep = WideButton(*answers, "Keep", "ITEM_CONFIRM_KEEP", "", "secondary");
    keep->AddListener([view] { view->CancelAction(); });
    auto* yes = WideButton(*answers, "Yes", "ITEM_CONFIRM_SELL", "", "danger");
    // The caption starts with the selling term. The view keeps the label so the same button can be
    // worded for another action.
    view->ConfirmButtonText = yes->node()->Child("Label")->Get<Label>();
    yes->AddListener([view] { view->ConfirmAction(); });
    auto* question = confirm->Add<Dialog>();
    // The button that cancels is set as the close button, so the one registered for closing the
    // question is never the one that confirms the action.
    question->closeButton = keep;
    question->card = card;
    // The question is part of the window from the start and only gets shown when needed, so
    // ConfirmPanel is set before any button can be pressed.
    confirm->Hide();
    view->ConfirmPanel = confirm;
    return root;
}

}  // namespace ItemPreviewWindow
