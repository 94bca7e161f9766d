// Tests of the save file: loading and recovery, atomic writes with a backup, the writer thread.
#include "state/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "state/save_json.h"
#include "state/save_snapshot.h"
#include "support/read_text.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ReadText;

// Drives the save file through real files in a temporary folder. Saving goes through a temporary
// file and moves the previous save to a backup; loading tries the main file, then the backup, and
// sets unreadable ones aside under a new name. SaveNow writes at once, while SaveAsync hands the
// state to a writer, so the tests call Flush before they look at the disk or the last error. Many
// checks load through a second SaveFile, so that the result comes from the disk and not from the
// first object's memory.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The record has its start values except for the gold, so the gold tells which save a file holds.
std::string SaveText(int gold) {
    PlayerSave save;
    save.PlayerGold = gold;
    return SaveJson::Write(save);
}

// Gives each test its own folder, named after the process and the test, so that test programs
// running side by side do not touch each other's files.
class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("wayfarer-save-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed earlier run with the same process number may have left files behind; a stray
        // save or backup would change what Load finds.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Finds the files that Load set aside by the marker in their names. Directory order is
    // unspecified, so callers use the count and not the positions.
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> kept;
        for (const auto& e : fs::directory_iterator(folder_)) {
            if (e.path().filename().string().find(".unreadable-") != std::string::npos)
                kept.push_back(e.path());
        }
        return kept;
    }
    fs::path folder_;
};

