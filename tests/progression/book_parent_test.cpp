// Books panel: reading time with the orb, skips, restoring after a restart, claim and the last book.
#include "progression/book_parent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/books_fixture.h"
#include "ui/canvas_manager.h"
#include "ui/universal_popup.h"

namespace {

// Runs the books panel inside the loaded scene, from the Start button through the countdown, a
// gold or ad skip, and the claim that moves on to the next book. Tests press the panel's buttons
// or call BookParent directly, then compare the static Player state with what the panel shows.
// Book times are changed in the loaded data and have to be set before the reading starts. Play
// moves game time and wall time together, while moving the clock alone between Close and Start
// stands for time away.
const std::string kPanel = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/CurrentBook/";

struct BookParentTest : books_test::BooksScene {
    BookParent* books = nullptr;

    // Hides the fixture's Start, which is not virtual: the base SetUp still runs its own version,
    // so SetUp below looks the panel up again.
    void Start() {
        BooksScene::Start();
        books = Find<BookParent>();
        ASSERT_NE(books, nullptr);
    }
    void SetUp() override {
        BooksScene::SetUp();
        books = Find<BookParent>();
        ASSERT_NE(books, nullptr);
        ASSERT_GE(books->data.Books.size(), 10u);
        Player::PlayerSilver = 1000000;
        Player::PlayerGold = 1000;
        OpenBooks();
    }
    void OpenBooks() {
        // What the Books tab does once its content lock has opened.
        Find<CanvasManager>()->ChangeSubPanel(CanvasManager::SubPanels::Books);
        app->Advance(0.05);
    }
    // Repeated here because the fixture's Restart would call its own Start and leave books
    // pointing at the panel from before the close.
    void Restart() {
        Close();
        Start();
    }
    // The first book read in `seconds` once the orb bonus is applied.
    void FirstBookTakes(float seconds) { books->data.Books[0].TimeInSec = seconds; }
    std::string TimeText() { return Text(kPanel + "Book/Row/Text/Time/Value")->text(); }
};

}  // namespace

TEST_F(BookParentTest, AnOrbBonusOfTenPercentShortensAnHourTo3240SecondsAndTheSkipCosts108Gold) {
    FirstBookTakes(3600);
    // The bonus has to be in place before the click, because the shortened time is stored with the
    // reading at its start: 3600 less 10% is 3240.
    Player::OrbBookReadTimeBonus = 10;
    const int silver = Player::PlayerSilver;
    ASSERT_TRUE(Btn(kPanel + "Book/Buttons/Start")->Click());
    EXPECT_FLOAT_EQ(books->currentTime, 3240.f);
    EXPECT_FLOAT_EQ(Player::CurrentBookData->TimeInSec, 3240.f);
    EXPECT_TRUE(Player::CurrentBookData->isStart);
    EXPECT_EQ(Player::PlayerSilver, silver - books->data.Books[0].Cost);
    // One gold buys each full 30 seconds left: 3240 / 30 = 108.
    EXPECT_EQ(books->SetSkipGoldCost(), 108);
    EXPECT_EQ(books->CostLabel->Parameter("COST"), "108");
    EXPECT_EQ(books->AdLabel->term(), "BUTTON_FASTER_30_ADS");
    EXPECT_EQ(TimeText(), "54:00");
    EXPECT_FALSE(Shows(kPanel + "Book/Buttons/Start"));
    EXPECT_TRUE(Shows(kPanel + "Book/Buttons/SkipButtons"));

    ASSERT_TRUE(Btn(kPanel + "Book/Buttons/SkipButtons/SkipGold")->Click());
    EXPECT_EQ(Player::PlayerGold, 1000 - 108);
    EXPECT_TRUE(Player::CurrentBookData->isFinished);
    EXPECT_TRUE(Shows(kPanel + "Book/Buttons/Claim"));
}

TEST_F(BookParentTest, TheCountdownFinishesTheReadingAndTheClaimAddsTheBonusOnce) {
    FirstBookTakes(5);
    const int bonus = Player::ExpPermanentBonus;
    ASSERT_TRUE(Btn(kPanel + "Book/Buttons/Start")->Click());
    EXPECT_EQ(books->AdLabel->term(), "BUTTON_FASTER_ADS");
    Play(4);
    EXPECT_EQ(TimeText(), "00:01");
    EXPECT_FALSE(Player::CurrentBookData->isFinished);
    // One second is left, and two are played because the reading ends on the step after the count
    // reaches zero.
    Play(2);
    EXPECT_TRUE(Player::CurrentBookData->isFinished);
    EXPECT_FALSE(Player::CurrentBookData->isStart);
    ASSERT_TRUE(Btn(kPanel + "Book/Buttons/Claim")->Click());
    EXPECT_EQ(Player::ExpPermanentBonus, bonus + books->data.Books[0].ExpBonus);
    EXPECT_EQ(Player::CurrentBookID, 1);
    // The claim moves the book ID from 0 to 1 and clears the finished flag, so the next book
    // begins unread.
    EXPECT_FALSE(Player::CurrentBookData->isFinished);
    books->ClaimReward();  // a second press pays nothing
    EXPECT_EQ(Player::CurrentBookID, 1);
    EXPECT_TRUE(Shows(kPanel + "Book/Buttons/Start"));
    EXPECT_EQ(books->bookTitle->term(), books->data.Books[1].NameKey.value_or(""));
}

