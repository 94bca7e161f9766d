// Save files the game cannot read, and saves that fail, as the player meets them: the start goes
// on, the player is told once, and no file that held a game is ever written over.
#include "scene/startup_notice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/label.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "exploration/explore_manager.h"
#include "scene/game_app.h"
#include "session/save_load_data.h"
#include "state/player.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "support/temp_dir.h"
#include "ui/universal_popup.h"

namespace fs = std::filesystem;

namespace {

// Starts the whole game on a temporary folder with damaged, missing or blocked save files, and
// checks the load outcome, the notice shown and the files left behind. SaveTrouble supplies the
// starts, the taps and helpers that find popups or reload a file; UnreadableSave runs its tests
// once per entry of kUnreadable. Starting again within a test acts as a restart, since the folder
// lives as long as the fixture. Tests flush the writer before they judge a file or a failure.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SaveTrouble : ::testing::Test {
    testing_support::TempDir dir;

    fs::path Main() const { return dir.path() / SaveFile::kFileName; }
    fs::path Backup() const { return dir.path() / (std::string(SaveFile::kFileName) + ".bak"); }

    std::unique_ptr<GameApp> Start() {
        GameOptions o;
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        o.seed = 5;
        o.language = "en";
        auto app = std::make_unique<GameApp>(o);
        // EXPECT, because ASSERT does not compile in a function that returns a value.
        EXPECT_EQ(app->error(), "");
        return app;
    }

    // Starts, waits for the loading screen to go and taps a few steps.
    std::unique_ptr<GameApp> StartAndPlay(int taps) {
        auto app = Start();
        app->Advance(6);
        EXPECT_EQ(app->root().Find("LoadingScreen"), nullptr) << "the start stopped on the loading screen";
        auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
        // With 0 taps the game just loads, so the bank can be compared with the saved one.
        for (int i = 0; i < taps && explore && explore->MainExploreButton; ++i) {
            explore->MainExploreButton->Click();
            app->Advance(0.5);
        }
        return app;
    }

    // Windows over the game whose text is this term, with the text's DETAILS.
    static std::vector<std::string> Popups(GameApp& app, const std::string& term) {
        // Matching on the term works in any language. Destroyed windows may still be found and are
        // skipped; windows left open from an earlier notice do count.
        std::vector<std::string> details;
        for (auto* p : app.runtime().FindObjectsOfType<UniversalPopup>())
            if (!p->node()->destroyed() && p->textLabel && p->textLabel->term() == term)
                details.push_back(p->textLabel->Parameter("DETAILS"));
        return details;
    }

    static SaveLoadData& Save(GameApp& app) { return *app.runtime().FindObjectOfType<SaveLoadData>(); }

    // Lets the writer finish and the game see the outcome in the next frame.
    static void Settle(GameApp& app) {
        Save(app).Flush();
        app.Advance(engine::Runtime::kDefaultFrameStep);
    }

    // What the game would load from this file.
    static SaveLoadReport LoadCopy(const fs::path& file) {
        // A folder of its own lets a backup be loaded under the main name, with no neighbouring
        // backup that could stand in for a file that fails.
        testing_support::TempDir other;
        fs::copy_file(file, other.path() / SaveFile::kFileName);
        return SaveFile(other.path()).Load();
    }
};

// ---- unreadable files at start ---------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    void (*make)(const fs::path& at);
    // The type of the kept entry itself: a link must still be a link.
    fs::file_type kept;
};

