// Scene dump: what a player would see of each active node, as JSON.
#include "scene/scene_dump.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/runtime.h"
#include "engine/slider.h"
#include "engine/text_input.h"
#include "engine/toggle.h"

namespace {

// Searches by full path and returns a pointer into the dump, which must outlive it. Null means
// that the node was not dumped, which is how the hidden nodes are checked.
const nlohmann::json* nodeAt(const nlohmann::json& dump, const std::string& path) {
    for (const auto& n : dump["nodes"])
        if (n["path"] == path) return &n;
    return nullptr;
}

// Gives the first widget of that kind, or null when the node has none.
const nlohmann::json* widgetOf(const nlohmann::json& node, const std::string& kind) {
    for (const auto& w : node["widgets"])
        if (w["kind"] == kind) return &w;
    return nullptr;
}

}  // namespace

TEST(SceneDump, ShowsTranslatedTextsFillsPicturesAndInputFlagsOfActiveNodes) {
    // The localization is shared by the whole process, so the language set here would reach later
    // tests if it were not set back.
    auto& loc = engine::Localization::Instance();
    loc.SetTable("pl", {{"EXP_LABEL", "Doświadczenie: {EXP}"}, {"NAME_HINT", "Imię"}});
    loc.SetCurrentLanguage("pl");
    engine::Runtime rt;
    auto* bar = rt.root().AddChild("MainCanvas")->AddChild("TopBar");
    auto* exp = bar->AddChild("Exp")->Add<engine::Label>();
    exp->SetTerm("EXP_LABEL");
    exp->SetParameter("EXP", "1.5k");
    auto* hp = bar->AddChild("HealthBar")->Add<engine::Image>("UI/Bars/Health");
    hp->SetFill(0.25f);
    auto* shop = rt.root().Find("MainCanvas")->AddChild("Shop");
    // The shop is invisible and takes no input, yet it stays active, so its nodes must still be
    // dumped.
    shop->Add<engine::Group>()->alpha = 0.f;
    shop->Get<engine::Group>()->interactable = false;
    auto* buy = shop->AddChild("Buy")->Add<engine::Button>();
    // The button's own flag stays on. That separates "interactable", the flag alone, from
    // "clickable", which also counts the groups above.
    buy->interactable = true;
    auto* name = rt.root().AddChild("Name")->Add<engine::TextInput>();
    name->placeholderTerm = "NAME_HINT";
    rt.root().AddChild("Sound")->Add<engine::Toggle>()->SetIsOn(true, false);
    auto* vol = rt.root().AddChild("Volume")->Add<engine::Slider>();
    vol->maxValue = 10;
    // The dump gives a slider's fill as a share and not as its value: 5 of 10 becomes 0.5.
    vol->SetValue(5, false);
    auto* hidden = rt.root().AddChild("Hidden");
    // Inner is not hidden itself; its absence from the dump shows that a hidden parent takes its
    // whole branch along.
    hidden->AddChild("Inner")->Add<engine::Label>("secret");
    hidden->Hide();

    const auto dump = scene::SceneDump::ToJson(rt.root());
    // The texts were already translated while the dump was made, so this does not alter them. It
    // stands before the first ASSERT, which could leave the test early and skip it.
    loc.SetCurrentLanguage("en");

    const auto* e = nodeAt(dump, "MainCanvas/TopBar/Exp");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*widgetOf(*e, "Label"))["text"], "Doświadczenie: 1.5k");
    EXPECT_EQ((*widgetOf(*e, "Label"))["term"], "EXP_LABEL");
    const auto* h = nodeAt(dump, "MainCanvas/TopBar/HealthBar");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ((*widgetOf(*h, "Image"))["picture"], "UI/Bars/Health");
    EXPECT_FLOAT_EQ((*widgetOf(*h, "Image"))["fill"].get<float>(), 0.25f);
    const auto* b = nodeAt(dump, "MainCanvas/Shop/Buy");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)["alpha"], 0.0);
    EXPECT_EQ((*b)["input"], false);
    EXPECT_EQ((*widgetOf(*b, "Button"))["interactable"], true);
    EXPECT_EQ((*widgetOf(*b, "Button"))["clickable"], false) << "the group above takes no input";
    EXPECT_EQ((*widgetOf(*nodeAt(dump, "Name"), "TextInput"))["placeholder"], "Imię");
    EXPECT_EQ((*widgetOf(*nodeAt(dump, "Sound"), "Toggle"))["isOn"], true);
    EXPECT_FLOAT_EQ((*widgetOf(*nodeAt(dump, "Volume"), "Slider"))["fill"].get<float>(), 0.5f);
    EXPECT_EQ(nodeAt(dump, "Hidden"), nullptr);
    EXPECT_EQ(nodeAt(dump, "Hidden/Inner"), nullptr);
    EXPECT_EQ(dump["nodes"][0]["path"], "") << "the root comes first";
}

TEST(SceneDump, WriteFileReportsAFileThatCannotBeWritten) {
    engine::Runtime rt;
    rt.root().AddChild("A");
    // Failure comes back as a text that names the file. The folder in the path must not exist for
    // this to hold.
    const std::string err = scene::SceneDump::WriteFile(rt.root(), "/nonexistent-dir/dump.json");
    EXPECT_EQ(err, "cannot write the scene dump to /nonexistent-dir/dump.json");
}
