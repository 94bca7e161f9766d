// Labels with terms and parameters, buttons gated by groups, inputs, pictures.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/group.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/picture_map.h"
#include "engine/runtime.h"
#include "engine/text_input.h"

// Uses labels, buttons, groups, a text input and the picture map through direct calls, with no
// frame run in between. The widgets sit on nodes of a runtime local to the test, because groups
// and hidden parents act on the widgets below them. Translations come from one shared localization
// object, so the label test sets its own tables and language first.
TEST(Label, TranslatesTermsWithParametersAndShowsUnknownTermsAsThemselves) {
    auto& loc = engine::Localization::Instance();
    loc.SetTable("en", {{"EXP_LABEL", "{EXP} exp"}});
    loc.SetTable("pl", {{"EXP_LABEL", "{EXP} dośw."}});
    loc.SetCurrentLanguage("en");
    engine::Runtime rt;
    auto* l = rt.root().AddChild("l")->Add<engine::Label>();
    l->SetTerm("EXP_LABEL");
    l->SetParameter("EXP", "1.5k");
    EXPECT_EQ(l->text(), "1.5k exp");
    loc.SetCurrentLanguage("pl");
    // The label follows the language change without its term or parameter being set again.
    EXPECT_EQ(l->text(), "1.5k dośw.");
    l->SetTerm("NO_SUCH_TERM");
    EXPECT_EQ(l->text(), "NO_SUCH_TERM");
    l->SetLocalize(false);
    l->SetText("10 / 10");
    EXPECT_EQ(l->text(), "10 / 10");
    // The localization object outlives this test, so the language is put back for whatever runs
    // next.
    loc.SetCurrentLanguage("en");
}

TEST(Button, ClickRunsListenersOnlyWhenItCanBePressed) {
    engine::Runtime rt;
    auto* panel = rt.root().AddChild("panel");
    auto* group = panel->Add<engine::Group>();
    auto* b = panel->AddChild("b")->Add<engine::Button>();
    int clicks = 0;
    const auto id = b->AddListener([&] { ++clicks; });
    EXPECT_TRUE(b->Click());
    b->interactable = false;
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    // The button's own flag is on again here; the group on its parent is what blocks the press.
    group->interactable = false;
    EXPECT_FALSE(b->Click());
    group->interactable = true;
    panel->Hide();
    EXPECT_FALSE(b->Click());
    panel->Show();
    b->RemoveListener(id);
    // Click reports whether the press was possible, not whether anyone listened, so it is true
    // while the count stays at 1.
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST(Group, AlphaMultipliesDownTheTree) {
    engine::Runtime rt;
    auto* a = rt.root().AddChild("a");
    a->Add<engine::Group>()->alpha = 0.5f;
    auto* b = a->AddChild("b");
    b->Add<engine::Group>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*b), 0.25f);
}

TEST(TextInput, LimitCountsLettersNotBytes) {
    engine::Runtime rt;
    auto* in = rt.root().AddChild("in")->Add<engine::TextInput>();
    in->characterLimit = 4;
    std::string seen;
    in->AddChangeListener([&](const std::string& s) { seen = s; });
    // "Łódź" is 4 letters but 7 bytes in UTF-8; a byte limit would cut it short, while the letter
    // limit drops just the "!".
    in->Type("Łódź!");
    EXPECT_EQ(in->text(), "Łódź");
    EXPECT_EQ(seen, "Łódź");
    // Takes off the whole last letter, both bytes of "ź".
    in->Backspace();
    EXPECT_EQ(in->text(), "Łód");
}

TEST(PictureMap, ExactEntriesWinOverTheLongestFolderPrefix) {
    engine::PictureMap map;
    map.Set("InventoryItems/", {.emoji = "📦"});
    map.Set("InventoryItems/1.Common/Sword/", {.emoji = "🗡️"});
    map.Set("InventoryItems/1.Common/Sword/Sword_Rusty", {.emoji = "🔪"});
    EXPECT_EQ(map.Resolve("InventoryItems/1.Common/Sword/Sword_Rusty")->emoji, "🔪");
    EXPECT_EQ(map.Resolve("InventoryItems/1.Common/Sword/Sword_Long")->emoji, "🗡️");
    // No entry covers this folder more closely, so the general prefix answers; a path outside all
    // prefixes gives null.
    EXPECT_EQ(map.Resolve("InventoryItems/2.Rare/Ring/Ring_1")->emoji, "📦");
    EXPECT_EQ(map.Resolve("Enemies/Wolf"), nullptr);
}
