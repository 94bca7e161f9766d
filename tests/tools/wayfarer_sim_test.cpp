// Tests of the play simulator: strategies playing the real scene through its buttons, the watch,
// the pacing bounds and the wayfarer-sim program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/clock.h"
#include "exploration/explore_manager.h"
#include "scene/game_app.h"
#include "session/save_load_data.h"
#include "sim/bounds.h"
#include "sim/observer.h"
#include "sim/sim_run.h"
#include "sim/strategy.h"
#include "state/player.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Checks the play simulator at three levels. The strategy tests open a new game or a save prepared
// by MakeSave, advance the simulated time and read what the player did from the static Player
// state, the observer and the strategy's event list. The bound tests mostly give CheckBound
// summaries made by hand, and the last tests run the wayfarer-sim program through the shell. Games
// in this process share the Player state, so the one that makes a save has to be gone before the
// next one loads it.
constexpr double kLook = 600;  // the careful, eager and idle-10m players' look interval

// Without fromSave the game is a new one. A failed start returns null and records the fault as a
// test failure, but does not stop the test, so callers assert on the pointer before they use it.
std::unique_ptr<sim::SimGame> Start(const std::string& strategy, const std::string& fromSave = {}) {
    sim::RunOptions o;
    o.strategy = strategy;
    o.fromSave = fromSave;
    std::string fault;
    auto game = sim::SimGame::Start(o, fault);
    EXPECT_NE(game, nullptr) << fault;
    return game;
}

// A save of a new game that `edit` has changed: the hero already explores on its own, the rest
// as the test needs. Written by the game when the player leaves, as any save is.
fs::path MakeSave(const testing_support::TempDir& dir, const std::function<void()>& edit) {
    // The game that makes the save gets a data directory of its own, apart from the copy that is
    // handed back.
    const fs::path data = dir.path() / "maker";
    fs::create_directories(data);
    GameOptions o;
    o.dataDir = data.string();
    o.language = "en";
    // The fixed seed, the offline flag and the fake clock keep the machine's time and network from
    // changing the save.
    o.seed = 7;
    o.offline = true;
    o.clock = std::make_shared<engine::FakeClock>(
        engine::DateTime::FromUnixMillisecondsUtc(sim::NewGameClockMillis()));
    {
        // The inner scope destroys this app before the save is copied out and before a test starts
        // its own game on the same Player state.
        GameApp app(o);
        EXPECT_EQ(app.error(), "");
        while (!SaveLoadData::isDataLoaded) app.Frame(0.1);
        // Changed only once isDataLoaded is true, since loading is what fills the records that
        // this line and edit work on.
        Player::ExplorerSkillDatabase->at("Skill_2_Base")->level = 1;
        edit();
        // Quitting is what writes PlayerSave.json. An empty result means that it went without a
        // fault.
        EXPECT_EQ(app.Quit(), "");
    }
    const fs::path save = dir.path() / "start.save";
    fs::copy_file(data / "PlayerSave.json", save, fs::copy_options::overwrite_existing);
    return save;
}

// Every weapon made here has the same id, name and icon, so the tests tell them apart by damage
// and price alone.
Ref<InventoryItem> Weapon(int damage, int price) {
    auto item = std::make_shared<InventoryItem>();
    item->type = Item::Type::Weapon;
    item->id = 1;
    item->name = std::string("LOOT_SWORD_SABRE");
    item->IconPath = std::string("InventoryItems/1.Common/Sword");
    item->IconName = std::string("Sword_Rusty");
    item->DamageBonus = damage;
    item->SellCostInSilver = price;
    return item;
}

// Looks the record up in the loaded Player state on each call, so it may be used only while a game
// is loaded, such as inside edit.
LocationSaveData& Murgia() {
    return *Player::locationData->at("Murgia");
}

// ---- strategies on the scene ---------------------------------------------------------------

