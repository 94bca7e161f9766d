// The books page (the current book and the per-skill books), and the hooks of the orb and the elixir.
#include "scene/books_screen.h"

#include "engine/content_dir.h"
#include "engine/runtime.h"
#include "kit/widgets.h"
#include "progression/book.h"
#include "progression/book_parent.h"
#include "progression/book_view.h"
#include "progression/boost_elixir_manager.h"
#include "progression/explorer_skill.h"
#include "progression/explorer_skill_manager.h"
#include "progression/orb_manager.h"
#include "progression/scroll_of_wisdom.h"
#include "scene/elixir_screens.h"
#include "scene/orb_screen.h"
#include "state/currency_converter.h"
#include "ui/button_manager.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"
#include "ui/pop_up_manager.h"
#include "ui/universal_popup.h"

namespace BooksScreen {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// Builds the books page and the orb page and connects them, together with the elixir and the
// scroll of wisdom, to the game's hooks. Build works through these in turn: the books page gets
// the boost buttons, the current book and one entry per skill book, the orb page is left to
// OrbScreen, and the elixir and scroll to ElixirScreens. The widgets are stored in components such
// as BookParent and BookView, which the buttons call back. The skill books need an
// ExplorerSkillManager already in the tree, since each is tied to one of its skills.
const engine::Color kLockShade = engine::Color::Hex(0x0B0A10, 0.78f);

// Removes the page's placeholder card.
void DropComingSoon(Node& page) {
    if (auto* card = page.Child("ComingSoon")) {
        // Hidden first, so the card is off the page whether or not Destroy removes the node at
        // once.
        card->Hide();
        card->Destroy();
    }
}

// The two buttons get no listener here; the ButtonManager added to each one carries the sub-panel
// it stands for.
void BuildBoostButtons(Node& list) {
    auto* row = kit::Box(list, "Boosts", Layout::Kind::Horizontal);
    row->layout.spacing = 8;
    auto* elixir = kit::TermButton(*row, "Elixir", "BOOSTS_ELIXIR", "UI/Elixir", "secondary");
    elixir->node()->layout.grow = 1;
    elixir->node()->Add<ButtonManager>(CanvasManager::SubPanels::Elixir);
    auto* scroll = kit::TermButton(*row, "ScrollOfWisdom", "BOOSTS_SCROLL", "UI/Scroll", "secondary");
    scroll->node()->layout.grow = 1;
    scroll->node()->Add<ButtonManager>(CanvasManager::SubPanels::ScrollOfWisdome);
}

// Builds the card even when the file has a fault, so the caller always gets a component to hook
// up. The fault goes out through the parameter, and the loaded data stays in the returned
// component, from which Build reads the skill books.
BookParent* BuildCurrentBook(Node& list, std::string& fault) {
    auto* box = kit::Box(list, "CurrentBook", Layout::Kind::Vertical, "card");
    box->layout.padding = 10;
    box->layout.spacing = 8;
    auto* books = box->Add<BookParent>();
    fault = books->data.Load(engine::ContentDir::File("books.json").string());

    books->currentBonusLabel =
        kit::Term(*box, "CurrentBonus", "BOOK_CURRENT_BONUS", FontRole::Small, kit::colors::Experience);
    books->AllReadText =
        kit::Term(*box, "AllRead", "BOOKS_ALL_READ", FontRole::Body, kit::colors::Gold, TextAlign::Center)
            ->node();
    // AllReadText holds the label's node and not the label, so it can be shown and hidden
    // directly. It stays out of sight while the book card below is visible.
    books->AllReadText->Hide();

    auto* card = kit::Box(*box, "Book", Layout::Kind::Vertical);
    card->layout.spacing = 8;
    // Picture, texts and buttons share this inner box, apart from the bonus line and the all-read
    // text, so the book can be switched as one block.
    books->BookCard = card;
    auto* row = kit::Box(*card, "Row", Layout::Kind::Horizontal);
    row->layout.spacing = 10;
    row->layout.align = Layout::Align::Center;
    // Picture and title start empty because they depend on which book is current.
    books->BookImage = kit::Icon(*row, "Icon", {}, 56);
    books->BookImage->node()->layout.style = "portrait";
    auto* text = kit::Box(*row, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    text->layout.spacing = 4;
    books->bookTitle = kit::Term(*text, "Title", {}, FontRole::Title, kit::colors::Gold);
    books->bonusValue = kit::Term(*text, "Bonus", "BOOK_BONUS", FontRole::Small, kit::colors::Good);
    auto* time = kit::Box(*text, "Time", Layout::Kind::Horizontal);
    time->layout.spacing = 6;
    time->layout.align = Layout::Align::Center;
    kit::Icon(*time, "Icon", "UI/Missions/Clock", 16);
    books->Time = kit::Term(*time, "Value", "BOOK_TIME", FontRole::Number, kit::colors::Text);
    // The fixed width keeps the bar beside it from changing length when the time text gets shorter
    // or longer.
    books->Time->node()->layout.width = 64;
    books->ProgressBar = kit::Bar(*time, "Progress", kit::colors::Experience, 10);
    // The bar's fill is what comes back, so growth is set on its parent, the box that takes part
    // in the row's layout.
    books->ProgressBar->node()->parent()->layout.grow = 1;

    auto* buttons = kit::Box(*card, "Buttons", Layout::Kind::Horizontal);
    buttons->layout.spacing = 8;
    books->StartButton = kit::TermButton(*buttons, "Start", "BOOK_START", "UI/Currency/Silver", "primary");
    books->StartButton->node()->layout.grow = 1;
    // The price is written into the start button's own caption, so Cost is the label inside that
    // button and no separate widget. The same holds for CostLabel and AdLabel on the two skip
    // buttons.
    books->Cost = books->StartButton->node()->Child("Label")->Get<engine::Label>();
    // Both skips sit in a box of their own, so one call hides them together. The start button,
    // this box and the claim button all grow, so whichever is visible fills the row.
    auto* skips = kit::Box(*buttons, "SkipButtons", Layout::Kind::Horizontal);
    skips->layout.spacing = 8;
    skips->layout.grow = 1;
    books->SkipButtons = skips;
    auto* gold = kit::TermButton(*skips, "SkipGold", "BOOK_SKIP_GOLD", "UI/Currency/Gold", "secondary");
    gold->node()->layout.grow = 1;
    books->CostLabel = gold->node()->Child("Label")->Get<engine::Label>();
    auto* ad = kit::TermButton(*skips, "SkipAd", "BUTTON_FASTER_ADS", "UI/Ad", "secondary");
    ad->node()->layout.grow = 1;
    books->AdLabel = ad->node()->Child("Label")->Get<engine::Label>();
    books->ClaimButton = kit::TermButton(*buttons, "Claim", "BOOK_CLAIM", "UI/Missions/Reward", "primary");
    books->ClaimButton->node()->layout.grow = 1;

    books->StartButton->AddListener([books] { books->StartRead(); });
    gold->AddListener([books] { books->Skip(); });
    ad->AddListener([books] { books->SkipWithAd(); });
    books->ClaimButton->AddListener([books] { books->ClaimReward(); });
    // With the skips and the claim button hidden, the card opens in its not-started state, where
    // Start is the one choice.
    skips->Hide();
    books->ClaimButton->node()->Hide();
    return books;
}

// Makes one entry from two components on the same node: Book gets the skill, times and costs,
// BookView gets the widgets, and book->bookView links them. The entry is an overlay, so the row
// and the lock share the same area.
void BuildSkillBook(Node& list, const SkillBookData& data, ExplorerSkill* skill) {
    auto* entry = kit::Box(list, "Book_" + data.SkillID, Layout::Kind::Overlay, "card");
    entry->layout.corner = 10;
    auto* book = entry->Add<Book>();
    auto* view = entry->Add<BookView>();
    book->ConnectSkill = skill;
    book->bookView = view;
    book->TimeToLevelUp = data.TimeToLevelUp;
    book->LevelUpTimeMultiplier = data.LevelUpTimeMultiplier;
    book->SilverCostsOnLevel = data.SilverCostsOnLevel;

    auto* row = kit::Box(*entry, "Row", Layout::Kind::Horizontal);
    row->layout.padding = 8;
    row->layout.spacing = 8;
    row->layout.align = Layout::Align::Center;
    view->SkillIcon = kit::Icon(*row, "Icon", data.Icon, 40);
    auto* text = kit::Box(*row, "Text", Layout::Kind::Vertical);
    text->layout.grow = 1;
    text->layout.spacing = 2;
    view->NameLabel = kit::Term(*text, "Name", data.NameKey, FontRole::Body, kit::colors::Text);
    auto* under = kit::Box(*text, "Under", Layout::Kind::Horizontal);
    under->layout.spacing = 8;
    view->LevelLabel = kit::Term(*under, "Level", "SKILL_BOOK_LEVEL", FontRole::Small, kit::colors::Gold);
    // The skill's own name serves as the term here, while the line above shows the book's name.
    view->DescriptionLabel =
        kit::Term(*under, "Skill", skill ? skill->SkillName : "", FontRole::Small, kit::colors::Muted);
    auto* price = kit::Box(*row, "Price", Layout::Kind::Horizontal, "chip");
    price->layout.spacing = 4;
    price->layout.align = Layout::Align::Center;
    kit::Icon(*price, "Icon", "UI/Currency/Silver", 16);
    // Plain text and not a term, because the price is a bare number with nothing to translate.
    view->CostLabel = kit::Text(*price, "Value", "", FontRole::Number, kit::colors::Silver);
    view->LevelUpButton = kit::TermButton(*row, "Read", "SKILL_BOOK_READ", {}, "primary");
    view->LevelUpButton->node()->layout.width = 92;
    // The read button's caption doubles as the progress display, so changing the button's label
    // also changes where progress appears.
    view->ReadingProgressLabel = view->LevelUpButton->node()->Child("Label")->Get<engine::Label>();
    view->FinishNowButton = kit::TermButton(*row, "FinishNow", {}, "UI/Ad", "secondary");
    view->FinishNowButton->node()->layout.width = 44;
    // Hidden at first, which leaves its 44 units of the row to the text box, the part that grows.
    view->FinishNowButton->node()->Hide();
    view->LevelUpButton->AddListener([book] { book->LevelUp(); });
    view->FinishNowButton->AddListener([book] { book->FinishNow(); });

    // Added after the row so that it covers it. It is left visible, so an entry looks locked until
    // its view hides the shade.
    auto* lock = kit::Box(*entry, "Lock", Layout::Kind::Horizontal);
    // At an opacity of 0.78 the row still shows through faintly; the corner matches the card's, so
    // the shade does not stick out.
    lock->layout.background = kLockShade;
    lock->layout.corner = 10;
    lock->layout.align = Layout::Align::Center;
    lock->layout.justify = Layout::Align::Center;
    lock->layout.spacing = 8;
    kit::Icon(*lock, "Icon", "UI/Skills/Lock", 20);
    kit::Term(*lock, "Text", "SKILL_BOOK_LOCKED", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    view->Lock = lock;
}

}  // namespace

// The parts do not depend on each other: a canvas without a Books or Orb page skips that page, and
// the elixir and scroll are set up either way. Content faults are gathered and returned at the end
// and do not stop the build.
std::string Build(Node& root, CanvasManager& canvas) {
    std::string faults;
    // Skips empty faults and puts the separator between entries only: "a", then an empty one, then
    // "b" gives "a; b".
    auto note = [&faults](const std::string& f) {
        if (!f.empty()) faults += (faults.empty() ? "" : "; ") + f;
    };
    // Reuses an existing Systems node, so components added by other builders stay under the same
    // parent.
    Node* systems = root.Child("Systems");
    if (!systems) systems = root.AddChild("Systems");

    // Books page of the skills drawer.
    if (canvas.Books) {
        Node& page = *canvas.Books->node();
        DropComingSoon(page);
        auto* list = kit::Box(page, "List", Layout::Kind::Scroll);
        list->layout.grow = 1;
        list->layout.spacing = 8;
        list->layout.padding = 2;
        BuildBoostButtons(*list);
        std::string fault;
        BookParent* books = BuildCurrentBook(*list, fault);
        note(fault);
        // The hook outlives this call, so it captures the component pointer by value and none of
        // the locals.
        GameHooks::Running().showBooks = [books] { books->OnShow(); };
        kit::Term(*list, "SkillBooksTitle", "SKILL_BOOKS_TITLE", FontRole::Title, kit::colors::Gold);
        auto* skillManager = root.FindInChildren<ExplorerSkillManager>();
        for (const auto& data : books->data.SkillBooks) {
            ExplorerSkill* skill = nullptr;
            // Without a manager the skill stays null and each book is reported below. The search
            // does not stop at a hit, so with duplicate IDs the last skill wins.
            if (skillManager)
                for (auto* s : skillManager->SkillsAvaiable)
                    if (s->SkillID == data.SkillID) skill = s;
            // A book without its skill is noted and left out, while the ones after it are still
            // built.
            if (!skill) {
                note("books.json: SkillBooks: no skill \"" + data.SkillID + "\" on the skills panels");
                continue;
            }
            BuildSkillBook(*list, data, skill);
        }
    }

    // Orb page of the hero screen.
    if (canvas.Orb) {
        Node& page = *canvas.Orb->node();
        DropComingSoon(page);
        std::string fault;
        OrbManager* orb = OrbScreen::Build(page, fault);
        note(fault);
        // Both orb hooks share one manager: one is for the page being shown, the other brings it
        // up to date without showing it.
        GameHooks::Running().showOrb = [orb] { orb->OnShow(); };
        GameHooks::Running().refreshOrb = [orb] { orb->Refresh(); };
    }

    // The elixir: main-screen countdown, start-up resume, the popup page and its ad.
    Node* expRow = root.Find("MainCanvas/TopBar/Exp");
    // The boost goes on the systems node and not on a page, so it does not depend on the Books
    // page being there.
    BoostElixirManager* boost = ElixirScreens::BuildBoost(*systems, expRow);
    GameHooks::Running().addElixirExpAfter = [boost] { boost->AddExpAfter(); };
    // Looks the manager up on each call instead of keeping a pointer, and does nothing when there
    // is none or when no popup comes back.
    GameHooks::Running().showElixir = [] {
        auto* popups = engine::Runtime::Current().FindObjectOfType<PopUpManager>();
        if (!popups) return;
        if (auto* popup = popups->ShowElixir()) ElixirScreens::FillElixirPanel(*popup);
    };

    // The scroll of wisdom: a new window each time, and the income line of the popup's scroll page.
    canvas.ScrollOfWisdomePanel = [](Node& parent) {
        // The window goes under Popups when the given parent has such a child, and otherwise
        // straight onto the parent.
        Node* popups = parent.Child("Popups");
        return ElixirScreens::BuildScroll(popups ? *popups : parent);
    };
    GameHooks::Running().scrollSetIncome = [](UniversalPopup& popup) {
        // Popups that have no income line are left as they are.
        if (!popup.IncomePara) return;
        popup.IncomePara->SetTerm("SCROLL_INCOME_INFO");
        popup.IncomePara->SetParameter("ICOME",
                                       CurrencyConverter::CurrencyToString(ScrollOfWisdom::IncomePerTap()));
    };
    return faults;
}

}  // namespace BooksScreen
