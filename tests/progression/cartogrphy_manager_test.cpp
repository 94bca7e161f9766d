// The cartography panel through the whole game: sources bought with silver pay their income every
// game second into the explored location and the ascension; the ascension window resets the maps
// for a lasting bonus and a skill point, kept across a restart; the skills page spends the points.
#include "progression/cartogrphy_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/button.h"
#include "engine/label.h"
#include "progression/cart_skill.h"
#include "progression/cartogrphy_skill.h"
#include "progression/get_player_stats.h"
#include "scene/game_app.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/save_backups.h"
#include "support/game_fixture.h"

namespace {

// Node paths from the root of the scene. The two list paths end in a slash so that a key can be
// appended directly, while the panel path does not, so its users add their own.
constexpr const char* kOpen =
    "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/LevelProgress/Cartography";
constexpr const char* kPanel = "MainCanvas/Screen/WorldCanvas/Cartography";
constexpr const char* kSources = "MainCanvas/Screen/WorldCanvas/Cartography/Pages/Main/List/";
constexpr const char* kAscend =
    "MainCanvas/Screen/WorldCanvas/Cartography/Pages/Main/Ascension/Row/AscendButton";
constexpr const char* kSkills = "MainCanvas/Screen/WorldCanvas/Cartography/Pages/Skills/";

// Drives the real game by node paths and reads the results from the static fields of Player. Those
// fields outlive one app object, which is why a state meant to come from a save is written, saved
// by quitting and loaded again instead of being set and used directly.
struct Cartography : testing_support::GameFixture {
    // Through the loading sequence: the panel exists and earns.
    void Launch() {
        settings.seed = 3;
        LaunchAndLoad();
    }
    // A saved hero whose cartography is set by `seed`, launched again from that save. The hero
    // does not explore, so the income is the only source of location points.
    void Seeded(const std::function<void()>& seed) {
        // The first launch creates the Player records, such as the Murgia location, that the lines
        // below and the seed write into. The seed runs last, so it can override these defaults,
        // and the restart then passes all of it through the save, so the panel starts up with the
        // loaded values.
        Launch();
        Player::isNextStart = true;
        Player::isTutorialFinish = true;  // a hero who has played: no guided step holds the buttons
        Player::PlayerName = "Mira";
        Player::locationData->at("Murgia")->maxUnlockedLocation = 3;  // the panel's button is open
        seed();
        Restart();
    }
    // Quit returns an empty string on success. The old app is destroyed before the next launch
    // builds a new one, so node and component pointers taken earlier must not be used after this
    // call. A failed assertion here leaves this helper but not the test that called it.
    void Restart() {
        ASSERT_EQ(app->Quit(), "");
        app.reset();
        Launch();
    }
    // Null both for a missing node and for a node without a button. Press turns that into false,
    // but a test that reads a field straight from the result needs the node to exist.
    engine::Button* Button(const std::string& path) {
        auto* n = app->root().Find(path);
        return n ? n->Get<engine::Button>() : nullptr;
    }
    // Returns whether the click was accepted. Game time moves on even after a refused click, so
    // labels and buttons read afterwards are up to date, and income may have been paid in between.
    bool Press(const std::string& path) {
        auto* b = Button(path);
        const bool clicked = b && b->Click();
        app->Advance(0.4);  // one panel refresh
        return clicked;
    }
    // The marker text keeps a missing node or label apart from a label that is empty, and it shows
    // up in the failure output.
    std::string Text(const std::string& path) {
        auto* n = app->root().Find(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<none>";
    }
    static int Level(const char* source) { return Player::CartographyData->at(source)->level; }
    // Looked up again at each call, so it stays right after a restart has replaced the panel. The
    // panel must exist, as nothing here checks for null.
    CartogrphyManager& Manager() { return *app->root().Find(kPanel)->Get<CartogrphyManager>(); }
    // The first source of the content, the one a new hero buys first.
    const CartData& First() { return Manager().Database.Skills.front(); }
};

TEST_F(Cartography, ABoughtSourcePaysItsIncomeWithTheMapBonusEveryGameSecondForADay) {
    Seeded([] {
        Player::PlayerSilver = 100000;
        // One short of 1000: the first source adds an income of 1, which brings the base to
        // exactly 1000, and the 12.5 percent bonus then gives a whole 1125 with nothing cut off.
        Player::CartographyIncome = 1000 - 1;
        Player::CartMapBonus = 12.5f;
    });
    EXPECT_EQ(CartogrphyManager::GetIncome(), 1123);  // trunc(0.125 x 999 + 999)
    ASSERT_TRUE(Press(kOpen));
    const CartData& first = First();
    // The title and the income are fixed expectations about the shipped content. Stopping here
    // tells a change of content apart from a fault in the income sums that follow.
    ASSERT_EQ(first.TitleKey, "CART_SOURCE_SKETCHES");
    ASSERT_EQ(first.Income, 1) << "the income below counts on it";
    const std::string buy = std::string(kSources) + first.TitleKey + "/BuyButton";
    EXPECT_EQ(Text(buy + "/Cost"), CurrencyConverter::CurrencyToString(first.StartCost));
    ASSERT_TRUE(Press(buy));
    EXPECT_EQ(Player::PlayerSilver, 100000 - first.StartCost);
    EXPECT_EQ(Level("CART_SOURCE_SKETCHES"), 1);
    EXPECT_EQ(Player::CartographyIncome, 1000);
    EXPECT_EQ(CartogrphyManager::GetIncome(), 1125);
    // The next level costs StartCost x (1 + Multiplier x 1).
    const int second = static_cast<int>(first.Multiplier * static_cast<float>(first.StartCost) +
                                        static_cast<float>(first.StartCost));
    EXPECT_EQ(Text(buy + "/Cost"), CurrencyConverter::CurrencyToString(second));
    EXPECT_EQ(Text(std::string(kSources) + "CART_SOURCE_SKETCHES/Text/Line/Level"), "Level 1");

    // Taken after the purchase, because payments before it used the old rate of 1123. From here on
    // each payment is 1125, and the remainder check below depends on that.
    const auto points = Player::ThisAscensionCartographyIncome;
    const auto total = Player::AllCartographyIncome;
    const auto location = Player::locationData->at("Murgia")->currentPoints;
    // A day of game time in frames of one game second, with one fixed tick (the top bar's redraw) a
    // frame instead of fifty: the income routine runs on frames, not ticks.
    app->runtime().setFixedStep(1.0);
    // At scale 60, advancing 86400 / 60 = 1440 seconds passes a whole day of game time.
    app->runtime().time().setTimeScale(60);
    app->Advance(86400.0 / 60);
    app->runtime().time().setTimeScale(1);
    app->runtime().setFixedStep(engine::Runtime::kDefaultFixedStep);
    const auto paid = Player::ThisAscensionCartographyIncome - points;
    // No remainder means that whole payments of 1125 arrived. The count of them may be off by one,
    // as a payment can fall on either edge of the measured span. A full day gives 86400 x 1125 =
    // 97,200,000 points.
    EXPECT_EQ(paid % 1125, 0) << paid;
    EXPECT_NEAR(static_cast<double>(paid / 1125), 86400.0, 1.0);
    // The same payment goes to three counters: this ascension, the lifetime total and the location
    // being explored. They have to grow by equal amounts.
    EXPECT_EQ(Player::AllCartographyIncome - total, paid);
    EXPECT_EQ(Player::locationData->at("Murgia")->currentPoints - location, paid);
    EXPECT_TRUE(Button(kAscend)->interactable) << "97 M points passed the 50 k threshold";
}

TEST_F(Cartography, SilverShortOfThePriceLeavesTheButtonOffAndAPressDoesNothing) {
    Seeded([] { Player::PlayerSilver = 0; });
    // One silver below the price, the closest amount that must still be refused. The price is read
    // from the content that the running panel has loaded.
    Player::PlayerSilver = First().StartCost - 1;
    ASSERT_TRUE(Press(kOpen));
    auto* buy = Button(std::string(kSources) + "CART_SOURCE_SKETCHES/BuyButton");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->interactable);
    auto* entry = app->root().Find(std::string(kSources) + "CART_SOURCE_SKETCHES")->Get<CartogrphySkill>();
    // Calls the purchase directly, past the disabled button, to show that the method checks the
    // price itself and takes neither silver nor grants a level or income.
    entry->LevelUp();
    EXPECT_EQ(Player::PlayerSilver, First().StartCost - 1);
    EXPECT_EQ(Level("CART_SOURCE_SKETCHES"), 0);
    EXPECT_EQ(Player::CartographyIncome, 0);
    // A new game earns nothing until something is bought.
    const auto before = Player::ThisAscensionCartographyIncome;
    app->Advance(10);
    EXPECT_EQ(Player::ThisAscensionCartographyIncome, before);
    EXPECT_EQ(Player::MaxThisAscensionCartographyIncome, 50000);
}

TEST_F(Cartography, PricesGrowByLevelAndAHugeLevelStopsAtTheTopInsteadOfTurningNegative) {
    // Start cost 300 and multiplier 1, so the price is 300 x (1 + level): level 5 costs 1800. A
    // negative level is priced like level 0, and level 100,000,000 would cost about 30 billion,
    // more than an int holds, so the largest int is expected.
    const CartData source{"S", "Icon", 0, 1, 300, 1.0f};
    const struct {
        int level;
        int price;
    } cases[] = {{0, 300}, {1, 600}, {5, 1800}, {-4, 300}, {100000000, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        CartographyPlayerData rec;
        rec.level = c.level;
        EXPECT_EQ(CartogrphyManager::SetSkillCost(rec, source), c.price) << c.level;
    }
    // Half the 64-bit maximum with a 100 percent bonus doubles to nearly the whole 64-bit range,
    // far above what an int holds, so the result has to stop at the top of int.
    Player::CartographyIncome = std::numeric_limits<std::int64_t>::max() / 2;
    Player::CartMapBonus = 100.f;
    EXPECT_EQ(CartogrphyManager::GetIncome(), std::numeric_limits<int>::max());
    // A bonus outside 0..100 from an edited save counts as the nearest end, never below the base.
    Player::CartographyIncome = 1000;
    // A bonus of -250 counts as 0 and leaves 1000, and 400 counts as 100 and doubles it. NaN also
    // has to end as 0; it compares false with both limits, so a change to the range check can
    // easily let it through. The float values keep all three pairs of one type, which the braced
    // list needs.
    for (const auto& [bonus, income] :
         {std::pair{-250.f, 1000}, std::pair{400.f, 2000}, std::pair{NAN, 1000}}) {
        Player::CartMapBonus = bonus;
        EXPECT_EQ(CartogrphyManager::GetIncome(), income) << bonus;
    }
    // The extreme values sit in static fields, so they are cleared here rather than left for
    // whatever runs next.
    Player::ResetToStart();
}

TEST_F(Cartography, AscendingResetsTheMapsForTheBonusAndAPointWhichARestartKeeps) {
    Seeded([] {
        Player::PlayerSilver = 100;
        (*Player::CartographyData)["CART_SOURCE_SKETCHES"] = std::make_shared<CartographyPlayerData>();
        Player::CartographyData->at("CART_SOURCE_SKETCHES")->level = 7;
        Player::CartographyIncome = 0;  // nothing more arrives while the test looks
        // One point below the 50000 that a first ascension needs.
        Player::ThisAscensionCartographyIncome = 49999;
        Player::AllCartographyIncome = 123456;
        (*Player::CartSkillsData)["CartSkill_2"] = std::make_shared<CartSkillData>();
        Player::CartSkillsData->at("CartSkill_2")->Level = 2;
    });
    ASSERT_TRUE(Press(kOpen));
    EXPECT_FALSE(Button(kAscend)->interactable) << "one point short";
    // Goes past the disabled button: the method has to refuse by itself when the threshold is not
    // met.
    app->root().Find(kPanel)->Get<CartogrphyManager>()->Ascend();
    EXPECT_EQ(Player::allCartAscend, 0);

    Player::ThisAscensionCartographyIncome = 60000;
    // The points were written directly, so the panel needs one refresh before its preview and its
    // button follow them.
    app->Advance(0.4);
    // The gain is the points divided by the bonus multiplier times 50000. With a multiplier of
    // 0.1, 60000 points would give 60000 / 5000 = 12 percent. The preview rounds to a whole
    // number, while the bonus granted below keeps its fraction.
    const long long preview = std::llround(60000.0 / (Manager().NextAscendBonusMultiplier * 50000.0));
    EXPECT_EQ(Text(std::string(kPanel) + "/Pages/Main/Ascension/Row/Preview"),
              "Ascending now adds +" + std::to_string(preview) + "% map bonus");
    ASSERT_TRUE(Press(kAscend));
    ASSERT_NE(app->root().Find("Popups/AscendWindow"), nullptr) << "the window asks first";
    EXPECT_EQ(Player::allCartAscend, 0);
    // Counted after the window has opened and before it is confirmed, so the one extra backup
    // comes from the confirmation.
    const auto backups = SaveBackups(dir.path()).List().size();
    ASSERT_TRUE(Press("Popups/AscendWindow/Buttons/Confirm"));
    EXPECT_EQ(app->root().Find("Popups/AscendWindow"), nullptr);
    EXPECT_EQ(SaveBackups(dir.path()).List().size(), backups + 1) << "the save before it is kept";

    const float bonusMultiplier = Manager().NextAscendBonusMultiplier;
    // The next threshold is the old one raised by its multiplier: with 0.5, 50000 would become
    // 75000. The sum is done in float and then truncated.
    const auto threshold = static_cast<std::int64_t>(Manager().NextAscendMaxMultiplier * 50000.f + 50000.f);
    EXPECT_FLOAT_EQ(Player::CartMapBonus, 60000.f / (bonusMultiplier * 50000.f));
    EXPECT_EQ(Player::allCartAscend, 1);
    EXPECT_EQ(Player::CartUnusedPoints, 1);
    EXPECT_EQ(Player::CartographyIncome, 0);
    // Still zero after the refresh inside Press because the income was seeded as zero; with a
    // running income, new points could already have arrived.
    EXPECT_EQ(Player::ThisAscensionCartographyIncome, 0);
    EXPECT_EQ(Player::MaxThisAscensionCartographyIncome, threshold);
    EXPECT_EQ(Level("CART_SOURCE_SKETCHES"), 0);
    EXPECT_EQ(Text(std::string(kSources) + "CART_SOURCE_SKETCHES/BuyButton/Cost"),
              CurrencyConverter::CurrencyToString(First().StartCost));
    EXPECT_EQ(Text(std::string(kSources) + "CART_SOURCE_SKETCHES/Text/Line/Level"), "Level 0");
    // From here on, what an ascension must leave alone: the lifetime total, the skill levels
    // already bought and the silver.
    EXPECT_EQ(Player::AllCartographyIncome, 123456);
    EXPECT_EQ(Player::CartSkillsData->at("CartSkill_2")->Level, 2);
    EXPECT_EQ(Player::PlayerSilver, 100);
    EXPECT_EQ(Text(std::string(kSkills) + "Head/Text/Points"), "Skill points: 1") << "spendable at once";

    // Copied before the restart, since the static field is loaded anew from the save and has to be
    // compared with its earlier value.
    const float bonus = Player::CartMapBonus;
    Restart();
    EXPECT_FLOAT_EQ(Player::CartMapBonus, bonus);
    EXPECT_EQ(Player::allCartAscend, 1);
    EXPECT_EQ(Player::CartUnusedPoints, 1);
    EXPECT_EQ(Player::MaxThisAscensionCartographyIncome, threshold);
    // With a base of 100 the bonus percentage is also the number of points it adds, so a bonus of
    // 12 would give 112. This shows that the loaded bonus is applied and not merely stored.
    Player::CartographyIncome = 100;
    EXPECT_EQ(CartogrphyManager::GetIncome(), static_cast<int>(bonus / 100.f * 100.f + 100.f));
}

TEST_F(Cartography, LaterAscensionsDivideByMoreAndTheBonusStopsAtExactlyAHundred) {
    // The content's multipliers, read from a first launch.
    Launch();
    // Read before the table, which needs it for its expected values. The pointer of the same name
    // inside the loop hides this float there.
    const float m = Manager().NextAscendBonusMultiplier;
    const auto threshold = static_cast<std::int64_t>(Manager().NextAscendMaxMultiplier * 90000.f + 90000.f);
    // The divisor grows by 3000 for each earlier ascension: 53000 after one and 56000 after two,
    // against 50000 for the first. The new gain is added to the bonus already held, as the 10 in
    // the second case shows. The last case would go far past the limit and has to end at exactly
    // 100.
    const struct {
        int ascensions;
        float bonus;
        long long points;
        float expected;
    } cases[] = {
        {1, 0.f, 106000, 106000.f / (m * 53000.f)},
        {2, 10.f, 112000, 10.f + 112000.f / (m * 56000.f)},
        {5, 99.f, 90000000, 100.f},
    };
    for (const auto& c : cases) {
        Seeded([&c] {
            Player::allCartAscend = c.ascensions;
            Player::CartMapBonus = c.bonus;
            Player::ThisAscensionCartographyIncome = c.points;
            // Below the points of all three cases, so none is refused. The next threshold grows
            // from this saved value and not from 50000: with a multiplier of 0.5 it would be
            // 135000.
            Player::MaxThisAscensionCartographyIncome = 90000;
        });
        auto* m = app->root().Find(kPanel)->Get<CartogrphyManager>();
        m->Ascend();
        EXPECT_FLOAT_EQ(Player::CartMapBonus, c.expected) << c.ascensions;
        EXPECT_EQ(Player::MaxThisAscensionCartographyIncome, threshold);
    }
}

TEST_F(Cartography, AThresholdMissingFromTheSaveIsTheNewGameOneNotAFreeAscension) {
    Seeded([] { Player::MaxThisAscensionCartographyIncome = 0; });
    EXPECT_EQ(Player::MaxThisAscensionCartographyIncome, 50000);
    // With a threshold of 0 kept from the save, a hero without points would pass the check and
    // gain a skill point for nothing.
    app->root().Find(kPanel)->Get<CartogrphyManager>()->Ascend();
    EXPECT_EQ(Player::CartUnusedPoints, 0);
}

TEST_F(Cartography, SpendingTheLastPointTurnsEverySkillButtonOffAndTheLevelSpeedsTheSteps) {
    Seeded([] { Player::CartUnusedPoints = 1; });
    ASSERT_TRUE(Press(kOpen));
    ASSERT_TRUE(Press(std::string(kPanel) + "/Tabs/Skills"));
    // Taken before the purchase with the same argument of 5, so the later difference of 0.3 comes
    // from the one level of CartSkill_1 alone. A smaller value means faster steps.
    const float before = GetPlayerStats::GetPlayerExplorerStepSpeed(5.f);
    for (const char* key : {"CartSkill_1", "CartSkill_2", "CartSkill_3"})
        EXPECT_TRUE(Button(std::string(kSkills) + key + "/LevelUpButton")->interactable) << key;
    ASSERT_TRUE(Press(std::string(kSkills) + "CartSkill_1/LevelUpButton"));
    EXPECT_EQ(Player::CartSkillsData->at("CartSkill_1")->Level, 1);
    EXPECT_EQ(Player::CartUnusedPoints, 0);
    EXPECT_EQ(Text(std::string(kSkills) + "CartSkill_1/Level/Value"), "1");
    EXPECT_EQ(Text(std::string(kSkills) + "Head/Text/Points"), "Skill points: 0");
    EXPECT_NEAR(GetPlayerStats::GetPlayerExplorerStepSpeed(5.f), before - 0.3f, 1e-5);
    for (const char* key : {"CartSkill_1", "CartSkill_2", "CartSkill_3"}) {
        EXPECT_FALSE(Button(std::string(kSkills) + key + "/LevelUpButton")->interactable) << key;
        // Direct calls with no points left must neither raise a level nor take the points below
        // zero, whatever the state of the button.
        app->root().Find(std::string(kSkills) + key)->Get<CartSkill>()->LevelUp();
    }
    EXPECT_EQ(Player::CartSkillsData->at("CartSkill_1")->Level, 1);
    EXPECT_EQ(Player::CartSkillsData->at("CartSkill_2")->Level, 0);
    EXPECT_EQ(Player::CartUnusedPoints, 0);
}

TEST_F(Cartography, TheCloseButtonSlidesThePanelOutAndItsButtonBringsItBack) {
    Seeded([] {});
    auto* panel = app->root().Find(kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->layout.offsetX, -1100.f) << "made out of view at start-up";
    ASSERT_TRUE(Press(kOpen));
    // Long enough for the slide to finish, so the offset is compared at its resting place and not
    // on the way.
    app->Advance(1.2);
    EXPECT_FLOAT_EQ(panel->layout.offsetX, 0.f);
    ASSERT_TRUE(Press(std::string(kPanel) + "/Header/Close"));
    app->Advance(1.2);
    EXPECT_FLOAT_EQ(panel->layout.offsetX, -1100.f);
    // Out of view is not enough: the whole group is switched off too, so the buttons of the closed
    // panel do not respond.
    EXPECT_FALSE(panel->Get<engine::Group>()->interactable);
    // Still earning and refreshing while out of view, and made once.
    EXPECT_TRUE(panel->Get<CartogrphyManager>()->isEarning());
    ASSERT_TRUE(Press(kOpen));
    app->Advance(1.2);
    EXPECT_FLOAT_EQ(panel->layout.offsetX, 0.f);
    EXPECT_EQ(app->runtime().FindObjectsOfType<CartogrphyManager>().size(), 1u);
}

}  // namespace
