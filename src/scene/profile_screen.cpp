/*
 * Builds the form on which a new player picks a portrait, types a name and chooses a language. The
 * layout is made once, and a single CreateProfile component on the root node receives pointers to
 * the controls; the buttons hold no logic and call back into it. The portrait table sets how far
 * the arrows may go, stored as the last allowed index. The component's OnEnable is called at the
 * very end, because it needs those pointers to be set.
 */
#include "scene/profile_screen.h"

#include "engine/group.h"
#include "engine/layout.h"
#include "engine/text_input.h"
#include "kit/widgets.h"
#include "progression/portrait_database.h"
#include "scene/create_profile.h"

using engine::FontRole;
using engine::Layout;
using engine::TextAlign;

namespace ProfileScreen {

// The component keeps the address of `portraits`, so the database must live as long as the screen
// does.
engine::Node* Build(engine::Node& parent, const PortraitDatabase& portraits) {
    auto* screen = kit::Box(parent, "ProfileScreen", Layout::Kind::Vertical, "background");
    screen->layout.popup = true;
    screen->layout.align = Layout::Align::Center;
    screen->layout.justify = Layout::Align::Center;
    screen->layout.padding = 20;
    screen->layout.background = kit::colors::Background;
    kit::AddGroup(*screen, true);
    auto* profile = screen->Add<CreateProfile>();
    profile->ParentObject = screen;
    profile->portrait = &portraits;
    // The portraits a new hero may take: the free ones at the head of the list; the rest are bought.
    int free = 0;
    // Counts free portraits from the front and stops at the first one with a price. With costs 0,
    // 0, 0, 50, 0 it stops at 3; the last free one is not counted, so free portraits must stay
    // together at the head of the list.
    while (static_cast<std::size_t>(free) < portraits.Avatars.size() &&
           portraits.Avatars[static_cast<std::size_t>(free)].GoldCost == 0)
        ++free;
    // An index, not a count: 3 free portraits give 2. With none free the result would be -1, and
    // the clamp keeps it at 0, the portrait shown first.
    profile->maxPortrait = std::max(0, free - 1);

    auto* card = kit::Box(*screen, "Card", Layout::Kind::Vertical, "popup");
    card->layout.width = 440;
    card->layout.padding = 22;
    card->layout.spacing = 14;
    card->layout.align = Layout::Align::Center;
    kit::Term(*card, "Title", "PROFILE_TITLE", FontRole::Title, kit::colors::Gold, TextAlign::Center);
    kit::Term(*card, "Intro", "PROFILE_INTRO", FontRole::Body, kit::colors::Muted, TextAlign::Center);

    auto* row = kit::Box(*card, "Portrait", Layout::Kind::Horizontal);
    row->layout.spacing = 18;
    row->layout.align = Layout::Align::Center;
    row->layout.justify = Layout::Align::Center;
    profile->btnLeft = kit::TermButton(*row, "Left", {}, "UI/Progress/Prev", "secondary");
    profile->btnLeft->interactable = false;  // the first portrait is chosen
    profile->btnLeft->AddListener([profile] { profile->MoveLeft(); });
    auto* frame = kit::Box(*row, "Frame", Layout::Kind::Overlay, "portrait");
    frame->layout.padding = 6;
    profile->Portrait = kit::Icon(*frame, "Picture", portraits.PictureOf(0), 120);
    profile->btnRight = kit::TermButton(*row, "Right", {}, "UI/Progress/Next", "secondary");
    // With a single free portrait the last index is 0, so both arrows stay disabled.
    profile->btnRight->interactable = profile->maxPortrait > 0;
    profile->btnRight->AddListener([profile] { profile->MoveRight(); });

    auto* name = kit::Box(*card, "Name", Layout::Kind::Vertical);
    name->layout.spacing = 6;
    kit::Term(*name, "Label", "PROFILE_NAME", FontRole::Body, kit::colors::Text);
    auto* inputNode = name->AddChild("Input");
    inputNode->layout.height = 48;
    inputNode->layout.style = "input";
    auto* input = inputNode->Add<engine::TextInput>();
    input->placeholderTerm = "PROFILE_NAME_PLACEHOLDER";
    // The service takes display names of up to 25 characters.
    input->characterLimit = 25;
    profile->field = input;
    auto* tooShort = kit::Term(*card, "TooShort", "PROFILE_NAME_TOO_SHORT", FontRole::Small, kit::colors::Bad,
                               TextAlign::Center);
    // The component switches the whole message node; its text is fixed by the term.
    profile->loginInfo = tooShort->node();
    profile->loginInfo->Hide();

    kit::Term(*card, "LanguageLabel", "PROFILE_LANGUAGE", FontRole::Small, kit::colors::Muted,
              TextAlign::Center);
    auto* languages = kit::Box(*card, "Languages", Layout::Kind::Horizontal);
    languages->layout.spacing = 10;
    languages->layout.justify = Layout::Align::Center;
    // The code serves both as the node name and as the value given to SetLanguage. Another
    // language needs a pair here and a term for its caption.
    for (const auto& [code, term] : {std::pair{"en", "LANGUAGE_EN"}, std::pair{"pl", "LANGUAGE_PL"}}) {
        auto* b = kit::TermButton(*languages, code, term, {}, "tab");
        b->node()->layout.grow = 1;
        // The code is copied into the listener as a string of its own, since the listener outlives
        // this loop.
        b->AddListener([profile, language = std::string(code)] { profile->SetLanguage(language); });
        // Stored with its code so the component can tell which button belongs to which language.
        profile->languageButtons.emplace_back(code, b);
    }

    auto* start = kit::TermButton(*card, "Start", "PROFILE_START", "UI/Tabs/Hero", "primary");
    start->AddListener([profile] { profile->CreatePlayer(); });
    profile->GameVersionLabel = kit::Term(*card, "Version", "PROFILE_VERSION", FontRole::Small,
                                          kit::colors::Muted, TextAlign::Center);
    profile->OnEnable();  // the screen is built shown
    return screen;
}

}  // namespace ProfileScreen