// A value of 1e400 is past the limit of a double, about 1.8e308. /dev/zero has no end, so reading
// it to the end would hang, and opening a fifo for reading normally blocks until a writer opens
// it.
const UnreadableCase kUnreadable[] = {
    {"NumberBeyondTheDoubleRange",
     [](const fs::path& at) {
         // Encrypted like a proper save, so that the number is what fails and not the cipher. The
         // temporary stream closes at the end of the statement.
         std::ofstream(at, std::ios::binary)
             << SaveCipher().Encrypt("{\n  \"PlayerGold\": 1e400,\n  \"PlayerLevel\": 3\n}").text;
     },
     fs::file_type::regular},
    {"LinkToAnEndlessDevice", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
     fs::file_type::symlink},
    {"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, fs::file_type::fifo},
};

struct UnreadableSave : SaveTrouble, ::testing::WithParamInterface<UnreadableCase> {
    // Returns the first match in an unspecified order, or an empty path, so it suits tests that
    // leave one such file. The language test makes two and reads loadNoticePath instead.
    fs::path KeptAside() const {
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) return e.path();
        return {};
    }
};

TEST_P(UnreadableSave, WithABackupTheGameGoesOnFromItAndKeepsBothFiles) {
    int64_t played = 0;
    {
        auto app = StartAndPlay(20);
        ASSERT_EQ(app->SaveAndFlush(), "");
        played = Player::PlayerCurrentExp;
    }
    // With 0, the comparisons below would hold for a new game as well.
    ASSERT_GT(played, 0);
    fs::rename(Main(), Backup());
    GetParam().make(Main());
    {
        auto app = StartAndPlay(0);
        EXPECT_EQ(Save(*app).loadOutcome, SaveLoadOutcome::RecoveredFromBackup);
        EXPECT_EQ(Player::PlayerCurrentExp, played);
        EXPECT_EQ(Popups(*app, "SAVE_UNREADABLE_NOTICE").size(), 1u);
        app->Advance(12);  // autosaves
        ASSERT_EQ(app->SaveAndFlush(), "");
    }
    // Neither the file nor its backup was written over with a game that was never loaded.
    for (const fs::path& file : {Main(), Backup()}) {
        SCOPED_TRACE(file.string());
        const SaveLoadReport report = LoadCopy(file);
        ASSERT_EQ(report.outcome, SaveLoadOutcome::Loaded) << report.message;
        EXPECT_GE(report.save->PlayerCurrentExp, played);
    }
    const fs::path kept = KeptAside();
    ASSERT_FALSE(kept.empty());
    // symlink_status looks at the link itself, where status would follow it to the device.
    EXPECT_EQ(fs::symlink_status(kept).type(), GetParam().kept);

    // The next start loads what the last run saved: the game of the backup, played on.
    auto app = StartAndPlay(0);
    EXPECT_EQ(Save(*app).loadOutcome, SaveLoadOutcome::Loaded);
    EXPECT_GE(Player::PlayerCurrentExp, played);
    EXPECT_TRUE(Popups(*app, "SAVE_UNREADABLE_NOTICE").empty());
}

TEST_P(UnreadableSave, AloneItIsKeptAsideAndANewGameStarts) {
    GetParam().make(Main());
    // Just the regular file is read, since the link has no end and the fifo would block. For those
    // two the text stays empty and the comparison below is skipped.
    const std::string original = GetParam().kept == fs::file_type::regular ? ReadText(Main()) : "";
    {
        auto app = StartAndPlay(3);
        EXPECT_EQ(Save(*app).loadOutcome, SaveLoadOutcome::UnreadableStartedNew);
        EXPECT_EQ(Player::PlayerLevel, 1);
        const auto told = Popups(*app, "SAVE_UNREADABLE_NOTICE");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(KeptAside().string()), std::string::npos) << told[0];
        ASSERT_EQ(app->SaveAndFlush(), "");
    }
    const fs::path kept = KeptAside();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(fs::symlink_status(kept).type(), GetParam().kept);
    if (!original.empty()) {
        EXPECT_EQ(ReadText(kept), original);
    }
    EXPECT_EQ(SaveFile(dir.path()).Load().outcome, SaveLoadOutcome::Loaded) << "the new game was saved";
}

