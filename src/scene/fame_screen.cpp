// The fame page: the training button and its doubling, level and progress, the five fame bonuses,
// the training upgrades and the trainer.
#include "scene/fame_screen.h"

#include "engine/content_dir.h"
#include "engine/slider.h"
#include "kit/widgets.h"
#include "progression/fame_database.h"
#include "progression/fame_improve.h"
#include "progression/fame_manger.h"
#include "progression/trainer_data.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace FameScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Reads the fame content and builds the page's nodes in code, handing the widgets that change at
// run time to the component that uses them. Build loads the data before it touches the page, then
// adds the FameManger, because the helpers here store labels and buttons in its fields and their
// click handlers call back into it. Each upgrade row and the trainer card carry a component of
// their own, refreshed once its fields are set. The manager is shown last, over the finished page,
// and the same call stays in the game hooks for later openings.
constexpr float kUpgradeIconSize = 36;
constexpr float kActionHeight = 40;

// Hands back only the value label, which the caller keeps in a field of the manager; the icon
// never changes. The equal grow of the chips lets them share the row's width.
engine::Label* BonusChip(Node& parent, const std::string& name, const std::string& picture) {
    auto* chip = kit::Box(parent, name, Layout::Kind::Horizontal, "chip");
    chip->layout.grow = 1;
    chip->layout.spacing = 4;
    chip->layout.padding = 4;
    chip->layout.align = Layout::Align::Center;
    chip->layout.justify = Layout::Align::Center;
    kit::Icon(*chip, "Icon", picture, 18);
    return kit::Term(*chip, "Value", "FAME_BONUS_CHIP", FontRole::Number, kit::colors::Good);
}

void BuildTraining(Node& list, FameManger& fame) {
    auto* card = kit::Box(list, "Train", Layout::Kind::Vertical, "card");
    card->layout.padding = 10;
    card->layout.spacing = 8;

    auto* head = kit::Box(*card, "Head", Layout::Kind::Horizontal);
    head->layout.spacing = 8;
    head->layout.align = Layout::Align::Center;
    kit::Icon(*head, "Icon", "UI/Tabs/Fame", 26);
    fame.FameLevelLabel = kit::Term(*head, "Level", "FAME_LEVEL", FontRole::Title, kit::colors::Gold);
    fame.FameLevelLabel->node()->layout.grow = 1;
    auto* power = kit::Box(*head, "Power", Layout::Kind::Horizontal, "chip");
    power->layout.spacing = 4;
    power->layout.align = Layout::Align::Center;
    kit::Icon(*power, "Icon", "Fame/Power", 18);
    fame.ClickPower = kit::Term(*power, "Value", "FAME_CLICK_POWER", FontRole::Number, kit::colors::Text);

    auto* progress = kit::Box(*card, "Progress", Layout::Kind::Horizontal);
    progress->layout.spacing = 8;
    progress->layout.align = Layout::Align::Center;
    fame.ProgressToLevelUp = progress->Add<engine::Slider>();
    // It keeps the value; the bar beside the label draws it.
    fame.ProgressToLevelUp->setEnabled(false);
    fame.progressFill = kit::Bar(*progress, "Bar", kit::colors::Gold, 14);
    // The returned object is the fill inside the bar, so the share of the row is given to the node
    // around it. Growing the fill itself would interfere with showing progress.
    fame.progressFill->node()->parent()->layout.grow = 1;
    fame.CurrentProegress =
        kit::Term(*progress, "Value", "FAME_PROGRESS", FontRole::Number, kit::colors::Text, TextAlign::Right);
    // A fixed width keeps the growing bar from changing its length whenever the progress text gets
    // longer or shorter.
    fame.CurrentProegress->node()->layout.width = 118;

    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 8;
    auto* train = kit::TermButton(*buttons, "TrainButton", "FAME_TRAIN", "Fame/Train", "primary");
    train->node()->layout.grow = 1;
    train->node()->layout.height = 52;
    // The capture refers to the manager itself, not to the parameter, so it outlives this
    // function. It stays valid for as long as the page keeps the component.
    train->AddListener([&fame] { fame.FameGenerator(); });
    fame.DoubleTraining =
        kit::TermButton(*buttons, "Double", "TRAINING_DOUBLE_FOR_ADS", "UI/Ad", "secondary");
    fame.DoubleTraining->node()->layout.width = 196;
    fame.DoubleTraining->node()->layout.height = 52;
    // Relies on TermButton naming its caption node "Label"; a new name there has to be followed
    // here, as the result is used at once.
    fame.DoubleLabel = fame.DoubleTraining->node()->Child("Label")->Get<engine::Label>();
    fame.DoubleTraining->AddListener([&fame] { fame.DoubleTrainingForClick(); });
}

