// The small files beside the save (settings, device id, reminders, local leaderboards) when
// something hostile stands in their place: the game starts and plays on the saved game, says in the
// log which file it ignored, and leaves every other file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/localization.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "exploration/explore_manager.h"
#include "platform/file_notifications.h"
#include "platform/local_game_services.h"
#include "platform/local_platform.h"
#include "scene/game_app.h"
#include "scene/game_settings.h"
#include "session/save_load_data.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that two readings compare byte for byte. A file that cannot be opened gives
// an empty string, so one that is absent both before and after counts as unchanged.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One kind of obstacle: `name` ends the test's name, and `make` puts the obstacle at a path that
// must be free, since mkfifo and create_symlink fail on an existing one.
struct Hostile {
    const char* name;
    void (*make)(const fs::path& at);
};

// Each kind troubles a plain read in its own way: opening a fifo normally waits for a writer,
// /dev/zero never ends, a folder has no text, and the last two are regular files with bad content
// or great size.
const Hostile kHostile[] = {
    {"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"LinkToAnEndlessDevice", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
    {"Folder", [](const fs::path& at) { fs::create_directory(at); }},
    {"Garbage",
     [](const fs::path& at) { std::ofstream(at, std::ios::binary) << std::string("\x01\xff{[", 4); }},
    {"Huge",
     [](const fs::path& at) {
         // The stream has closed by the end of this statement, so the resize starts from one byte
         // and fills up with zero bytes to 64 MiB (67,108,864 bytes).
         std::ofstream(at, std::ios::binary) << "{";
         fs::resize_file(at, std::uintmax_t{64} << 20);
     }},
};

// Crossed with the five kinds above, these four files make twenty cases.
const char* const kFiles[] = {GameSettings::kFileName, platform::FileDeviceIdentifier::kFileName,
                              platform::FileNotifications::kFileName, platform::LocalGameServices::kFileName};

// Both starts of a test use the same `dir`, so the second finds what the first left there.
struct DataFolderFile : ::testing::TestWithParam<std::tuple<const char*, Hostile>> {
    testing_support::TempDir dir;

    std::unique_ptr<GameApp> Start(const std::string& language) {
        GameOptions o;
        o.dataDir = dir.str();
        o.seed = 11;
        o.language = language;
        auto app = std::make_unique<GameApp>(o);
        EXPECT_EQ(app->error(), "");
        // Six seconds outlast the loading sequence, so a start held up by one of the files shows
        // as a loading screen that is still there.
        app->Advance(6);
        EXPECT_EQ(app->root().Find("LoadingScreen"), nullptr) << "the start stopped on the loading screen";
        return app;
    }
};

TEST_P(DataFolderFile, IsIgnoredWithALogLineAndTheGameGoesOnFromItsSave) {
    const auto& [file, hostile] = GetParam();
    // Declared outside the block because it must outlive the first game, which has to be gone
    // before its files are swapped.
    long long played = 0;
    {
        auto app = Start("pl");
        auto* explore = app->runtime().FindObjectOfType<ExploreManager>();
        ASSERT_TRUE(explore && explore->MainExploreButton);
        // The taps earn experience. Without some, the later check that progress came back from the
        // save would prove nothing.
        for (int i = 0; i < 10; ++i) {
            explore->MainExploreButton->Click();
            app->Advance(0.5);
        }
        played = Player::PlayerCurrentExp;
        ASSERT_EQ(app->Quit(), "");
    }
    ASSERT_GT(played, 0);
    // Written by hand to give the leaderboard a known score of 7 for the second start to read
    // back.
    std::ofstream(dir.path() / platform::LocalGameServices::kFileName) << "{\"MonsterKilled\": 7}\n";
    // Four reminders must be waiting on disk here, or the empty list after the second launch would
    // not show that they were cancelled.
    ASSERT_EQ(platform::FileNotifications(dir.path()).Pending().size(), 4u);

    // Taken after the leaderboard file is written and before the swap, so it holds the exact bytes
    // the second start finds in the three other files.
    std::map<std::string, std::string> before;
    for (const char* other : kFiles)
        if (std::string(other) != file) before[other] = ReadText(dir.path() / other);
    fs::remove(dir.path() / file);
    hostile.make(dir.path() / file);

    // Clears the first run's lines, so a path found in the log was put there by the second start.
    engine::Log::Clear();
    auto app = Start("");
    EXPECT_TRUE(engine::Log::Contains((dir.path() / file).string())) << "the log names the file ignored";
    auto& saveLoad = *app->runtime().FindObjectOfType<SaveLoadData>();
    EXPECT_EQ(saveLoad.loadOutcome, SaveLoadOutcome::Loaded);
    // Not an exact match, because the second game has already run for six seconds.
    EXPECT_GE(Player::PlayerCurrentExp, played);

    // What the file held falls back to its default; everything else is as it was.
    auto& platform = engine::Platform::Instance();
    // As a string_view the name is compared by its text; == on two char pointers would compare
    // addresses.
    const std::string_view f = file;
    // Polish was asked for only in the first start, so finding it again shows that the settings
    // file kept it. With that file replaced, the language is English.
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), f == GameSettings::kFileName ? "en" : "pl");
    EXPECT_GE(platform.deviceId->DeviceId().size(), 16u);
    // The cast is unchecked and relies on the game having installed the local services; it is
    // needed to reach `Best`.
    auto& services = static_cast<platform::LocalGameServices&>(*platform.gameServices);
    EXPECT_EQ(services.Best("MonsterKilled"),
              f == platform::LocalGameServices::kFileName ? std::nullopt : std::optional<std::int64_t>(7));
    EXPECT_TRUE(platform.notifications->Pending().empty()) << "the launch cancelled the reminders";
    for (const auto& [other, text] : before) {
        if (other == platform::FileNotifications::kFileName) continue;  // the launch rewrote it
        EXPECT_EQ(ReadText(dir.path() / other), text) << other << " was left as it was";
    }

    // The game plays on and leaves as usual.
    app->Advance(6);
    EXPECT_EQ(app->Quit(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderFile,
                         ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kHostile)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file name loses everything else, its own underscores included. A
                             // file "a_b.json" with the kind Fifo would give "abjson_Fifo".
                             std::string name = std::get<0>(info.param);
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