TEST_F(SaveFileTest, NoFileMeansNewGame) {
    SaveFile file(folder_);
    const SaveLoadReport report = file.Load();
    EXPECT_EQ(report.outcome, SaveLoadOutcome::NewGame);
    EXPECT_EQ(report.save, nullptr);
    // Looking for a save must not create anything.
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(SaveFileTest, SavedStateLoadsBack) {
    SaveFile file(folder_);
    ASSERT_TRUE(file.SaveNow(SaveText(77)));
    // The temporary file must not remain after a successful save.
    EXPECT_FALSE(fs::exists(folder_ / "PlayerSave.json.tmp"));
    const std::string onDisk = ReadText(file.Path());
    // Matches either character, so neither a line break nor an opening brace of plain JSON may
    // appear.
    EXPECT_EQ(onDisk.find_first_of("\n{"), std::string::npos);  // Base64 only
    const SaveLoadReport report = SaveFile(folder_).Load();
    ASSERT_EQ(report.outcome, SaveLoadOutcome::Loaded) << report.message;
    ASSERT_NE(report.save, nullptr);
    EXPECT_EQ(report.save->PlayerGold, 77);
}

TEST_F(SaveFileTest, EachSaveKeepsThePreviousFileAsBackup) {
    SaveFile file(folder_);
    ASSERT_TRUE(file.SaveNow(SaveText(1)));
    // The first save has no earlier file to keep.
    EXPECT_FALSE(fs::exists(file.BackupPath()));
    const std::string first = ReadText(file.Path());
    ASSERT_TRUE(file.SaveNow(SaveText(2)));
    // The backup is the previous file byte for byte, not a newly enciphered copy of its state.
    EXPECT_EQ(ReadText(file.BackupPath()), first);
    EXPECT_NE(ReadText(file.Path()), first);
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideAndNeverOverwritten) {
    const std::string goodOtherPassphrase = SaveCipher("some-other-phrase1").Encrypt(SaveText(5)).text;
    const std::string good = SaveCipher(SaveCipher::kDefaultPassphrase).Encrypt(SaveText(5)).text;
    // This is valid JSON that deciphers well; the refusal has to come from the type of the member.
    const std::string notJson =
        SaveCipher(SaveCipher::kDefaultPassphrase).Encrypt(R"({"PlayerGold": "lots"})").text;
    struct Case {
        std::string name;
        std::string content;
    };
    // The random bytes are given with their length of 15 because they contain a zero byte, where a
    // plain C string would end. The last row is well-formed JSON too, but its number does not fit
    // a double.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"random bytes", std::string("\x01\x9f\x33\xee garbage \x00\x7f", 15)},
        {"other passphrase", goodOtherPassphrase},
        {"wrong member type", notJson},
        {"number beyond the double range",
         SaveCipher(SaveCipher::kDefaultPassphrase).Encrypt("{\"PlayerGold\": 1e400}").text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder, otherwise the files kept from earlier cases would
        // spoil the count below.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SaveFile file(folder_, SaveCipher::kDefaultPassphrase);
        WriteText(file.Path(), c.content);

        const SaveLoadReport report = file.Load();
        EXPECT_EQ(report.outcome, SaveLoadOutcome::UnreadableStartedNew);
        EXPECT_EQ(report.save, nullptr);
        EXPECT_NE(report.message.find("could not be read"), std::string::npos) << report.message;
        ASSERT_FALSE(report.keptAsidePath.empty());
        // The message must name the new path, so that the player can find the file.
        EXPECT_NE(report.message.find(report.keptAsidePath), std::string::npos);
        EXPECT_EQ(ReadText(report.keptAsidePath), c.content);
        // The unreadable file is moved, not copied, which leaves the name free for the new game.
        EXPECT_FALSE(fs::exists(file.Path()));

        // The new game's first save does not touch the kept file.
        ASSERT_TRUE(file.SaveNow(SaveText(0)));
        EXPECT_EQ(ReadText(report.keptAsidePath), c.content);
        EXPECT_EQ(KeptAside().size(), 1u);
    }
}

// Opening a FIFO for reading can block until a writer comes, and reading /dev/zero never ends.
// Load must therefore recognise such names without reading them to the end, or this test would
// hang instead of fail.
TEST_F(SaveFileTest, NamesThatAreNoPlainFileAreKeptAsideWithoutWaiting) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // path at which the save would lie.
        void (*make)(const fs::path& at);
        fs::file_type kept;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to an endless device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
         fs::file_type::symlink},
        {"link that leads nowhere", [](const fs::path& at) { fs::create_symlink(at.string() + ".gone", at); },
         fs::file_type::symlink},
        {"folder", [](const fs::path& at) { fs::create_directory(at); }, fs::file_type::directory},
        {"file above the size bound",
         [](const fs::path& at) {
             // Creates an empty file and closes it at once, since resize_file needs an existing
             // one.
             std::ofstream{at};
             fs::resize_file(at, SaveFile::kMaxFileBytes + 1);  // sparse: takes no room
         },
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SaveFile file(folder_);
        c.make(file.Path());

        const SaveLoadReport report = file.Load();
        EXPECT_EQ(report.outcome, SaveLoadOutcome::UnreadableStartedNew) << report.message;
        ASSERT_FALSE(report.keptAsidePath.empty()) << report.message;
        // Looks at the name itself without following links: a link must be moved as a link, not
        // replaced by what it leads to.
        EXPECT_EQ(fs::symlink_status(report.keptAsidePath).type(), c.kept);
        // A plain exists on the path follows links and would call a dangling link absent, so the
        // link's own status is asked.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file.Path())));

        // The freed name must take a normal save, and writing it must leave the kept object as it
        // was.
        ASSERT_TRUE(file.SaveNow(SaveText(3)));
        EXPECT_EQ(fs::symlink_status(report.keptAsidePath).type(), c.kept);
        EXPECT_EQ(SaveFile(folder_).Load().save->PlayerGold, 3);
    }
}

TEST_F(SaveFileTest, LargeSaveLoadsWithEveryRecord) {
    // Far more kill records than a game makes; reading must stay linear in the file's length.
    PlayerSave save;
    // Each record goes into both the dictionary and the list, so the text holds 200,000 records in
    // two different forms.
    for (int i = 0; i < 100000; ++i) {
        auto kill = std::make_shared<EnemyKilledList>();
        kill->id = i;
        kill->DeathCounter = i + 1;
        (*save.EnemyKilledData)["ENEMY_" + std::to_string(i)] = kill;
        save.EnemyKilledLists->push_back(kill);
    }
    const std::string text = SaveJson::Write(save);
    SaveFile file(folder_);
    ASSERT_TRUE(file.SaveNow(text));
    const SaveLoadReport report = file.Load();
    ASSERT_EQ(report.outcome, SaveLoadOutcome::Loaded) << report.message;
    ASSERT_EQ(report.save->EnemyKilledData->size(), 100000u);
    EXPECT_EQ(report.save->EnemyKilledData->at("ENEMY_99999")->DeathCounter, 100000);
    EXPECT_EQ(report.save->EnemyKilledLists->size(), 100000u);
    // Writing the loaded state again must give the same text, which also checks the order and the
    // members not looked at above.
    EXPECT_EQ(SaveJson::Write(*report.save), text) << "the order of the records is kept";
}