void BuildBonuses(Node& list, FameManger& fame) {
    auto* row = kit::Box(list, "Bonuses", Layout::Kind::Horizontal);
    row->layout.spacing = 6;
    fame.AttackBonusLabel = BonusChip(*row, "Attack", "UI/Stats/Attack");
    fame.DefenseBonusLabel = BonusChip(*row, "Defense", "UI/Stats/Defense");
    fame.SpeedBonusLabel = BonusChip(*row, "Speed", "UI/Stats/Speed");
    fame.HealthBonusLabel = BonusChip(*row, "Health", "UI/Stats/Health");
    fame.ExpBonusLabel = BonusChip(*row, "Exp", "UI/Currency/Experience");
    kit::Term(list, "BonusHint", "FAME_BONUS_HINT", FontRole::Small, kit::colors::Muted);
}

// Builds one row, named after its id: id 3 becomes "Upgrade_3". The data belongs to a database
// that lives only as long as Build runs, so the click handler captures the component and never the
// data. The manager, the content values and the widgets all have to be set before OnEnable at the
// end.
void BuildUpgrade(Node& list, const TrainUpgradeData& data, FameManger& fame) {
    auto* entry = kit::Box(list, "Upgrade_" + std::to_string(data.id), Layout::Kind::Horizontal, "card");
    entry->layout.padding = 8;
    entry->layout.spacing = 10;
    entry->layout.align = Layout::Align::Center;
    auto* upgrade = entry->Add<FameImprove>();
    upgrade->id = data.id;
    upgrade->UnlockOnLevel = data.UnlockOnLevel;
    upgrade->cost = data.cost;
    upgrade->PowerValue = data.PowerValue;
    upgrade->Icon = data.Icon;
    upgrade->manager = &fame;

    upgrade->IconSlot = kit::Icon(*entry, "Icon", data.Icon, kUpgradeIconSize);
    upgrade->FamePowerBonus =
        kit::Term(*entry, "Bonus", "FAME_BONUS_LABEL", FontRole::Body, kit::colors::Text);
    upgrade->FamePowerBonus->node()->layout.grow = 1;

    // An overlay stacks its children, so the button and the bought mark share one spot. Both take
    // kActionHeight, which lets the mark cover the button exactly in height.
    auto* action = kit::Box(*entry, "Action", Layout::Kind::Overlay);
    action->layout.width = 128;
    // Made without caption or picture, because the lock and the cost are added as children of
    // their own and the component needs to reach each of them separately.
    upgrade->ActionButton = kit::TermButton(*action, "BuyButton", {}, {}, "primary");
    upgrade->ActionButton->node()->layout.height = kActionHeight;
    upgrade->Locked = kit::Icon(*upgrade->ActionButton->node(), "Locked", "UI/Skills/Lock", 18)->node();
    upgrade->CostLabel = kit::Term(*upgrade->ActionButton->node(), "Cost", "TRAIN_BONUS_COST",
                                   FontRole::Number, kit::colors::Text, TextAlign::Center);
    // Captures the pointer by value; it is a local variable here, and a reference to it would
    // dangle after the function returns.
    upgrade->ActionButton->AddListener([upgrade] { upgrade->buyUpgrade(); });
    // The mark lies over the faded button, outside it, so it is not faded with it.
    auto* bought = kit::Box(*action, "Bought", Layout::Kind::Horizontal, "chip");
    bought->layout.spacing = 4;
    bought->layout.align = Layout::Align::Center;
    bought->layout.justify = Layout::Align::Center;
    bought->layout.height = kActionHeight;
    kit::Icon(*bought, "Icon", "Fame/Bought", 18);
    kit::Term(*bought, "Text", "TRAIN_BOUGHT", FontRole::Small, kit::colors::Good, TextAlign::Center);
    upgrade->Buyed = bought;
    bought->Hide();
    // Its fields are set only now; the Add above enabled it empty.
    upgrade->OnEnable();
}

