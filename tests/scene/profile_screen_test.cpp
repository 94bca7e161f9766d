// The profile screen of a first start, through the scene: the name rule, the portrait arrows, the
// language buttons, what confirming stores and publishes, and that it never returns once made.
#include "scene/profile_screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/platform.h"
#include "engine/text_input.h"
#include "scene/create_profile.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"
#include "ui/game_hooks.h"

namespace {

// Prefix for nodes on the screen's card. It ends with a slash, so a test appends the rest of the
// path directly.
constexpr const char* kCard = "ProfileScreen/Card/";

// Connectivity with a fixed answer, so a test picks the online or offline branch itself and does
// not depend on the machine's network.
class Reach final : public engine::Connectivity {
  public:
    explicit Reach(bool up) : up_(up) {}
    bool Reachable() const override { return up_; }

  private:
    bool up_;
};

// Each test has a temporary directory of its own. The members are destroyed in reverse order, so
// the game goes first, while its data folder still exists.
struct ProfileScreenTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string folder = dir.str();
    std::unique_ptr<GameApp> app;

    // Destroys a running game before it builds the next one over the same folder. A second call
    // therefore acts as a later start of the same player, and node or component pointers taken
    // before it are no longer valid. The fixed clock and seed make the runs repeatable.
    void Start(bool online = true) {
        app.reset();
        GameOptions o;
        o.dataDir = folder;
        o.clock =
            std::make_shared<engine::FakeClock>(engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL));
        o.seed = 3;
        o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        // Put in place before the first frames run, so whatever the game asks from then on gets
        // this answer.
        engine::Platform::Instance().connectivity = std::make_shared<Reach>(online);
        app->Advance(3);  // the loading sequence opens the screen at 2 s
    }
    engine::Node* Find(const std::string& path) { return app->root().Find(path); }
    // False both for a node that does not exist and for one that is hidden, itself or through a
    // parent.
    bool Shown(const std::string& path) {
        auto* n = Find(path);
        return n && n->activeInHierarchy();
    }
    // A missing node fails the test with its path and gives false. A node that exists must carry a
    // button, as that is not checked.
    bool Press(const std::string& path) {
        auto* n = Find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->Get<engine::Button>()->Click();
    }
    // Unlike Press, this has no check for a missing node: the path must exist.
    bool Pressable(const std::string& path) { return Find(path)->Get<engine::Button>()->CanClick(); }
    // Empties the field first so that the name is exactly the given text, then ends the edit as a
    // player leaving the field would.
    void Type(const std::string& text) {
        auto* input = Find(std::string(kCard) + "Name/Input")->Get<engine::TextInput>();
        input->SetText({});
        input->Type(text);
        input->EndEdit();
    }
    // Looked up anew on each call, because Start replaces the whole runtime.
    CreateProfile* Profile() { return app->runtime().FindObjectOfType<CreateProfile>(); }
};

}  // namespace

TEST_F(ProfileScreenTest, ANameNeedsFourUtf16UnitsAndSpacesCount) {
    Start();
    // The units are neither bytes nor visible characters. "Łoś" has 5 bytes in UTF-8 but 3 units,
    // so it is too short. One emoji has 4 bytes but is a surrogate pair of 2 units, so it takes
    // two of them to reach 4.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {{"Abc", false}, {"", false},    {"Abcd", true}, {"A  b", true},
                 {"Łoś", false}, {"Żółw", true}, {"😀", false},   {"😀😀", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateProfile::NameLength(c.name) >= CreateProfile::kMinNameLength, c.accepted);
    }

    Type("Abc");
    ASSERT_TRUE(Press(std::string(kCard) + "Start"));
    app->Advance(0.1);
    EXPECT_TRUE(Shown(std::string(kCard) + "TooShort"));
    EXPECT_FALSE(Player::isNextStart);
    // With the 0.1 s before it, this makes 3.1 s since the press, just past the time the message
    // stays.
    app->Advance(3);
    EXPECT_FALSE(Shown(std::string(kCard) + "TooShort")) << "the message goes after 3 s";
    EXPECT_TRUE(Shown("ProfileScreen")) << "nothing was created";
    EXPECT_FALSE(Player::PlayerName.has_value());
}

