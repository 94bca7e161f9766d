// Per-skill books: the lock, a silver reading with its countdown, the end of the price table, the ad.
#include "progression/book.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content_dir.h"
#include "progression/book_database.h"
#include "progression/book_view.h"
#include "progression/books_fixture.h"
#include "progression/explorer_skill.h"
#include "state/save_file.h"
#include "support/temp_dir.h"

namespace {

// Drives the Ranger book in the loaded scene through its whole cycle: levelling the skill unlocks
// it, LevelUp takes silver and starts a countdown, and the end of the countdown raises the level
// held by the connected skill and its record. A running reading is also kept as an entry in
// Player::Quests, which is how it outlives a restart. The book pointer belongs to one run of the
// scene, so Grab has to follow every Start or Restart before the book is used again. A separate
// test loads the shipped book database and then broken variants of it.
struct BookTest : books_test::BooksScene {
    Book* book = nullptr;
    void SetUp() override {
        BooksScene::SetUp();
        Player::PlayerSilver = 1000000;
        Grab();
    }
    // A failed ASSERT in this helper returns from the helper only; the calling test carries on.
    void Grab() {
        auto* n = Node("MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/Book_Ranger");
        ASSERT_NE(n, nullptr);
        book = n->Get<Book>();
        ASSERT_NE(book, nullptr);
        ASSERT_NE(book->ConnectSkill, nullptr);
    }
    // The Books tab opens at the third level of Murgia; a start with it reached applies that.
    void UnlockBooks() {
        auto& rec = (*Player::locationData)["Murgia"];
        if (!rec) rec = std::make_shared<LocationSaveData>();
        rec->maxUnlockedLocation = 2;
        Restart();
        Grab();
        // Set again after the restart, so that the price of a reading cannot get in the way.
        Player::PlayerSilver = 1000000;
    }
    // The player presses the Books tab of the skills drawer, then the book's read button.
    void OpenBooks() {
        ASSERT_TRUE(Btn("MainCanvas/Screen/WorldCanvas/SkillDrawer/Tabs/Books")->Click());
        app->Advance(0.05);
    }
    bool PressRead() { return Btn(kRanger + "/Row/Read")->Click(); }
    std::string ReadLabel() { return Text(kRanger + "/Row/Read/Label")->text(); }
    // Readings share the quest list with ordinary quests and are told apart only by the title
    // prefix. A missing list, null entries and entries without a title are passed over.
    static std::vector<Quest> SavedReadings() {
        std::vector<Quest> out;
        if (Player::Quests)
            for (const auto& q : *Player::Quests)
                if (q && q->Title && q->Title->starts_with("SkillBook|")) out.push_back(*q);
        return out;
    }
    const std::string kRanger = "MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/Book_Ranger";

    // The skill has been levelled once: its price is no longer the base price.
    void LevelSkill() {
        // Any price other than the base one counts as a levelled skill, so adding 1 is enough to
        // unlock the book.
        book->ConnectSkill->Record()->currentCost += 1;
        app->Advance(0.05);
    }
};

}  // namespace

TEST_F(BookTest, TheBookStaysLockedUntilItsSkillHasALevel) {
    EXPECT_TRUE(book->isLocked());
    EXPECT_TRUE(book->bookView->Lock->activeSelf());
    const int silver = Player::PlayerSilver;
    // Called directly, since the method itself has to refuse a locked book and not rely on the
    // button.
    book->LevelUp();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(Player::PlayerSilver, silver);
    LevelSkill();
    EXPECT_FALSE(book->bookView->Lock->activeSelf());
}

TEST_F(BookTest, AReadingCostsItsLevelsPriceAndRaisesTheBookLevelWhenItsTimeRunsOut) {
    LevelSkill();
    book->TimeToLevelUp = 3;
    book->LevelUpTimeMultiplier = 6;
    const int silver = Player::PlayerSilver;
    book->LevelUp();
    // The price is looked up by the book's current level, so the first reading costs entry 0.
    EXPECT_EQ(Player::PlayerSilver, silver - static_cast<int>(book->SilverCostsOnLevel[0]));
    EXPECT_TRUE(book->isReading());
    EXPECT_FALSE(book->bookView->LevelUpButton->interactable);
    EXPECT_TRUE(book->bookView->FinishNowButton->node()->activeSelf());
    EXPECT_EQ(book->bookView->ReadingProgressLabel->text(), "00:03");
    // After three seconds the count stands at 0 and the level has not changed. The fourth takes it
    // to -1, which completes the reading, and the next length becomes -1 + 6 * 10 * 1 = 59.
    Play(3);
    EXPECT_EQ(book->ConnectSkill->BookLevel, 0);
    Play(1);
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    EXPECT_EQ(book->CurrentLevel, 1);
    EXPECT_EQ(book->ConnectSkill->Record()->booklevel, 1);
    // The countdown's last value (-1) and six times ten seconds a level.
    EXPECT_FLOAT_EQ(book->TimeToLevelUp, 59.f);
    EXPECT_TRUE(book->bookView->LevelUpButton->interactable);
    EXPECT_EQ(book->bookView->ReadingProgressLabel->text(), "Read");
    EXPECT_EQ(book->bookView->LevelLabel->Parameter("LEVEL"), "1");
    EXPECT_FALSE(book->bookView->FinishNowButton->node()->activeSelf());
}