TEST_F(BookParentTest, AnAdTakesHalfAnHourOffOrFinishesTheReading) {
    const struct {
        float left;
        float after;
        int cost;
        // An ad takes off 1800 s. From 2000 s that leaves 200, and 200 / 30 gives 6 gold with the
        // fraction dropped. From 1800 s exactly 0 is left and the reading still counts as running,
        // while 1799 s is less than the ad takes off and finishes at once.
        bool finished;
    } cases[] = {{2000, 200, 6, false}, {1800, 0, 0, false}, {1799, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The flags are cleared by hand instead of through a claim, which would move on to the
        // second book while FirstBookTakes sets only the first.
        Player::CurrentBookData->isFinished = false;
        Player::CurrentBookData->isStart = false;
        FirstBookTakes(c.left);
        books->StartRead();
        ASSERT_TRUE(Player::CurrentBookData->isStart);
        Btn(kPanel + "Book/Buttons/SkipButtons/SkipAd")->Click();
        // No ad service offline: the request stands all the same, completed here by hand.
        CompleteAd();
        EXPECT_FLOAT_EQ(books->currentTime, c.after);
        EXPECT_EQ(Player::CurrentBookData->isFinished, c.finished);
        if (!c.finished) {
            EXPECT_EQ(books->CostLabel->Parameter("COST"), std::to_string(c.cost));
        }
        Play(1);
        // With no time left the countdown ends the reading on its next step.
        if (c.after == 0) {
            EXPECT_TRUE(Player::CurrentBookData->isFinished);
        }
        // Ends the reading that the 2000 s case leaves running, so the next case can start its
        // own.
        books->Skip();
    }
}

TEST_F(BookParentTest, AGoldSkipUnder30SecondsIsFreeAndShortGoldChangesNothing) {
    FirstBookTakes(29);
    Player::PlayerGold = 0;
    books->StartRead();
    // 29 / 30 rounds down to 0, so the skip works with no gold at all.
    EXPECT_EQ(books->SetSkipGoldCost(), 0);
    books->Skip();
    EXPECT_TRUE(Player::CurrentBookData->isFinished);

    books->ClaimReward();
    // The claim has moved on to the second book, so its time is the one to set: 600 / 30 = 20
    // gold.
    books->data.Books[1].TimeInSec = 600;
    books->StartRead();
    // 20 gold needed, none held: the button says why and changes nothing.
    ASSERT_TRUE(Btn(kPanel + "Book/Buttons/SkipButtons/SkipGold")->Click());
    app->Advance(0.05);
    EXPECT_TRUE(Player::CurrentBookData->isStart);
    EXPECT_FALSE(Player::CurrentBookData->isFinished);
    EXPECT_EQ(Player::PlayerGold, 0);
    std::vector<std::string> said;
    // Destroyed popups can still be in the child list and are passed over. Comparing the whole
    // list also fails if the message appears twice.
    for (const auto& w : Node("Popups")->children())
        if (auto* p = w->destroyed() ? nullptr : w->FindInChildren<UniversalPopup>())
            said.push_back(p->textLabel->text());
    EXPECT_EQ(said, std::vector<std::string>{"Not enough gold."});
}

TEST_F(BookParentTest, StartNeedsMoreSilverThanThePriceAndIgnoresARunningReading) {
    FirstBookTakes(600);
    // Silver equal to the price is not enough: the button stays disabled until the player holds
    // more.
    Player::PlayerSilver = books->data.Books[0].Cost;
    app->Advance(0.1);
    EXPECT_FALSE(Btn(kPanel + "Book/Buttons/Start")->interactable);
    Player::PlayerSilver = books->data.Books[0].Cost - 1;
    books->StartRead();
    EXPECT_FALSE(Player::CurrentBookData->isStart);
    EXPECT_EQ(Player::PlayerSilver, books->data.Books[0].Cost - 1);

    Player::PlayerSilver = 100000;
    books->StartRead();
    books->StartRead();  // a second start neither pays again nor restarts the time
    EXPECT_EQ(Player::PlayerSilver, 100000 - books->data.Books[0].Cost);
}

TEST_F(BookParentTest, AReadingResumesAfterARestartWithTheWallTimeSubtracted) {
    books->data.Books[0].TimeInSec = 3600;
    Player::OrbBookReadTimeBonus = 10;
    books->StartRead();
    Play(60);
    Close();
    // Only the wall clock moves here, since the game is closed; with the 60 s played that makes
    // 600.
    clock->AdvanceSeconds(540);  // ten minutes since the start in all
    Start();
    EXPECT_TRUE(Player::CurrentBookData->isStart);
    // The loading sequence already ran a few seconds of the countdown.
    EXPECT_LE(books->currentTime, 3240 - 600);
    // 3240 - 600 = 2640 s at most, and the 7 s margin covers the countdown that runs during
    // loading. A longer loading sequence would need a wider margin.
    EXPECT_GE(books->currentTime, 3240 - 600 - 7);
    EXPECT_TRUE(Shows(kPanel + "Book/Buttons/SkipButtons"));
    EXPECT_FALSE(Shows(kPanel + "Book/Buttons/Start"));
    EXPECT_EQ(books->AdLabel->term(), "BUTTON_FASTER_30_ADS");
    const float left = books->currentTime;
    Play(3);
    EXPECT_NEAR(books->currentTime, left - 3, 0.01);

    Close();
    // Fewer than 2640 s were left, so 3000 s away passes the end and the reading is finished
    // during loading.
    clock->AdvanceSeconds(3000);  // past the end while closed
    Start();
    EXPECT_TRUE(Player::CurrentBookData->isFinished);
    EXPECT_FALSE(Player::CurrentBookData->isStart);
    EXPECT_TRUE(Shows(kPanel + "Book/Buttons/Claim"));
    EXPECT_FALSE(Shows(kPanel + "Book/Buttons/SkipButtons"));
}

TEST_F(BookParentTest, AClockSetBackDoesNotLengthenTheReading) {
    FirstBookTakes(600);
    books->StartRead();
    Close();
    // The clock now reads two hours before the start. Taking that negative elapsed time as it
    // stands would give 600 + 7200 = 7800 s left, so it must count as no time passed.
    clock->AdvanceSeconds(-7200);
    Start();
    EXPECT_LE(books->currentTime, 600.f);
    EXPECT_GE(books->currentTime, 600.f - 7);
}

TEST_F(BookParentTest, TheLastBookIsNeverOffered) {
    const int last = static_cast<int>(books->data.Books.size()) - 1;
    Player::CurrentBookID = last - 1;
    books->data.Books[static_cast<std::size_t>(last - 1)].TimeInSec = 2;
    // The book ID was changed directly, so the panel is told to show itself again before the
    // reading starts.
    books->OnShow();
    books->StartRead();
    Play(4);
    ASSERT_TRUE(Player::CurrentBookData->isFinished);
    books->ClaimReward();
    // The final entry in the list only marks the end: reaching it shows the AllRead node in place
    // of a Start button.
    EXPECT_EQ(Player::CurrentBookID, last);
    EXPECT_FALSE(Shows(kPanel + "Book/Buttons/Start"));
    EXPECT_TRUE(Shows(kPanel + "AllRead"));
    const int silver = Player::PlayerSilver;
    books->StartRead();
    EXPECT_FALSE(Player::CurrentBookData->isStart);
    EXPECT_EQ(Player::PlayerSilver, silver);

    Restart();
    EXPECT_FALSE(Shows(kPanel + "Book/Buttons/Start"));
    EXPECT_TRUE(Shows(kPanel + "AllRead"));
}

TEST_F(BookParentTest, AnAdEndingAfterTheClaimGivesNoFreeBook) {
    FirstBookTakes(100);
    books->StartRead();
    books->SkipWithAd();
    books->Skip();
    books->ClaimReward();
    // The ad was asked for while the first book was being read but completes when the second is
    // current. It must not finish a book that was never started.
    CompleteAd();
    EXPECT_FALSE(Player::CurrentBookData->isFinished);
    EXPECT_EQ(Player::CurrentBookID, 1);
}

TEST_F(BookParentTest, PressingTheBooksTabRefreshesThePanel) {
    const std::string tabs = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/";
    // Indexing the map adds an empty entry when Murgia has none, so the record is created before
    // it is written to.
    auto& murgia = (*Player::locationData)["Murgia"];
    if (!murgia) murgia = std::make_shared<LocationSaveData>();
    murgia->maxUnlockedLocation = 2;  // the Books tab opens here
    Restart();
    // Leaves the Books tab first, so that pressing it again is a real change of panel.
    ASSERT_TRUE(Btn(tabs + "MainSkills")->Click());
    // Changed while the panel is away: a bonus gained and an orb that shortens reading by half.
    Player::ExpPermanentBonus = 7;
    Player::OrbBookReadTimeBonus = 50;
    FirstBookTakes(600);
    ASSERT_TRUE(Btn(tabs + "Books")->Click());
    app->Advance(0.05);
    EXPECT_EQ(books->currentBonusLabel->Parameter("BONUS"), "7");
    // The label already shows the shortened time before any reading starts: 600 s less 50% is 300
    // s.
    EXPECT_EQ(TimeText(), "05:00");
}
