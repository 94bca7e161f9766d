/*
 * Builds a column of step boxes from a local table and gives the controller one entry for each:
 * the button the step points at and the box that explains it. The buttons are looked up by path
 * during the build, so the screens that own them have to exist first. Every box starts hidden, and
 * nothing runs until the `startTutorial` hook calls the controller. The skip buttons call that
 * same controller.
 */
#include "scene/tutorial_screen.h"

#include <string>

#include "engine/content_faults.h"
#include "engine/layout.h"
#include "engine/runtime.h"
#include "kit/widgets.h"
#include "ui/content_locker.h"
#include "ui/game_hooks.h"
#include "ui/tutorial_controller.h"

using engine::FontRole;
using engine::Layout;
using engine::TextAlign;

namespace TutorialScreen {

TutorialController* Build(engine::Node& root) {
    // Not a popup: the overlay must leave the step's button free to press.
    auto* layer = kit::Box(root, "Tutorial", Layout::Kind::Vertical);
    layer->layout.padding = 12;
    layer->layout.align = Layout::Align::Center;
    // An empty node, first in the vertical layer, that pushes the step boxes down by 150.
    auto* spacer = layer->AddChild("UnderTopBar");
    spacer->layout.height = 150;
    auto* tutorial = layer->Add<TutorialController>();
    if (auto* locker = engine::Runtime::Current().FindObjectOfType<ContentLocker>())
        tutorial->contentLocker = locker;

    // The loop in the order a new player meets it.
    const struct {
        const char* text;
        const char* picture;
        const char* indicator;
    } steps[] = {
        {"TUTORIAL_STEP_0", "UI/Tabs/Explore",
         "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton"},
        {"TUTORIAL_STEP_1", "UI/Tabs/Skills",
         "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/"
         "LevelUpButton"},
        {"TUTORIAL_STEP_2", "UI/Stats/HeroLevel", "MainCanvas/NavBar/Hero"},
        {"TUTORIAL_STEP_3", "UI/Tabs/Inventory", "MainCanvas/NavBar/Inventory"},
    };
    int index = 0;
    for (const auto& s : steps) {
        // The number in the name follows the table, so "Step2" is the third row and also
        // `Steps[2]`.
        auto* box = kit::Box(*layer, "Step" + std::to_string(index++), Layout::Kind::Vertical, "popup");
        box->layout.width = 480;
        box->layout.padding = 16;
        box->layout.spacing = 10;
        auto* head = kit::Box(*box, "Head", Layout::Kind::Horizontal);
        head->layout.spacing = 10;
        head->layout.align = Layout::Align::Center;
        kit::Icon(*head, "Icon", s.picture, 36);
        auto* title = kit::Term(*head, "Title", "TUTORIAL_TITLE", FontRole::Title, kit::colors::Gold);
        title->node()->layout.grow = 1;
        auto* manager = box->Add<TutorialBoxManager>();
        manager->Label = kit::Term(*box, "Text", s.text, FontRole::Body, kit::colors::Text);
        auto* skip = kit::TermButton(*box, "Skip", "TUTORIAL_SKIP", {}, "secondary");
        skip->AddListener([tutorial] { tutorial->SkipTutorial(); });
        box->Hide();
        engine::Node* target = root.Find(s.indicator);
        if (!target || !target->Get<engine::Button>())
            engine::ContentFaults::Report(std::string("tutorial: no button at ") + s.indicator);
        // A step whose button is missing is reported but still added, with a null button, so that
        // positions stay in line with the names. Without "MainCanvas/NavBar/Hero", for example,
        // `Steps[2]` holds the "Step2" box and no button.
        tutorial->Steps.push_back({target ? target->Get<engine::Button>() : nullptr, box});
    }
    GameHooks::Running().startTutorial = [tutorial] { tutorial->StartTutorial(); };
    return tutorial;
}

}  // namespace TutorialScreen