TEST_F(BookTest, ShortSilverStartsNothing) {
    LevelSkill();
    Player::PlayerSilver = static_cast<int>(book->SilverCostsOnLevel[0]) - 1;
    book->LevelUp();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(Player::PlayerSilver, static_cast<int>(book->SilverCostsOnLevel[0]) - 1);
}

TEST_F(BookTest, AtTheEndOfItsPriceTableTheBookIsFullyReadAndItsButtonDisabled) {
    LevelSkill();
    // A level equal to the table's size is one past its last index, so no price is left for
    // another reading.
    book->ConnectSkill->BookLevel = static_cast<int>(book->SilverCostsOnLevel.size());
    // The level was set directly on the skill, so the book is enabled again by hand to take it up.
    book->OnEnable();
    EXPECT_TRUE(book->isFullyRead());
    EXPECT_FALSE(book->bookView->LevelUpButton->interactable);
    EXPECT_EQ(book->bookView->ReadingProgressLabel->text(), "Fully read");
    const int silver = Player::PlayerSilver;
    // LevelUp has to stop before the price lookup, which would otherwise read past the end of the
    // table.
    book->LevelUp();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(Player::PlayerSilver, silver);
}

TEST_F(BookTest, ItsAdFinishesThisReadingAndLeavesTheBooksPanelAlone) {
    LevelSkill();
    book->TimeToLevelUp = 600;
    book->LevelUp();
    book->FinishNow();
    CompleteAd();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    // The books panel gets its ads through the same manager, so a completed ad must reach only the
    // book that asked for it.
    EXPECT_FALSE(Player::CurrentBookData->isFinished);
}

TEST_F(BookTest, TheBookLevelSurvivesARestart) {
    LevelSkill();
    book->TimeToLevelUp = 1;
    book->LevelUp();
    // A 1 s reading completes when its count reaches -1, after two seconds; the third is spare.
    Play(3);
    ASSERT_EQ(book->ConnectSkill->BookLevel, 1);
    Close();
    Start();
    Grab();
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    EXPECT_EQ(book->bookView->LevelLabel->Parameter("LEVEL"), "1");
}