TEST_F(ProfileScreenTest, TheArrowsStopAtTheFreePortraits) {
    Start();
    auto* profile = Profile();
    ASSERT_NE(profile, nullptr);
    // The highest index allowed, not a count: 3 means four portraits.
    ASSERT_EQ(profile->maxPortrait, 3) << "portraits 0 to 3 cost nothing";
    const std::string left = std::string(kCard) + "Portrait/Left",
                      right = std::string(kCard) + "Portrait/Right";
    EXPECT_FALSE(Pressable(left));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press(right));
    EXPECT_EQ(profile->chosen(), 3);
    EXPECT_FALSE(Pressable(right)) << "at the last free portrait";
    EXPECT_EQ(Find(std::string(kCard) + "Portrait/Frame/Picture")->Get<engine::Image>()->picture,
              "Portraits/Rogue");
    // Two steps back from 3 lead to 1, where the left arrow must still work. Only the third step,
    // to 0, disables it.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Press(left));
    EXPECT_TRUE(Pressable(left));
    ASSERT_TRUE(Press(left));
    EXPECT_EQ(profile->chosen(), 0);
    EXPECT_FALSE(Pressable(left));
    EXPECT_TRUE(Pressable(right));
}

TEST_F(ProfileScreenTest, TheLanguageButtonsChangeTheLanguageAtOnceAndAnUnknownNameNothing) {
    Start();
    ASSERT_TRUE(Press(std::string(kCard) + "Languages/pl"));
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "pl");
    EXPECT_EQ(Find(std::string(kCard) + "Title")->Get<engine::Label>()->text(), "Nowy wędrowiec");
    Profile()->SetLanguage("de");
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "pl");
    // Read while the game is still running, so the choice has to be on disk already and not wait
    // for Quit.
    std::ifstream settings(folder + "/settings.json");
    const std::string text{std::istreambuf_iterator<char>(settings), {}};
    EXPECT_NE(text.find("\"pl\""), std::string::npos) << "kept as the player's setting: " << text;
}

TEST_F(ProfileScreenTest, ConfirmingStoresAndPublishesTheProfileAndItNeverReturns) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // Each pass needs a folder of its own: in a shared one the second pass would find the
        // first one's profile and show no screen.
        folder = dir.str() + (online ? "/online" : "/offline");
        Start(online);
        std::string publishedName;
        // No portrait has the index -1, so it tells "never published" apart from portrait 0.
        int publishedPortrait = -1, signIns = 0, tutorials = 0;
        auto& hooks = GameHooks::Running();
        // Logged in on both passes, which leaves the connection as the only difference behind
        // publishing and signing in.
        hooks.isLoggedIn = [] { return true; };
        hooks.publishProfile = [&](const std::string& name, int portrait) {
            publishedName = name;
            publishedPortrait = portrait;
        };
        hooks.platformSignIn = [&] { ++signIns; };
        hooks.startTutorial = [&] { ++tutorials; };

        ASSERT_TRUE(Press(std::string(kCard) + "Portrait/Right"));
        Type("Mira of the Hills");
        ASSERT_TRUE(Press(std::string(kCard) + "Start"));
        EXPECT_TRUE(Player::isNextStart);
        EXPECT_EQ(Player::PlayerName.value_or(""), "Mira of the Hills");
        EXPECT_EQ(Player::PortraitID, 1);
        // Portrait indexes start at 0 and the item names at 1, so portrait 1 is AVATAR_NAME_2.
        EXPECT_TRUE(Player::collectionItemsBuyed->contains("AVATAR_NAME_2"))
            << "the chosen portrait is owned";
        EXPECT_EQ(publishedName, online ? "Mira of the Hills" : "");
        EXPECT_EQ(publishedPortrait, online ? 1 : -1);
        EXPECT_EQ(tutorials, 0) << "the tutorial starts when the screen has faded";
        // The result is ignored on purpose; the tutorial count after the fade shows whether the
        // press did anything.
        Press(std::string(kCard) + "Start");  // a second press while the screen fades makes nothing more
        app->Advance(0.8);
        EXPECT_EQ(tutorials, 1) << "once, however often the button was pressed";
        EXPECT_EQ(signIns, online ? 1 : 0);
        EXPECT_EQ(Find("ProfileScreen"), nullptr);
        EXPECT_EQ(Find("MainCanvas/TopBar/Row/Who/Name")->Get<engine::Label>()->text(), "Mira of the Hills");

        // The same folder is used again, so the name and portrait must survive quitting.
        ASSERT_EQ(app->Quit(), "");
        Start(online);
        EXPECT_EQ(Find("ProfileScreen"), nullptr) << "a later start skips the screen";
        EXPECT_EQ(Player::PlayerName.value_or(""), "Mira of the Hills");
        EXPECT_EQ(Player::PortraitID, 1);
    }
}

TEST_F(ProfileScreenTest, AProfileNeverConfirmedComesBackAtTheNextStart) {
    Start();
    // Typing alone must not create a profile, nor may Quit save the unfinished name as one.
    Type("Half-made");
    ASSERT_EQ(app->Quit(), "");
    Start();
    EXPECT_TRUE(Shown("ProfileScreen"));
    EXPECT_FALSE(Player::isNextStart);
}
