// Per-skill books: the lock, a silver reading with its countdown, the end of the price table, the ad.
#include "progression/book.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content_dir.h"
#include "progression/book_database.h"
#include "progression/book_view.h"
#include "progression/books_fixture.h"
#include "progression/explorer_skill.h"
#include "support/temp_dir.h"

namespace {

struct BookTest : books_test::BooksScene {
    Book* book = nullptr;
    void SetUp() override {
        BooksScene::SetUp();
        Player::PlayerSilver = 1000000;
        Grab();
    }
    void Grab() {
        auto* n = Node("MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/Books/List/Book_Ranger");
        ASSERT_NE(n, nullptr);
        book = n->Get<Book>();
        ASSERT_NE(book, nullptr);
        ASSERT_NE(book->ConnectSkill, nullptr);
    }
    // The skill has been levelled once: its price is no longer the base price.
    void LevelSkill() {
        book->ConnectSkill->Record()->currentCost += 1;
        app->Advance(0.05);
    }
};

}  // namespace

TEST_F(BookTest, TheBookStaysLockedUntilItsSkillHasALevel) {
    EXPECT_TRUE(book->isLocked());
    EXPECT_TRUE(book->bookView->Lock->activeSelf());
    const int silver = Player::PlayerSilver;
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
    EXPECT_EQ(Player::PlayerSilver, silver - static_cast<int>(book->SilverCostsOnLevel[0]));
    EXPECT_TRUE(book->isReading());
    EXPECT_FALSE(book->bookView->LevelUpButton->interactable);
    EXPECT_TRUE(book->bookView->FinishNowButton->node()->activeSelf());
    EXPECT_EQ(book->bookView->ReadingProgressLabel->text(), "00:03");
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
    book->ConnectSkill->BookLevel = static_cast<int>(book->SilverCostsOnLevel.size());
    book->OnEnable();
    EXPECT_TRUE(book->isFullyRead());
    EXPECT_FALSE(book->bookView->LevelUpButton->interactable);
    EXPECT_EQ(book->bookView->ReadingProgressLabel->text(), "Fully read");
    const int silver = Player::PlayerSilver;
    book->LevelUp();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(Player::PlayerSilver, silver);
}

TEST_F(BookTest, ItsAdFinishesThisReadingAndLeavesTheBooksPanelAlone) {
    LevelSkill();
    book->TimeToLevelUp = 600;
    book->LevelUp();
    book->FinishNow();
    Ads()->adType = AdManager::AdType::ReadBook;
    CompleteAd();
    EXPECT_FALSE(book->isReading());
    EXPECT_EQ(book->ConnectSkill->BookLevel, 1);
    EXPECT_FALSE(Player::CurrentBookData->isFinished);
}

TEST_F(BookTest, TheBookLevelSurvivesARestart) {
    LevelSkill();
    book->TimeToLevelUp = 1;
    book->LevelUp();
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
    for (const char* key : {"Skill_1_Base", "Skill_2_Base", "Ranger", "Swordsmanship", "Fancing", "Blocking",
                            "Guardian", "Heal", "Medicine", "Vitality", "Trade"})
        EXPECT_NE(shipped.FindSkillBook(key), nullptr) << key;

    testing_support::TempDir dir;
    const std::string book =
        "{\"NameKey\": \"B\", \"Icon\": \"I\", \"ExpBonus\": 1, \"TimeInSec\": 60, \"Cost\": 5}";
    const std::string table =
        "{\"SkillID\": \"Ranger\", \"NameKey\": \"N\", \"Icon\": \"I\", \"TimeToLevelUp\": 60, "
        "\"LevelUpTimeMultiplier\": 6, \"SilverCostsOnLevel\": [10, 20]}";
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
        std::ofstream(file) << c.json;
        BookDatabase db = shipped;
        const std::string fault = db.Load(file);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        EXPECT_EQ(db.Books.size(), shipped.Books.size());
    }
}
