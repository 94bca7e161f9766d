/*
 * Builds a corner panel whose buttons call DebugHelper operations directly. Build creates the
 * helper, hands it the managers found in the running scene, and turns a table of names and member
 * functions into a grid of buttons. The grid starts hidden and one further button flips its
 * visibility. The listeners hold plain pointers to the helper and the list, which live in the same
 * panel as the buttons.
 */
#include "scene/debug_panel.h"

#include <functional>
#include <string>

#include "diagnostics/debug_helper.h"
#include "engine/button.h"
#include "engine/layout.h"
#include "engine/runtime.h"
#include "exploration/current_progress_manager.h"
#include "exploration/explore_manager.h"
#include "kit/widgets.h"
#include "progression/orb_manager.h"

using engine::FontRole;
using engine::Layout;
using engine::TextAlign;

namespace DebugPanel {
namespace {

// A developer's button: its caption is the operation's name, untranslated.
engine::Button* PlainButton(engine::Node& parent, const std::string& name, std::function<void()> action,
                            const std::string& caption = {}) {
    // The name is the node's path segment and, unless a caption is given, also the text: the
    // toggle is found as "Toggle" but reads "Debug".
    auto* n = parent.AddChild(name);
    n->layout.kind = Layout::Kind::Horizontal;
    n->layout.style = "secondary";
    n->layout.padding = 6;
    n->layout.justify = Layout::Align::Center;
    auto* b = n->Add<engine::Button>();
    kit::Text(*n, "Label", caption.empty() ? name : caption, FontRole::Small, kit::colors::Text,
              TextAlign::Center);
    b->AddListener(std::move(action));
    return b;
}

}  // namespace

DebugHelper* Build(engine::Node& root) {
    auto& rt = engine::Runtime::Current();
    auto* panel = kit::Box(root, "DebugPanel", Layout::Kind::Vertical);
    panel->layout.padding = 8;
    panel->layout.align = Layout::Align::End;
    // An empty node that takes up 150 of height, pushing the list and the toggle down.
    auto* spacer = panel->AddChild("UnderTopBar");
    spacer->layout.height = 150;
    auto* helper = panel->Add<DebugHelper>();
    // Looked up once, at build time. A manager added to the scene later is not picked up, so the
    // panel has to be built after them.
    helper->orb = rt.FindObjectOfType<OrbManager>();
    helper->explore = rt.FindObjectOfType<ExploreManager>();
    helper->progress = rt.FindObjectOfType<CurrentProgressManager>();

    auto* list = kit::Box(*panel, "List", Layout::Kind::Grid, "popup");
    // Eighteen operations in three columns give six rows.
    list->layout.columns = 3;
    list->layout.padding = 10;
    list->layout.spacing = 6;
    list->layout.width = 520;
    // A new operation needs just one more line here; its name becomes both the node name and the
    // caption.
    const struct {
        const char* name;
        void (DebugHelper::*op)();
    } ops[] = {
        {"AddCrystals", &DebugHelper::AddCrystals},
        {"AddOrb", &DebugHelper::AddOrb},
        {"TrainingLevelUp", &DebugHelper::TrainingLevelUp},
        {"AdRewardShow", &DebugHelper::AdRewardShow},
        {"AddSIlver", &DebugHelper::AddSIlver},
        {"AddExp", &DebugHelper::AddExp},
        {"AddLocationExp", &DebugHelper::AddLocationExp},
        {"AddGold", &DebugHelper::AddGold},
        {"DealDamage", &DebugHelper::DealDamage},
        {"StartFight", &DebugHelper::StartFight},
        {"ShowLeaderboard", &DebugHelper::ShowLeaderboard},
        {"LoginSocial", &DebugHelper::LoginSocial},
        {"GPGActivate", &DebugHelper::GPGActivate},
        {"AddMonsterKills", &DebugHelper::AddMonsterKills},
        {"AddExpToCurrentLoc", &DebugHelper::AddExpToCurrentLoc},
        {"AddCartPoints", &DebugHelper::AddCartPoints},
        {"AddBestPlayerPoints", &DebugHelper::AddBestPlayerPoints},
        {"AddMountToCollection", &DebugHelper::AddMountToCollection},
    };
    // The member pointer is copied into the listener, because the table is a local that is gone by
    // the time a button is pressed. Capturing op by reference would dangle.
    for (const auto& op : ops) PlainButton(*list, op.name, [helper, f = op.op] { (helper->*f)(); });
    // Hidden after it is filled, so the first press of the toggle finds it inactive and opens it.
    list->Hide();
    // The toggle sits in the panel's own corner, so the game stays playable with the list closed.
    PlainButton(
        *panel, "Toggle", [list] { list->SetActive(!list->activeSelf()); }, "Debug");
    return helper;
}

}  // namespace DebugPanel