TEST(BookDatabase, TheShippedBooksAndTablesLoadAndBrokenFilesNameTheirPlace) {
    ASSERT_EQ(engine::ContentDir::Locate({}), "");
    BookDatabase shipped;
    ASSERT_EQ(shipped.Load(engine::ContentDir::File("books.json").string()), "");
    EXPECT_GE(shipped.Books.size(), 11u);  // ten to read and the last, never offered
    // Each of these keys needs its own price table in the shipped content; a null result means
    // that skill has no book.
    for (const char* key : {"Skill_1_Base", "Skill_2_Base", "Ranger", "Swordsmanship", "Fancing", "Blocking",
                            "Guardian", "Heal", "Medicine", "Vitality", "Trade"})
        EXPECT_NE(shipped.FindSkillBook(key), nullptr) << key;

    testing_support::TempDir dir;
    // This book and the table below are both valid, so each case fails only for the one thing it
    // changes.
    const std::string book =
        "{\"NameKey\": \"B\", \"Icon\": \"I\", \"ExpBonus\": 1, \"TimeInSec\": 60, \"Cost\": 5}";
    const std::string table =
        "{\"SkillID\": \"Ranger\", \"NameKey\": \"N\", \"Icon\": \"I\", \"TimeToLevelUp\": 60, "
        "\"LevelUpTimeMultiplier\": 6, \"SilverCostsOnLevel\": [10, 20]}";
    // The faults in turn: a single book, a second book with zero time, the same skill listed
    // twice, an empty price list, and text that is not JSON. Where an entry is at fault, the
    // message gives its index counted from 0, so the second one is [1].
    const struct {
        std::string json;
        const char* fault;
    } cases[] = {
        {"{\"Books\": [" + book + "], \"SkillBooks\": [" + table + "]}", "at least two"},
        {"{\"Books\": [" + book +
             ", {\"NameKey\": \"B\", \"Icon\": \"I\", \"ExpBonus\": 1, \"TimeInSec\": 0, \"Cost\": 5}], "
             "\"SkillBooks\": [" +
             table + "]}",
         "Books[1]: \"TimeInSec\""},
        {"{\"Books\": [" + book + ", " + book + "], \"SkillBooks\": [" + table + ", " + table + "]}",
         "SkillBooks[1]: \"SkillID\" Ranger"},
        {"{\"Books\": [" + book + ", " + book +
             "], \"SkillBooks\": [{\"SkillID\": \"Ranger\", \"NameKey\": \"N\", \"Icon\": \"I\", "
             "\"TimeToLevelUp\": 60, \"LevelUpTimeMultiplier\": 6, \"SilverCostsOnLevel\": []}]}",
         "SilverCostsOnLevel"},
        {"not json", "not valid JSON"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.str() + "/books.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file) << c.json;
        // Starts from a filled database to show that a failed load keeps the old contents: the
        // broken files hold two books at most, the shipped one at least eleven.
        BookDatabase db = shipped;
        const std::string fault = db.Load(file);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        EXPECT_EQ(db.Books.size(), shipped.Books.size());
    }
}

TEST_F(BookTest, AReadingRunsOnAcrossARestartWithTheWallTimeSubtracted) {
    UnlockBooks();
    LevelSkill();
    OpenBooks();
    const float length = book->TimeToLevelUp;  // the content's first reading
    // 20 s played and 40 s away use up 60 s, so a shorter first reading would end before the
    // checks on resuming it.
    ASSERT_GT(length, 60.f);
    const int silver = Player::PlayerSilver;
    ASSERT_TRUE(PressRead());
    ASSERT_TRUE(book->isReading());
    Play(20);
    Close();
    // The save file keeps the reading in the members it always had.
    {
        SaveFile file(dir.path());
        auto loaded = file.Load();
        ASSERT_NE(loaded.save, nullptr);
        ASSERT_NE(loaded.save->Quests, nullptr);
        ASSERT_EQ(loaded.save->Quests->size(), 1u);
        const Quest& q = *loaded.save->Quests->front();
        EXPECT_TRUE(q.Title.value_or("").starts_with("SkillBook|Ranger|")) << q.Title.value_or("");
        // The id holds the book level at which the reading began.
        EXPECT_EQ(q.id, 0);
        // The counter holds the full length, not what is left after the 20 s played. The time left
        // is worked out at the next start.
        EXPECT_EQ(q.counter, static_cast<int>(length));
    }
    clock->AdvanceSeconds(40);  // away for 40 s
    Start();
    Grab();
    // 20 s played and 40 s away are gone; the loading seconds ran on the countdown as well.
    EXPECT_TRUE(book->isReading());
    EXPECT_EQ(Player::PlayerSilver, silver - static_cast<int>(book->SilverCostsOnLevel[0])) << "paid once";
    // Loading is expected to take about 6 s of the countdown, give or take one. A 600 s reading
    // would resume with 533 to 535 s left.
    EXPECT_NEAR(book->CurrentTimeToLevelUp, length - 60.f - 6.f, 1.f);
    EXPECT_FALSE(book->bookView->LevelUpButton->interactable);
    EXPECT_TRUE(book->bookView->FinishNowButton->node()->activeSelf());
    // The extra 1.5 s carry the count below zero, where the reading completes.
    Play(book->CurrentTimeToLevelUp + 1.5);
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    // The entry has to go once the level is paid out, or the next start would find the same
    // reading again.
    EXPECT_TRUE(SavedReadings().empty());
    // The first reading's own length leaves no trace in the next one. The value 59 depends on a
    // multiplier of 6 in the shipped Ranger table.
    EXPECT_FLOAT_EQ(book->TimeToLevelUp, 59.f);

    // The next reading's time is not the first one's again after a restart.
    Restart();
    Grab();
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    EXPECT_FLOAT_EQ(book->TimeToLevelUp, 59.f);
    EXPECT_FALSE(book->isReading());
}

TEST_F(BookTest, AReadingWhoseTimeRanOutWhileAwayIsCompleteAtStart) {
    UnlockBooks();
    LevelSkill();
    OpenBooks();
    ASSERT_TRUE(PressRead());
    Close();
    // Has to exceed the length of the first shipped reading, as nothing is played after the start
    // to finish it.
    clock->AdvanceSeconds(3600);
    Start();
    Grab();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    EXPECT_EQ(book->ConnectSkill->Record()->booklevel, 1);
    EXPECT_TRUE(book->bookView->LevelUpButton->interactable);
    EXPECT_EQ(ReadLabel(), "Read");
    EXPECT_TRUE(SavedReadings().empty());
}

TEST_F(BookTest, ASavedReadingThatNoLongerFitsItsBookIsDropped) {
    const struct {
        const char* title;
        int level;
    } cases[] = {
        {"SkillBook|Ranger|not a date", 0},
        {"SkillBook|Ranger|2027-03-10T09:59:00+01:00", 3},  // the book was read on since
    };
    for (const auto& c : cases) {
        auto q = std::make_shared<Quest>();
        q->Title = c.title;
        q->id = c.level;
        q->counter = 120;
        Player::Quests->push_back(q);
        // An ordinary quest stands beside the reading to show that the clean-up removes only
        // entries with the book prefix.
        auto other = std::make_shared<Quest>();
        other->Title = "SOME_QUEST";
        Player::Quests->push_back(other);
        Restart();
        Grab();
        EXPECT_FALSE(book->isReading()) << c.title;
        EXPECT_EQ(book->ConnectSkill->BookLevel, 0) << c.title;
        EXPECT_TRUE(SavedReadings().empty()) << c.title;
        ASSERT_EQ(Player::Quests->size(), 1u) << "other entries stay";
        // Empties the list so that the count of one holds for the next case too.
        Player::Quests->clear();
    }
}