TEST_P(UnreadableSave, TheNoticeIsOneSentenceNamingWhereTheFileWasKeptAndTheReasonGoesToTheLog) {
    for (const char* language : {"en", "pl"}) {
        SCOPED_TRACE(language);
        // In the second round the main name holds the good save of the first, and make needs the
        // name free: mkfifo and create_symlink fail on an existing one.
        if (fs::exists(fs::symlink_status(Main()))) fs::remove(Main());
        GetParam().make(Main());
        // Otherwise the second round could pass on the first round's log entry.
        engine::Log::Clear();
        auto app = StartAndPlay(0);
        // Comes after the start, which sets English itself, so the open popup has to follow the
        // change.
        engine::Localization::Instance().SetCurrentLanguage(language);
        std::vector<std::string> texts;
        for (auto* p : app->runtime().FindObjectsOfType<UniversalPopup>())
            if (!p->node()->destroyed() && p->textLabel && p->textLabel->term() == "SAVE_UNREADABLE_NOTICE")
                texts.push_back(p->textLabel->text());
        ASSERT_EQ(texts.size(), 1u);
        const std::string& text = texts[0];
        const std::string kept = Save(*app).loadNoticePath;
        EXPECT_NE(kept.find(".unreadable-"), std::string::npos) << kept;
        EXPECT_NE(text.find(kept), std::string::npos) << text;
        // The path has dots and words of its own, so it is cut out before the wording is checked.
        const std::string outside =
            text.substr(0, text.find(kept)) + text.substr(text.find(kept) + kept.size());
        EXPECT_EQ(std::count(outside.begin(), outside.end(), '.'), 1) << "one sentence: " << text;
        for (const char* technical : {"regular file", "parse", "cannot", "number", "(", "json"})
            EXPECT_EQ(outside.find(technical), std::string::npos) << technical << " in " << text;
        EXPECT_TRUE(engine::Log::Contains("could not be read (")) << "the reason is in the developer log";
        ASSERT_EQ(app->SaveAndFlush(), "");
    }
    // Localization is one shared instance, so the last language would carry over into later tests.
    engine::Localization::Instance().SetCurrentLanguage("en");
}

TEST_F(SaveTrouble, AMissingSaveWithABackupIsToldInOneSentence) {
    {
        auto app = StartAndPlay(5);
        ASSERT_EQ(app->SaveAndFlush(), "");
    }
    fs::rename(Main(), Backup());
    auto app = StartAndPlay(0);
    EXPECT_EQ(Save(*app).loadOutcome, SaveLoadOutcome::RecoveredFromBackup);
    const auto told = Popups(*app, "SAVE_MISSING_NOTICE");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], Backup().string());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSave, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- saves that fail -------------------------------------------------------------------------

TEST_F(SaveTrouble, AFailingSaveIsToldOnceUntilSavingWorksAgain) {
    auto app = StartAndPlay(2);
    Save(*app).Flush();  // no write under way
    // A folder where the temporary file belongs makes every write fail, even for root.
    const fs::path blocker = dir.path() / (std::string(SaveFile::kFileName) + ".tmp");
    fs::create_directory(blocker);
    app->Advance(31);  // six autosaves
    Settle(*app);
    auto told = Popups(*app, "SAVE_FAILED_NOTICE");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(blocker.string()), std::string::npos) << told[0];

    fs::remove(blocker);
    // Longer than one autosave interval: six in 31 s makes about 5 s each.
    app->Advance(6);
    Settle(*app);
    EXPECT_FALSE(Save(*app).SaveFailure().has_value());
    // Still 1 because the first window stays open: saving again neither closes it nor adds
    // another. The next failure therefore brings the count to 2.
    EXPECT_EQ(Popups(*app, "SAVE_FAILED_NOTICE").size(), 1u);

    // A new failure after saving worked is told again.
    Save(*app).Flush();
    fs::create_directory(blocker);
    app->Advance(6);
    Settle(*app);
    EXPECT_EQ(Popups(*app, "SAVE_FAILED_NOTICE").size(), 2u);
    EXPECT_NE(app->SaveAndFlush(), "");
}

}  // namespace