TEST_F(SaveFileTest, BackupIsUsedWhenTheFileIsBad) {
    {
        // The inner scope ends this writer before another object opens the folder. It leaves 20 in
        // the main file and 10 in the backup.
        SaveFile file(folder_);
        ASSERT_TRUE(file.SaveNow(SaveText(10)));
        ASSERT_TRUE(file.SaveNow(SaveText(20)));
    }
    SaveFile file(folder_);
    WriteText(file.Path(), "damaged");
    SaveLoadReport report = file.Load();
    ASSERT_EQ(report.outcome, SaveLoadOutcome::RecoveredFromBackup) << report.message;
    // Recovery goes back one save: the state with 20 is lost with the damaged file, and 10 comes
    // from the backup.
    EXPECT_EQ(report.save->PlayerGold, 10);
    EXPECT_EQ(ReadText(report.keptAsidePath), "damaged");

    // A missing main file with a backup present also recovers.
    ASSERT_TRUE(file.SaveNow(SaveText(30)));
    // Two saves are needed again so that the backup holds a known state, 30, while the main file
    // holds 40.
    ASSERT_TRUE(file.SaveNow(SaveText(40)));
    fs::remove(file.Path());
    report = file.Load();
    ASSERT_EQ(report.outcome, SaveLoadOutcome::RecoveredFromBackup) << report.message;
    EXPECT_EQ(report.save->PlayerGold, 30);
    // The main file was missing, not damaged, so there was nothing to set aside.
    EXPECT_TRUE(report.keptAsidePath.empty());
}

TEST_F(SaveFileTest, BadFileAndBadBackupStartNewAndKeepBoth) {
    SaveFile file(folder_);
    WriteText(file.Path(), "bad main");
    WriteText(file.BackupPath(), "bad backup");
    const SaveLoadReport report = file.Load();
    EXPECT_EQ(report.outcome, SaveLoadOutcome::UnreadableStartedNew);
    // Both files are set aside in the same load, so their new names must differ or one would
    // replace the other.
    EXPECT_EQ(KeptAside().size(), 2u);
    EXPECT_FALSE(fs::exists(file.BackupPath()));
}

TEST_F(SaveFileTest, AsyncWriterKeepsTheNewestState) {
    SaveFile file(folder_);
    // States may be handed over faster than they are written. Skipping some in between is allowed,
    // as the test asks just for the last one, 200.
    for (int gold = 1; gold <= 200; ++gold) file.SaveAsync(SaveText(gold));
    file.Flush();
    EXPECT_FALSE(file.LastError().has_value());
    const SaveLoadReport report = SaveFile(folder_).Load();
    ASSERT_EQ(report.outcome, SaveLoadOutcome::Loaded);
    EXPECT_EQ(report.save->PlayerGold, 200);

    // A synchronous save after async ones wins as well.
    file.SaveAsync(SaveText(300));
    // The queued 300 is older than 301 and must not land on top of it, however the writer is
    // timed.
    ASSERT_TRUE(file.SaveNow(SaveText(301)));
    // Gives a late write of 300 the chance to happen before the file is read.
    file.Flush();
    EXPECT_EQ(SaveFile(folder_).Load().save->PlayerGold, 301);
}

TEST_F(SaveFileTest, HeldSnapshotsWriteOnlyTheNewestAndOnlyOnceReleased) {
    SaveFile file(folder_);
    PlayerSave save;
    // Held before the first hand-over; otherwise the writer could already have written 5.
    file.HoldWrites(true);
    for (int gold : {5, 6, 7}) {
        save.PlayerGold = gold;
        // The snapshot fixes the state at this moment, so later changes to the record do not reach
        // the writer.
        file.SaveAsync(SaveSnapshot::Of(save));
    }
    save.PlayerGold = 8;  // after the last hand-over: not in the file
    ::usleep(20000);      // time enough for a writer that ignored the hold
    EXPECT_FALSE(fs::exists(file.Path()));
    file.HoldWrites(false);
    file.Flush();
    EXPECT_FALSE(file.LastError().has_value());
    // Sets the record back to the last state handed over, to build the expected text from it.
    save.PlayerGold = 7;
    EXPECT_EQ(file.LastText(), SaveJson::Write(save));
    EXPECT_EQ(SaveFile(folder_).Load().save->PlayerGold, 7);
}