TEST(SimStrategy, ANewGameIsTappedUntilPathfindingAndThenLookedAtOnItsInterval) {
    // The counts cover the whole 11 minutes, 660 s: the careful player's interval of 600 s fits in
    // once, the idle-8h player's not at all.
    const struct {
        const char* strategy;
        int looksIn11Minutes;
    } cases[] = {{"careful", 1}, {"spender", 10}, {"idle-8h", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        auto game = Start(c.strategy);
        ASSERT_NE(game, nullptr);
        game->Advance(60);
        EXPECT_EQ(Player::ExplorerSkillDatabase->at("Skill_2_Base")->level, 1);
        // The two limits together place the first purchase inside the first minute, after its very
        // beginning.
        EXPECT_GT(game->observer().firstSkill(), 0);
        EXPECT_LE(game->observer().firstSkill(), 60);
        EXPECT_GT(game->observer().autoExplore(), game->observer().firstSkill()) << "exploring on its own";
        EXPECT_GE(game->strategy().hand().presses(), 2) << "taps, then the purchase";
        // Advance takes a duration, not a point in time: 60 s are already played, so the 600 s
        // added here make up the 11 minutes.
        game->Advance(11 * 60 - 60);
        EXPECT_EQ(game->strategy().checkIns(), c.looksIn11Minutes);
    }
}

TEST(SimStrategy, ALookWearsTheBestItemAndSellsABagThatWasFull) {
    const struct {
        int bagItems;
        bool sold;
    } cases[] = {{100, true}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bagItems);
        testing_support::TempDir dir;
        const fs::path save = MakeSave(dir, [&] {
            Player::WeaponItem = Weapon(2, 5);
            // The sword is put straight into the slot, so the bonus it would have brought, its
            // damage of 2, has to be set by hand.
            Player::ItemAttackBonus = 2;
            Player::Inventory->clear();
            // Counting from 1 leaves room for the good sword added after the loop: 99 + 1 fill the
            // bag of 100, 9 + 1 make the bag of 10.
            for (int i = 1; i < c.bagItems; ++i) Player::Inventory->push_back(Weapon(1, 3));
            Player::Inventory->push_back(Weapon(40, 90));
        });
        auto game = Start("idle-10m", save.string());
        ASSERT_NE(game, nullptr);
        // Taken before any time passes, so the comparisons below see just what the first look
        // changed.
        const int silver = Player::PlayerSilver;
        ASSERT_EQ(static_cast<int>(Player::Inventory->size()), c.bagItems);
        game->Advance(2);  // a saved game is looked at when it opens
        EXPECT_EQ(Player::WeaponItem->DamageBonus, 40);
        EXPECT_EQ(Player::ItemAttackBonus, 40);
        if (c.sold) {
            EXPECT_LE(Player::Inventory->size(), 1u) << "what the hero found since";
            // Wearing the good sword puts the old one in the bag, which is then worth 99 * 3 + 5 =
            // 302 silver. The gain has to be above 297 - 3 = 294.
            EXPECT_GT(Player::PlayerSilver, silver + 99 * 3 - 3) << "the whole bag was paid";
        } else {
            EXPECT_GE(static_cast<int>(Player::Inventory->size()), c.bagItems) << "the old sword came back";
            // Selling this bag would bring 9 * 3 + 5 = 32 silver. A gain below 15 shows that it
            // was kept, and still allows for silver earned in the two seconds.
            EXPECT_LT(Player::PlayerSilver, silver + 5 * 3);
        }
    }
}