// Follows the same order as the upgrade rows: component, content values, widgets, then the first
// refresh. OnShow comes after the labels are assigned, and the trainer joins the manager's list
// only when it is complete.
void BuildTrainer(Node& list, const TrainerContent& content, FameManger& fame) {
    auto* card = kit::Box(list, "Trainer", Layout::Kind::Horizontal, "card");
    card->layout.padding = 10;
    card->layout.spacing = 10;
    card->layout.align = Layout::Align::Center;
    auto* trainer = card->Add<TrainerData>();
    trainer->ChanceOnSuccess = content.ChanceOnSuccess;
    trainer->StartTimeOfTraining = content.StartTimeOfTraining;
    trainer->StartCostOfTrainChance = content.StartCostOfTrainChance;
    trainer->ChanceParameter = content.ChanceParameter;
    trainer->StartCostOfTrainSpeed = content.StartCostOfTrainSpeed;
    kit::Icon(*card, "Icon", "Fame/Trainer", 44)->node()->layout.style = "portrait";
    auto* text = kit::Box(*card, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    text->layout.spacing = 2;
    kit::Term(*text, "Name", "TRAINER_NAME", FontRole::Title, kit::colors::Text);
    trainer->ChanceOnLearn =
        kit::Term(*text, "Chance", "TRAINER_CHANCE", FontRole::Small, kit::colors::Muted);
    auto* time = kit::Box(*text, "Time", Layout::Kind::Horizontal);
    time->layout.spacing = 4;
    time->layout.align = Layout::Align::Center;
    kit::Icon(*time, "Icon", "Fame/Clock", 16);
    trainer->TimeLabel = kit::Term(*time, "Caption", "TRAINER_SESSION", FontRole::Small, kit::colors::Muted);
    // Plain text, not a term: the caption beside it is translated, while this value starts empty
    // and is left to the trainer.
    trainer->Timer = kit::Text(*time, "Value", "", FontRole::Number, kit::colors::Text);
    trainer->OnShow();
    fame.trainers.push_back(trainer);
}

}  // namespace

// An empty result means no fault, which includes a canvas without a fame page: nothing is built
// then, and the hook is left alone. A content fault returns before the page is changed, so its
// placeholder stays.
std::string Build(Node& /*root*/, CanvasManager& canvas) {
    FameDatabase database;
    if (auto err = database.Load(engine::ContentDir::File("fame.json").string()); !err.empty()) return err;
    if (!canvas.Fame) return {};
    Node& page = *canvas.Fame->node();
    if (auto* soon = page.Child("ComingSoon")) soon->Destroy();

    // Adding the manager enables it while its widget fields are still unset; the OnShow call below
    // is what fills the page.
    auto* fame = page.Add<FameManger>();
    auto* list = kit::Box(page, "List", Layout::Kind::Scroll);
    list->layout.grow = 1;
    list->layout.spacing = 8;
    list->layout.padding = 2;
    BuildTraining(*list, *fame);
    BuildBonuses(*list, *fame);

    kit::Term(*list, "UpgradesTitle", "TRAIN_UPGRADES_TITLE", FontRole::Title, kit::colors::Gold);
    auto* upgrades = kit::Box(*list, "Upgrades", Layout::Kind::Vertical);
    upgrades->layout.spacing = 6;
    // Rows appear in the order the database holds them; nothing sorts them by level or cost.
    for (const TrainUpgradeData& data : database.TrainUpgrades) BuildUpgrade(*upgrades, data, *fame);
    BuildTrainer(*list, database.Trainer, *fame);

    fame->OnShow();
    // The hook holds a bare pointer to the manager, so it may run only while this page exists.
    GameHooks::Running().showFame = [fame] { fame->OnShow(); };
    return {};
}

}  // namespace FameScreen