TEST_F(SaveFileTest, ASnapshotFilledAgainFromTheSpareWritesOnlyTheNewState) {
    SaveFile file(folder_);
    EXPECT_EQ(file.Spare().capacity().tokens, 0u) << "nothing written yet";
    PlayerSave big;
    // Forty items with long names make the first snapshot much larger than the second, so
    // leftovers would be plain to see.
    for (int i = 0; i < 40; ++i) {
        auto item = std::make_shared<InventoryItem>();
        item->name = "LONG_ITEM_NAME_" + std::string(40, static_cast<char>('a' + i % 26));
        big.Inventory->push_back(item);
    }
    PlayerSave small;
    small.PlayerName = std::string("Ed");
    // Smaller after larger, then larger again into the buffers the small one left.
    for (const PlayerSave* save : {&big, &small, &big}) {
        SaveSnapshot spare = file.Spare();
        // Read before the move below, which hands the buffers over to the new snapshot.
        const SaveSnapshot::Size had = spare.capacity();
        file.SaveAsync(SaveSnapshot::Of(*save, std::move(spare)));
        // Waits until the write is done, so that its buffers can be the spare of the next round.
        file.Flush();
        ASSERT_FALSE(file.LastError().has_value());
        // Text left from a larger state in reused buffers would show up here.
        EXPECT_EQ(file.LastText(), SaveJson::Write(*save));
        EXPECT_EQ(SaveFile(folder_).Load().save->Inventory->size(), save->Inventory->size());
        // Checked in the second round alone, because the first starts with no buffers to reuse.
        if (save == &small) {
            EXPECT_GT(had.tokens, 0u) << "the first save's buffers come back";
        }
    }
}

TEST_F(SaveFileTest, WriteFailureIsReportedAndLosesNothing) {
    SaveFile file(folder_);
    ASSERT_TRUE(file.SaveNow(SaveText(1)));
    const std::string before = ReadText(file.Path());
    // A directory where the temporary file belongs makes every write fail, even for root.
    fs::create_directory(folder_ / "PlayerSave.json.tmp");
    file.SaveAsync(SaveText(2));
    file.Flush();
    ASSERT_TRUE(file.LastError().has_value());
    EXPECT_NE(file.LastError()->find("save failed"), std::string::npos);
    // The synchronous path meets the same obstacle and must report it through its result.
    EXPECT_FALSE(file.SaveNow(SaveText(3)));
    EXPECT_EQ(ReadText(file.Path()), before);
    // The failure has to come before the main file is moved to the backup name. A backup here
    // would mean that a failed save had already disturbed the good file.
    EXPECT_FALSE(fs::exists(file.BackupPath()));
    fs::remove(folder_ / "PlayerSave.json.tmp");
    EXPECT_TRUE(file.SaveNow(SaveText(4)));
    // A later success clears the error, so the error describes the latest write and not an old
    // one.
    EXPECT_FALSE(file.LastError().has_value());
    // The failed saves of 2 and 3 left no trace: the save before 4 is still the one with 1.
    EXPECT_EQ(ReadText(file.BackupPath()), before);
}

TEST_F(SaveFileTest, WriteIntoAFolderThatIsAFileFails) {
    // Nothing can be created below a regular file, so the save must fail.
    const fs::path notAFolder = folder_ / "plain-file";
    WriteText(notAFolder, "x");
    SaveFile file(notAFolder);
    EXPECT_FALSE(file.SaveNow(SaveText(1)));
    ASSERT_TRUE(file.LastError().has_value());
    // The file in the way must not be removed or replaced to make room for a folder.
    EXPECT_EQ(ReadText(notAFolder), "x");
}