TEST(SimStrategy, DefeatsSendACarefulPlayerBackALevelAndAnEagerOneWhereTheHintSays) {
    // The careful player goes back one level on its own at a look that shows defeats; the eager
    // one only follows the log's hint, which names the first level for a new hero (and climbs
    // again, a level per hero level, so where it stands at the end is not fixed).
    const struct {
        const char* strategy;
        int level;  // -1: not fixed
        const char* because;
    } cases[] = {{"careful", 3, "goes back from Murgia level 4 after"},
                 {"eager", -1, "the hint sends it back from Murgia level"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        testing_support::TempDir dir;
        // The last level of Murgia with a new hero's health and damage: every fight is lost.
        const fs::path save = MakeSave(dir, [] {
            Murgia().currentLocation = 4;
            // Raised together with currentLocation, so that the hero stands on a level that counts
            // as unlocked.
            Murgia().maxUnlockedLocation = 4;
            Murgia().currentPoints = 0;
        });
        auto game = Start(c.strategy, save.string());
        ASSERT_NE(game, nullptr);
        // The look falls due at 600 s; the extra 30 s leave time for it to happen and for the move
        // that follows.
        game->Advance(kLook + 30);
        // With -1 the exact level is not checked, but the next check still demands that the player
        // has left level 4.
        if (c.level >= 0) {
            EXPECT_EQ(Murgia().currentLocation, c.level);
        }
        EXPECT_LT(Murgia().currentLocation, 4);
        EXPECT_GT(game->observer().deaths(), 0);
        EXPECT_EQ(game->observer().lands().front().deaths, game->observer().deaths()) << "all in Murgia";
        // Stops the test here, because calling front() on an empty list below would be undefined.
        ASSERT_FALSE(game->strategy().events().empty());
        // The first event is the one that matters: an eager player may climb and be sent back
        // again later. The text is the second half of the pair.
        EXPECT_NE(game->strategy().events().front().second.find(c.because), std::string::npos)
            << game->strategy().events().front().second;
    }
}

TEST(SimStrategy, AnEagerPlayerTravelsToTheFurthestOpenLandOthersFinishTheirLandFirst) {
    const struct {
        const char* strategy;
        const char* land;
    } cases[] = {{"eager", "Karsthal"}, {"careful", "Murgia"}, {"idle-10m", "Murgia"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        testing_support::TempDir dir;
        // At this hero level the lands are open as far as Karsthal, so staying in Murgia is the
        // strategy's choice and not a limit of the game.
        const fs::path save = MakeSave(dir, [] { Player::PlayerLevel = 12; });
        auto game = Start(c.strategy, save.string());
        ASSERT_NE(game, nullptr);
        game->Advance(2);
        auto* explore = game->app().runtime().FindObjectOfType<ExploreManager>();
        ASSERT_NE(explore, nullptr);
        ASSERT_NE(explore->CurrentLocation(), nullptr);
        // The land is checked in the scene and, on the next line, in the Player state, so a
        // journey that changed only one of them fails.
        EXPECT_EQ(explore->CurrentLocation()->LocationName, c.land);
        EXPECT_EQ(Player::CurrentWorldLocationLevel.value_or(""), c.land);
    }
}

TEST(SimStrategy, OnlyTheSpenderSpendsGoldOnSpecialSkills) {
    const struct {
        const char* strategy;
        bool spends;
    } cases[] = {{"spender", true}, {"idle-10m", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        testing_support::TempDir dir;
        // The special skills open with Murgia's second level.
        const fs::path save = MakeSave(dir, [] {
            Player::PlayerGold = 100;
            Murgia().maxUnlockedLocation = 1;
        });
        auto game = Start(c.strategy, save.string());
        ASSERT_NE(game, nullptr);
        game->Advance(2);
        // Added up over all four special skills, because which of them the spender picks does not
        // matter here.
        int specialLevels = 0;
        for (const char* key : {"Special_Skill_1", "Special_Skill_2", "Special_Skill_3", "Special_Skill_4"})
            specialLevels += Player::ExplorerSkillDatabase->at(key)->level;
        // Comparing two truth values lets one line demand a purchase from the spender and none
        // from the idle player.
        EXPECT_EQ(specialLevels > 0, c.spends);
        EXPECT_EQ(Player::PlayerGold < 100, c.spends);
        // Buying has to stop when the gold runs out, not run into debt.
        EXPECT_GE(Player::PlayerGold, 0);
    }
}

// ---- the bounds ------------------------------------------------------------------------------

sim::RunResult Summary(const std::string& strategy, std::vector<sim::LandStats> lands,
                       std::vector<sim::CurrencyWatch> currencies = {}) {
    // Only some of the fields are filled. With the seed left at its default the run is named
    // strategy-start-s0, which is where "careful-new-s0" in the expected message comes from.
    sim::RunResult r;
    r.summary.strategy = strategy;
    r.summary.start = "new";
    r.summary.lands = std::move(lands);
    r.summary.currencies = std::move(currencies);
    return r;
}

TEST(SimBounds, LandAndCurrencyBoundsOnRunSummaries) {
    const sim::LandStats murgia{.name = "Murgia", .index = 0, .arrival = 0, .seconds = 7200, .kills = 300};
    // Differs from the glimpse below in the length of the stay: 900 s without a win fails the
    // bound, 120 s does not count as a visit. The cases do not pin the limit between the two.
    const sim::LandStats valmoraLost{
        .name = "Valmora", .index = 1, .arrival = 7200, .seconds = 900, .deaths = 30};
    const sim::LandStats valmoraGlimpse{
        .name = "Valmora", .index = 1, .arrival = 7200, .seconds = 120, .deaths = 2};
    const sim::CurrencyWatch gold{.name = "gold", .min = 0, .max = 40};
    // Values next to both ends of a 32-bit int, as a wrapped sum leaves them. The message gives
    // firstNegative in hours: 5400 s / 3600 = 1.50 h.
    const sim::CurrencyWatch wrapped{
        .name = "silver", .min = -2147483000, .max = 2147483000, .firstNegative = 5400};
    // The expected code is 0 when the bound holds, 1 when a run breaks it and 2 when nothing could
    // be judged, for lack of fitting runs or of such a bound.
    const struct {
        const char* what;
        const char* bound;
        std::vector<sim::RunResult> runs;
        int code;
        const char* says;
    } cases[] = {
        {"wins everywhere", "land-kills", {Summary("careful", {murgia})}, 0, "bound land-kills holds"},
        {"a land without a win",
         "land-kills",
         {Summary("careful", {murgia, valmoraLost})},
         1,
         "bound land-kills failed: no win in Valmora (careful-new-s0)"},
        {"a glimpse of a land is no visit",
         "land-kills",
         {Summary("careful", {murgia, valmoraGlimpse})},
         0,
         "bound land-kills holds"},
        {"only careful players count",
         "land-kills",
         {Summary("eager", {murgia, valmoraLost})},
         2,
         "no runs of the strategy \"careful\""},
        {"currencies at or above zero",
         "currency",
         {Summary("eager", {murgia}, {gold})},
         0,
         "bound currency holds"},
        {"a wrapped currency",
         "currency",
         {Summary("eager", {murgia}, {gold, wrapped})},
         1,
         "silver went negative (lowest -2147483000) at 1.50 h"},
        {"an unknown bound", "gold-rush", {Summary("careful", {murgia})}, 2, "no bound \"gold-rush\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        // The strategy passed here is "careful" for every case. It limits land-kills to the
        // careful runs, while the currency cases show that eager runs are judged as well.
        EXPECT_EQ(sim::CheckBound(c.bound, c.runs, "careful", out), c.code);
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

TEST(SimBounds, TheWatchCatchesACurrencyGoingNegativeDuringARun) {
    auto game = Start("careful");
    ASSERT_NE(game, nullptr);
    game->Advance(5);
    // Written straight into the state the running game uses. Time has to advance while the value
    // stands, so that the observer gets to see it.
    Player::PlayerGold = -5;  // what an unchecked subtraction would leave
    game->Advance(1);
    // Back at zero before the run ends, so the check passes only if the watch remembers the lowest
    // value and not just the last.
    Player::PlayerGold = 0;
    game->Advance(1);
    sim::RunResult r;
    r.summary.strategy = "careful";
    r.summary.currencies = game->observer().currencies();
    std::ostringstream out;
    EXPECT_EQ(sim::CheckBound("currency", {r}, "careful", out), 1);
    EXPECT_NE(out.str().find("gold went negative (lowest -5)"), std::string::npos) << out.str();
}

// ---- the program -----------------------------------------------------------------------------

struct ToolRun {
    // The program's exit code, or -1 when the pipe could not be opened or the command did not exit
    // normally.
    int code;
    std::string out;
};

// Arguments are our own fixed words and paths, quoted for the shell.
ToolRun Tool(const std::string& args) {
    const std::string command = "'" WAYFARER_BINARY_DIR "/tools/wayfarer-sim' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // Reading to the end first also keeps a talkative program from stalling on a full pipe while
    // pclose waits for it.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// For paths without a single quote of their own, which would end the quoting early.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Gives an empty string for a file that cannot be read, so a missing report shows up as a failed
// comparison in the tests below.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shell's lookup succeeds when gnuplot is on the PATH. Without it the batch test still runs,
// but asks for no charts and checks none.
bool HaveGnuplot() {
    return std::system("command -v gnuplot >/dev/null 2>&1") == 0;
}

TEST(WayfarerSim, ABatchRunsEveryStrategyInItsOwnProcessAndReports) {
    testing_support::TempDir dir;
    const fs::path runs = dir.path() / "runs";
    const fs::path charts = dir.path() / "charts";
    const bool drawing = HaveGnuplot();
    // Two strategies with two seeds each make four runs, so with four jobs they can all go at
    // once. Each plays a quarter of an hour of game time.
    const ToolRun batch = Tool("batch --hours 0.25 --strategies careful,spender --seeds 2 --jobs 4 --out " +
                               Quote(runs) + (drawing ? " --charts " + Quote(charts) : std::string{}));
    ASSERT_EQ(batch.code, 0) << batch.out;
    for (const char* stem : {"careful-new-s1", "careful-new-s2", "spender-new-s1", "spender-new-s2"}) {
        SCOPED_TRACE(stem);
        const std::string csv = ReadText(runs / (std::string(stem) + ".csv"));
        EXPECT_EQ(csv.rfind("hours,hero_level,land,", 0), 0u);
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << "header, the start and the end\n" << csv;
        // The newline before and the comma after tie 0.2500 to the first column, so a row has to
        // exist for the very end of the run.
        EXPECT_NE(csv.find("\n0.2500,"), std::string::npos) << csv;
        EXPECT_TRUE(fs::exists(runs / (std::string(stem) + ".json")));
    }
    // The short table: one line per strategy, the two seeds together.
    for (const char* strategy : {"careful", "spender"}) {
        // The leading newline ties the match to the start of a line, so the strategy's name
        // elsewhere in the output is not taken for its table row.
        const auto at = batch.out.find(std::string("\n") + strategy + " new ");
        ASSERT_NE(at, std::string::npos) << batch.out;
        // Cuts out the row without its newlines: with at = 10 and the next newline at 30, it takes
        // 30 - 10 - 1 = 19 characters from position 11.
        std::istringstream line(batch.out.substr(at + 1, batch.out.find('\n', at + 1) - at - 1));
        // Inside this loop, runs is the third word of the row and hides the directory path of the
        // same name.
        std::string name, start, runs;
        line >> name >> start >> runs;
        EXPECT_EQ(runs, "2") << line.str();
    }
    const std::string targets = ReadText(runs / "targets.md");
    EXPECT_NE(targets.find("| Target | Bound | careful | spender |"), std::string::npos) << targets;
    EXPECT_NE(targets.find("| First skill bought | ≤ 1 min | "), std::string::npos) << targets;
    if (drawing) {
        // The size limit rules out an image file that was created but left empty or nearly so.
        EXPECT_GT(fs::file_size(charts / "sim-charts.png"), 10000u);
    }

    // Works on the summaries the batch left behind, so it also shows that all 4 runs can be read
    // back.
    const ToolRun check = Tool("check --bound currency --runs " + Quote(runs));
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_NE(check.out.find("bound currency holds: no currency went negative in 4 runs"), std::string::npos)
        << check.out;
}

TEST(WayfarerSim, BadInputIsNamedAndNothingRuns) {
    testing_support::TempDir dir;
    const fs::path broken = dir.path() / "broken.save";
    // The closing of this temporary stream puts the text on disk before the tool is started on it.
    std::ofstream(broken) << "not a save";
    // An unknown strategy gives 1 from run but 2 from batch, so the code depends on the command as
    // well as on the mistake.
    const struct {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"run --strategy careful --hours 1 --from-save " + Quote(broken), 1, broken.string() + ": "},
        {"run --strategy hoarder --hours 1", 1, "no strategy \"hoarder\""},
        {"batch --strategies careful,hoarder --out " + Quote(dir.path() / "out"), 2,
         "no strategy \"hoarder\""},
        {"check --bound currency --runs " + Quote(dir.path()), 2, "no run summaries in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // The valid name comes first in that batch, so this shows that the whole list is checked
    // before the first run begins.
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "careful-new-s1.json"));
}

}  // namespace
