// Rotating save backups: each reason keeps its newest few, the list is newest first with time and
// hero level, and a broken or hostile index loses nothing else.
#include "state/save_backups.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

// Runs the backup store against a temporary folder: Keep writes a text under a reason with a time
// and hero level, List returns the entries newest first, and Read fetches an entry's text. Times
// are passed in, so the order does not depend on the clock. Keep reports success as an empty
// string, whereas Read's result tests true on failure.
engine::DateTime At(int minute, int second = 0) {
    return engine::DateTime::FromParts(2026, 12, 24, 10, minute, second, 0, engine::DateTimeKind::Local);
}

std::string Read(const SaveBackups& b, const SaveBackups::Entry& e) {
    std::string text;
    EXPECT_FALSE(b.Read(e, text));
    return text;
}

}  // namespace

TEST(SaveBackups, EachReasonKeepsItsNewestAndDropsTheOldestFile) {
    testing_support::TempDir dir;
    SaveBackups backups(dir.path());
    // Each round adds an import and, 30 seconds later, a play backup. The newest entry is
    // therefore play 4 at 10:04:30 with level 24.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(backups.Keep(SaveBackups::kImport, "import " + std::to_string(i), At(i), 10 + i), "");
        ASSERT_EQ(backups.Keep(SaveBackups::kPlay1m, "play " + std::to_string(i), At(i, 30), 20 + i), "");
    }
    const auto list = backups.List();
    ASSERT_EQ(list.size(), 4u);  // three imports, one play backup
    EXPECT_EQ(list[0].reason, SaveBackups::kPlay1m);
    EXPECT_EQ(list[0].heroLevel, 24);
    EXPECT_EQ(Read(backups, list[0]), "play 4");
    const char* importsNewestFirst[] = {"import 4", "import 3", "import 2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[1 + i].reason, SaveBackups::kImport);
        EXPECT_EQ(list[1 + i].time, At(4 - i));
        EXPECT_EQ(Read(backups, list[1 + i]), importsNewestFirst[i]);
    }
    // The dropped backups' files are gone, not only their lines.
    int files = 0;
    // Counts by extension because the index lies in the same folder.
    for (const auto& f : std::filesystem::directory_iterator(backups.Folder()))
        files += f.path().extension() == ".sav";
    EXPECT_EQ(files, 4);
}

TEST(SaveBackups, KeepCountsPerReason) {
    const struct {
        std::string_view reason;
        int keep;
    } cases[] = {{SaveBackups::kPlay1m, 1},  {SaveBackups::kPlay5m, 1},  {SaveBackups::kPlay20m, 1},
                 {SaveBackups::kPlay60m, 2}, {SaveBackups::kAway1h, 1},  {SaveBackups::kAway5h, 1},
                 {SaveBackups::kImport, 3},  {SaveBackups::kRestore, 3}, {SaveBackups::kAscension, 3}};
    for (const auto& c : cases) EXPECT_EQ(SaveBackups::KeepCount(c.reason), c.keep) << c.reason;
}

// Reason and time are equal, so a file name built from those two alone would make the second
// backup overwrite the first.
TEST(SaveBackups, TwoInOneMomentAreBothKept) {
    testing_support::TempDir dir;
    SaveBackups backups(dir.path());
    ASSERT_EQ(backups.Keep(SaveBackups::kAscension, "first", At(1), 5), "");
    ASSERT_EQ(backups.Keep(SaveBackups::kAscension, "second", At(1), 6), "");
    const auto list = backups.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[0].file, list[1].file);
}

TEST(SaveBackups, AHostileIndexNamesNoFileOutsideTheFolder) {
    testing_support::TempDir dir;
    SaveBackups backups(dir.path());
    ASSERT_EQ(backups.Keep(SaveBackups::kPlay5m, "kept", At(1), 5), "");
    std::ofstream(dir.path() / "secret") << "not a backup";
    // Opening the stream truncates the index, so the entry for the kept backup is gone and the
    // list holds nothing but the refused name.
    std::ofstream(backups.Folder() / SaveBackups::kIndexName)
        << R"({"backups":[{"file":"../secret","reason":"import","time":"2026-12-24T10:00:00","heroLevel":1}]})";
    EXPECT_TRUE(backups.List().empty());
    std::string out;
    // The entry is built by hand and bypasses List, so Read has to check the name itself.
    EXPECT_TRUE(backups.Read({"../secret", "import", At(0), 1}, out));
    // A broken index starts the list again; the next backup is listed.
    std::ofstream(backups.Folder() / SaveBackups::kIndexName) << "{ not json";
    ASSERT_EQ(backups.Keep(SaveBackups::kPlay5m, "again", At(2), 6), "");
    // The list restarts with the new backup alone; the earlier file is not picked up again.
    ASSERT_EQ(backups.List().size(), 1u);
    EXPECT_EQ(Read(backups, backups.List()[0]), "again");
}
