// The orb page: the orb, its level and ad progress, the bonuses reached and those of the next level.
#include "scene/orb_screen.h"

#include "engine/content_dir.h"
#include "engine/slider.h"
#include "kit/widgets.h"
#include "progression/orb_manager.h"

namespace OrbScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// One bonus line: icon and a term with "BONUS".
engine::Label* BonusLine(Node& parent, const std::string& name, const std::string& picture,
                         const std::string& term, engine::Color color) {
    // A horizontal row whose icon keeps a size of 22 while the label beside it takes the remaining
    // width. The label is returned rather than the row because OrbManager keeps it to set the
    // value later; the row is still reachable as the label's parent.
    auto* row = kit::Box(parent, name, Layout::Kind::Horizontal);
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;
    kit::Icon(*row, "Icon", picture, 22);
    auto* label = kit::Term(*row, "Value", term, FontRole::Body, color);
    label->node()->layout.grow = 1;
    return label;
}

}  // namespace

// Adds one OrbManager to the page and hands it each control it will later update, so a field
// renamed there has to be renamed here as well. The page is built in full even when the level file
// can't be read: `fault` takes whatever the load returns, replacing earlier text, and the caller
// has to look at it.
OrbManager* Build(Node& page, std::string& fault) {
    page.layout.spacing = 10;
    // The page lies over the other hero pages; it hides whatever they leave shown.
    page.layout.background = kit::colors::Background;
    // Added before the load because the database is a member of this component.
    auto* orb = page.Add<OrbManager>();
    fault = orb->orbDatabase.Load(engine::ContentDir::File("orb.json").string());

    auto* head = kit::Box(page, "Head", Layout::Kind::Vertical, "card");
    head->layout.padding = 14;
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Orb", 96);
    orb->currentLevelLabel =
        kit::Term(*head, "Level", "ORB_LEVEL", FontRole::Large, kit::colors::HeroLevel, TextAlign::Center);
    auto* progress = kit::Box(*head, "Progress", Layout::Kind::Horizontal);
    progress->layout.spacing = 8;
    progress->layout.align = Layout::Align::Center;
    orb->progressToLevelUp = progress->Add<engine::Slider>();
    // It keeps the value and hides the row at the top level; the bar beside the label draws it.
    orb->progressToLevelUp->setEnabled(false);
    // The bar's fill is what gets kept; the width to share out belongs to its parent node, which
    // is why `grow` is set one step up.
    orb->progressFill = kit::Bar(*progress, "Bar", kit::colors::HeroLevel, 14);
    orb->progressFill->node()->parent()->layout.grow = 1;
    orb->progressLabel = kit::Text(*progress, "Value", "0 / 5", FontRole::Number, kit::colors::Text);
    // A fixed width keeps the bar from changing length when the numbers gain a digit.
    orb->progressLabel->node()->layout.width = 70;
    kit::Term(*head, "Hint", "ORB_HINT", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    // Kept as a node instead of a label, since the text is fixed and is merely shown or hidden. It
    // starts hidden.
    orb->MaxLevelText =
        kit::Term(*head, "MaxLevel", "ORB_MAX_LEVEL", FontRole::Body, kit::colors::Gold, TextAlign::Center)
            ->node();
    orb->MaxLevelText->Hide();

    auto* now = kit::Box(page, "Current", Layout::Kind::Vertical, "card");
    now->layout.padding = 12;
    now->layout.spacing = 6;
    kit::Term(*now, "Title", "ORB_CURRENT_BONUSES", FontRole::Title, kit::colors::Gold);
    orb->ExpForBackBonusLabel =
        BonusLine(*now, "ExpForBack", "UI/Currency/Experience", "ORB_EXP_BACK_BONUS", kit::colors::Text);
    orb->RewardFromChestBonusLabel =
        BonusLine(*now, "RewardFromChest", "UI/Orb/Chest", "ORB_CHEST_BONUS", kit::colors::Text);
    orb->BookReadTimeBonusLabel =
        BonusLine(*now, "BookReadTime", "UI/Tabs/Books", "ORB_BOOK_BONUS", kit::colors::Text);

    auto* next = kit::Box(page, "Next", Layout::Kind::Vertical, "card");
    next->layout.padding = 12;
    next->layout.spacing = 6;
    kit::Term(*next, "Title", "ORB_NEXT_LEVEL", FontRole::Title, kit::colors::Muted);
    // The whole card is kept, title included, so the section can be switched as one.
    orb->NextLevelParent = next;
    // The same three rows as above, in the same order, but with the `_NEXT` terms and the colour
    // for gains. A bonus added to one card needs its counterpart in the other.
    orb->NextLevelExpForBackBonusLabel = BonusLine(*next, "ExpForBack", "UI/Currency/Experience",
                                                   "ORB_EXP_BACK_BONUS_NEXT", kit::colors::Good);
    orb->NextLevelRewardFromChestBonusLabel =
        BonusLine(*next, "RewardFromChest", "UI/Orb/Chest", "ORB_CHEST_BONUS_NEXT", kit::colors::Good);
    orb->NextLevelBookReadTimeBonusLabel =
        BonusLine(*next, "BookReadTime", "UI/Tabs/Books", "ORB_BOOK_BONUS_NEXT", kit::colors::Good);
    return orb;
}

}  // namespace OrbScreen