// The fixture comes from openssl and not from the program's own writer, so a mistake made alike in
// writing and reading cannot hide. The local zone is fixed at +01:00 because local times in the
// file are converted to it, and the expected values must not depend on the machine.
TEST(SaveFile, LoadsAFileWrittenByAnIndependentCipher) {
    // tests/data/fixture_save.bin was made from fixture_save.json by make_fixture.sh (openssl).
    engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(3600));
    const fs::path folder = fs::temp_directory_path() / ("wayfarer-fixture-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(fs::path(WAYFARER_TEST_DATA_DIR) / "fixture_save.bin", folder / "PlayerSave.json",
                  fs::copy_options::overwrite_existing);
    SaveLoadReport report = SaveFile(folder, SaveCipher::kDefaultPassphrase).Load();
    // The folder and the time zone are cleaned up before the first assertion that can end the
    // test, so a failure leaves nothing behind for the next one.
    fs::remove_all(folder);
    engine::SetTimeZone(nullptr);
    ASSERT_EQ(report.outcome, SaveLoadOutcome::Loaded) << report.message;
    const PlayerSave& s = *report.save;

    EXPECT_EQ(s.FreeStarterChest, 4);
    EXPECT_TRUE(s.isLoggedIn);
    // "2026-03-14T09:26:53.5897932+02:00" is 08:26:53.5897932 at +01:00.
    EXPECT_EQ(s.SessionQuitTime.kind, engine::DateTimeKind::Local);
    // One tick is 100 nanoseconds, so the fraction .5897932 of a second adds 5,897,932 ticks.
    EXPECT_EQ(s.SessionQuitTime.ticks, engine::DateTime::FromParts(2026, 3, 14, 8, 26, 53).ticks + 5'897'932);
    EXPECT_EQ(s.CurrentWorldLocationLevel, "Murgia");
    // The first letter takes two bytes in UTF-8, and the quotes were escaped in the JSON.
    EXPECT_EQ(s.PlayerName, "\xc3\x86rwyn \"the Bold\"");
    EXPECT_EQ(s.PlayerGold, 1234);
    // Beyond the 32-bit range, so a narrower read would change it.
    EXPECT_EQ(s.PlayerCurrentExp, 9876543210123);
    EXPECT_EQ(s.WeaponItem->genre, Item::Genre::Axe);
    EXPECT_EQ(s.WeaponItem->rarity, Item::Rarity::Epic);
    EXPECT_EQ(s.WeaponItem->secoundPartOfName, "");
    EXPECT_EQ(s.WeaponItem->IconPath, "InventoryItems/3.Epic/Axe");
    EXPECT_EQ(s.ArmorItem, nullptr);
    ASSERT_EQ(s.Inventory->size(), 1u);
    EXPECT_EQ((*s.Inventory)[0]->SpeedMultiplier, 1.5f);
    EXPECT_EQ((*s.Inventory)[0]->SellCostInSilver, 0);
    EXPECT_EQ(s.NumberOfSlotsInInventory, 100);  // absent from the file
    const auto& ranger = s.ExplorerSkillDatabase->at("Ranger");
    EXPECT_TRUE(ranger->isFirstLoad);  // absent from the file
    EXPECT_EQ(ranger->currentCost, 300);
    ASSERT_EQ(ranger->Upgrades->size(), 1u);
    EXPECT_EQ((*ranger->Upgrades)[0]->ExplorerUpgradeID, "Ranger_U1");
    // The stored order is 3, 1; a sorted set would give 1, 3.
    EXPECT_EQ(std::vector<int32_t>(s.UnlockedSkills->begin(), s.UnlockedSkills->end()),
              (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(s.CurrentBookData->StartTime.ticks, 0);
    EXPECT_EQ(s.CurrentBookData->StartTime.kind, engine::DateTimeKind::Unspecified);
    // Compared exactly: the reader must give the float nearest to 0.1.
    EXPECT_EQ(s.CurrentBookData->TimeInSec, 0.1f);
    EXPECT_EQ(s.CartMapBonus, 1e20f);
    EXPECT_EQ(s.OrbBookReadTimeBonus, 16777216.0f);
    ASSERT_EQ(s.LeaderboardData->size(), 1u);
    EXPECT_EQ((*s.LeaderboardData)[0]->type, LeaderboardData::rewardType::silver);
    // This time stays UTC, unlike the quit time above, which was turned into local time.
    EXPECT_EQ((*s.LeaderboardData)[0]->RewardData.kind, engine::DateTimeKind::Utc);
    EXPECT_EQ((*s.LeaderboardData)[0]->RewardData.ticks,
              engine::DateTime::FromParts(2026, 12, 23, 6, 45, 12).ticks);
    EXPECT_EQ(s.locationData->at("Murgia")->maxUnlockedLocation, 7);
    EXPECT_EQ(s.Dust, 42);
}

}  // namespace
