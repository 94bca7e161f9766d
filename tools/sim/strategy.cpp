// The strategies: the opening taps, the look at every check-in and what each kind of player does then.
#include "sim/strategy.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/runtime.h"
#include "exploration/explore_manager.h"
#include "exploration/fight_manager.h"
#include "exploration/location_data.h"
#include "items/inventory_slot_object.h"
#include "progression/explorer_skill.h"
#include "sim/observer.h"
#include "state/player.h"
#include "ui/button_manager.h"

namespace sim {
namespace {

// Plays the game through its own buttons, each found by its node path, so the paths here must
// match the names in the scene. AfterFrame is the only driver: it runs the opening until the first
// skill is bought, then takes one queued step a frame, and queues a new look when the check-in
// time has come. A look collects, equips, buys and at last moves the hero in the way of its
// persona. The maps leftLevel_, leftLand_ and hintLevel_ remember the hero level at each retreat,
// and the later looks ask them before going forward again.
const std::string kExploreScreen = "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen";
// Built from the constant above. Strings in one file are constructed in the order they are
// written, so a base path has to stay above the paths that use it.
const std::string kExploreButton = kExploreScreen + "/ExploreButton";
const std::string kNext = kExploreScreen + "/LevelProgress/Next";
const std::string kPrev = kExploreScreen + "/LevelProgress/Prev";
const std::string kMap = kExploreScreen + "/LevelProgress/Map";
const std::string kHintStory = kExploreScreen + "/Hint/Hint/Body/Story";
const std::string kMapCards = "MainCanvas/Screen/WorldLog/Cards";
const std::string kMapClose = "MainCanvas/Screen/WorldLog/Header/Close";
const std::string kDrawer = "MainCanvas/Screen/WorldCanvas/SkillDrawer";
const std::string kMainSkills = kDrawer + "/Pages/MainSkills/List";
const std::string kSpecialSkills = kDrawer + "/Pages/SpecialSkills/List";
const std::string kNavExplore = "MainCanvas/NavBar/Explore";
const std::string kNavHero = "MainCanvas/NavBar/Hero";
const std::string kNavInventory = "MainCanvas/NavBar/Inventory";
const std::string kNavMissions = "MainCanvas/NavBar/Missions";
const std::string kBagFull = "MainCanvas/NavBar/Inventory/Icon/Full";
const std::string kGrid = "MainCanvas/Screen/Inventory/InventoryGroup/Scroll/Grid";
const std::string kSellAll = "MainCanvas/Screen/Inventory/InventoryGroup/Footer/Buttons/SellAll";
const std::string kDetails = "Popups/ItemDetails";
const std::string kDetailsUse = kDetails + "/Panel/Buttons/Use";
const std::string kDetailsUpgrade = kDetails + "/Panel/Buttons/Upgrade";
const std::string kDetailsSell = kDetails + "/Panel/Buttons2/Sell";
const std::string kDetailsClose = kDetails + "/Panel/Top/Close";
// EquipBest reads this after pressing Use: when it shows, the item was not put on.
const std::string kDetailsRefused = kDetails + "/Panel/Message";
const std::string kConfirmYes = kDetails + "/Confirm/Card/Buttons/Yes";
const std::string kEquipmentTab = "MainCanvas/Screen/HeroCanvas/Tabs/HeroEquipment";
const std::string kEquipmentSlots = "MainCanvas/Screen/HeroCanvas/Pages/HeroEquipment/Equipment/Card/Slots";
const std::string kMissions = "MainCanvas/Screen/MissionsCanvas/List/Available";
const std::string kPopups = "Popups";
const std::string kDailyReward = "MainCanvas/TopBar/Row/DailyReward";
// Serves both as the key in the skill database and as the name of the entry in the main skill
// list.
const char* const kPathfinding = "Skill_2_Base";

// A player taps about three times a second.
constexpr double kTapInterval = 0.3;
// Careful players go back when they lose at least one fight in this many.
constexpr std::int64_t kLossShare = 5;
// Bounds on one look's presses of one kind, so a button that never stops taking presses cannot
// hold the run.
constexpr int kMaxPresses = 500;

// The same layout serves the main and the special list: only the list path and the entry name
// differ.
std::string SkillButton(const std::string& list, const std::string& key) {
    return list + "/" + key + "/Content/Row/LevelUpButton";
}

}  // namespace

// The number is the time between looks in game seconds, so 8 * 3600 is eight hours. The vector is
// built once and lives to the end of the program, which keeps the pointers FindStrategy hands out
// valid.
const std::vector<StrategyKind>& AllStrategies() {
    static const std::vector<StrategyKind> all = {
        {"idle-10m", Persona::Idle, 600,
         "looks every 10 minutes: buys skills, equips, sells a full bag, goes on"},
        {"idle-1h", Persona::Idle, 3600, "the same, looking every hour"},
        {"idle-8h", Persona::Idle, 8 * 3600, "the same, looking every 8 hours"},
        {"careful", Persona::Careful, 600,
         "looks every 10 minutes; goes back a level or a land after defeats, retries a hero level later"},
        {"eager", Persona::Eager, 60,
         "looks every minute; always takes the next level and the furthest open land, goes back where the "
         "defeat hint says"},
        {"spender", Persona::Spender, 60,
         "looks every minute and spends everything: skills, upgrades, special skills, item upgrades"},
    };
    return all;
}

// The match is exact, case included; null tells the caller that no such strategy exists.
const StrategyKind* FindStrategy(std::string_view name) {
    for (const auto& s : AllStrategies())
        if (s.name == name) return &s;
    return nullptr;
}

Strategy::Strategy(StrategyKind kind, engine::Runtime& runtime, Observer& observer)
    : kind_(std::move(kind)), runtime_(&runtime), observer_(&observer), hand_(runtime.root()) {
    // landNames_ keeps the order of the database, so a place in it is the land index used
    // throughout. The same names address the cards on the map. Without a manager or a database the
    // list stays empty and Travel refuses every index.
    explore_ = runtime.FindObjectOfType<ExploreManager>();
    if (explore_ && explore_->locationDatabase)
        for (const auto& location : explore_->locationDatabase->Missions)
            landNames_.push_back(location.LocationName);
}

void Strategy::Note(double gameTime, std::string what) {
    events_.emplace_back(gameTime, std::move(what));
}

void Strategy::AfterFrame(double gameTime) {
    // Nothing can be pressed through the loading screen.
    if (hand_.Find("LoadingScreen")) return;
    if (!openingDone_) {
        Opening(gameTime);
        return;
    }
    // The step is moved out before the pop, which destroys the entry in the queue. Queued steps go
    // before the check-in test, so a new look cannot start in the middle of one.
    if (!pending_.empty()) {
        auto step = std::move(pending_.front());
        pending_.pop_front();
        step(gameTime);
        return;
    }
    // The next look is counted from the start of this one: begun at 600.01 s with an interval of
    // 600, it comes due at 1200.01 s. CheckIn only fills the queue, so its first step runs a frame
    // later.
    if (gameTime + 1e-9 >= nextCheckIn_) {
        nextCheckIn_ = gameTime + kind_.checkInSeconds;
        CheckIn();
    }
}

// Leaves openingDone_ unset until the automatic exploring skill is owned: either the save already
// holds it, or a press here buys it.
void Strategy::Opening(double gameTime) {
    const auto* record =
        Player::ExplorerSkillDatabase ? Player::ExplorerSkillDatabase->find(kPathfinding) : nullptr;
    if (record && *record && (*record)->level > 0) {
        // A saved hero already explores on its own: the player just looks, now and then.
        openingDone_ = true;
        nextCheckIn_ = gameTime;
        return;
    }
    // Holds the taps to one every 0.3 s, which is about every 18th frame at 60 frames a second.
    if (gameTime + 1e-9 < nextTap_) return;
    nextTap_ = gameTime + kTapInterval;
    // Each tap tries to buy the skill first and falls back to exploring by hand. The purchase ends
    // the opening, and the first look follows a full interval later.
    if (hand_.Press(SkillButton(kMainSkills, kPathfinding))) {
        openingDone_ = true;
        nextCheckIn_ = gameTime + kind_.checkInSeconds;
        return;
    }
    hand_.Press(kExploreButton);
}

// Queues five steps for the next five frames. Each of the first three ends by opening the screen
// the following step works on, so their order cannot be changed alone.
void Strategy::CheckIn() {
    ++checkIns_;
    // One screen a frame, as a hand would go: the missions list fills in the frame after it opens.
    pending_.push_back([this](double) {
        CloseWindows();
        DailyReward();
        hand_.Press(kNavMissions);
    });
    pending_.push_back([this](double) {
        Missions();
        hand_.Press(kNavInventory);
    });
    pending_.push_back([this](double) {
        Items();
        hand_.Press(kNavExplore);
    });
    pending_.push_back([this](double) {
        BuySkills();
        // Only this persona spends beyond the main skills. BuySkills runs again at the end for
        // whatever can be bought by then, and returns at once if nothing can.
        if (kind_.persona == Persona::Spender) {
            BuyUpgrades();
            BuySpecialSkills();
            UpgradeEquipment();
            BuySkills();
        }
    });
    // Look() must come last: it sets the counts of wins and defeats back to zero, and Careful
    // reads them inside Progress.
    pending_.push_back([this](double t) {
        Progress(t);
        hand_.Press(kNavExplore);
        observer_->Look();
    });
}

void Strategy::CloseWindows() {
    // Windows over the game that a look finds open: what they pay is taken (never the ad choice),
    // then they are closed.
    for (int guard = 0; guard < kMaxPresses; ++guard) {
        // Searched anew on each pass, since the last press may have changed which windows are
        // shown. Each pass handles the first one found.
        engine::Node* popups = hand_.Find(kPopups);
        std::string open;
        if (popups)
            for (const auto& w : popups->children())
                if (hand_.Shown(kPopups + "/" + w->name())) {
                    open = kPopups + "/" + w->name();
                    break;
                }
        if (open.empty()) return;
        // The claim goes first because the window may be gone after the close. Its result does not
        // matter: a window with nothing to claim is closed all the same.
        if (const std::string claim = hand_.FindPressable(open, "Claim"); !claim.empty()) hand_.Press(claim);
        std::string close = hand_.FindPressable(open, "Close");
        if (close.empty()) close = hand_.FindPressable(open, "Ok");
        // A window that cannot be closed ends the whole search, since the next pass would find the
        // same one first.
        if (close.empty() || !hand_.Press(close)) return;
    }
}

// The press fails when the button cannot be used, and then there is nothing to collect. Otherwise
// CloseWindows claims and closes what it opened.
void Strategy::DailyReward() {
    if (!hand_.Press(kDailyReward)) return;
    CloseWindows();
}

void Strategy::Missions() {
    engine::Node* list = hand_.Find(kMissions);
    if (!list) return;
    // The names are copied first, because a press may change the children of the list while they
    // are being walked.
    std::vector<std::string> names;
    for (const auto& child : list->children()) names.push_back(child->name());
    for (const auto& name : names) hand_.Press(kMissions + "/" + name + "/Body/Buttons/TakeReward");
    // All rewards have been tried by now; of the missions on offer, only the first that accepts
    // the press is started.
    for (const auto& name : names)
        if (hand_.Press(kMissions + "/" + name + "/Body/Buttons/Start")) break;
}

void Strategy::Items() {
    // The bag is judged as found: the swaps below may leave room, but a full bag stays a reason to sell.
    const bool full = hand_.Shown(kBagFull);
    EquipBest();
    // The sale comes after EquipBest, so better items are worn before the bag is cleared.
    if (full) hand_.Press(kSellAll);
}

// Puts on items marked Best one at a time and searches the grid again after each, as a swap
// changes the bag and the marks. True means no mark is left, false that it had to give up.
bool Strategy::EquipBest() {
    for (int guard = 0; guard < kMaxPresses; ++guard) {
        engine::Node* grid = hand_.Find(kGrid);
        if (!grid) return false;
        std::string best;
        for (const auto& slot : grid->children())
            if (slot->activeInHierarchy() && hand_.Shown(kGrid + "/" + slot->name() + "/Best")) {
                best = kGrid + "/" + slot->name();
                break;
            }
        if (best.empty()) return true;
        if (!hand_.Press(best) || !hand_.Shown(kDetails)) return false;
        hand_.Press(kDetailsUse);
        if (hand_.Shown(kDetailsRefused)) {
            // A full bag has no room for the item taken off: make room first.
            hand_.Press(kDetailsClose);
            // After one sale the loop finds the marked item again and retries. Without anything to
            // sell it stops, or it would be refused at each pass.
            if (!SellOneWorse()) return false;
        }
    }
    return false;
}

// Goes through the taken tiles without a Best mark until one opens its details, and sells that
// one. False means no tile could be opened for sale.
bool Strategy::SellOneWorse() {
    engine::Node* grid = hand_.Find(kGrid);
    if (!grid) return false;
    for (const auto& slot : grid->children()) {
        const std::string path = kGrid + "/" + slot->name();
        const auto* tile = slot->Get<InventorySlotObject>();
        if (!tile || !tile->isTaken || hand_.Shown(path + "/Best")) continue;
        if (!hand_.Press(path) || !hand_.Shown(kDetails)) continue;
        hand_.Press(kDetailsSell);
        // The question does not come up for each item, so Yes is pressed only when shown. The
        // details are closed after it if they are still open, leaving the grid free for EquipBest.
        if (hand_.Shown(kConfirmYes)) hand_.Press(kConfirmYes);
        if (hand_.Shown(kDetails)) hand_.Press(kDetailsClose);
        return true;
    }
    return false;
}

// Buys the cheapest skill that can be pressed, then looks again, since each purchase can change
// the costs and the buttons. It ends when none is left or a press is refused.
void Strategy::BuySkills() {
    for (int guard = 0; guard < kMaxPresses; ++guard) {
        engine::Node* list = hand_.Find(kMainSkills);
        if (!list) return;
        std::string cheapest;
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (const auto& entry : list->children()) {
            const auto* skill = entry->Get<ExplorerSkill>();
            const std::string button = SkillButton(kMainSkills, entry->name());
            // Equal costs do not replace the choice: with 50, 20 and 20 the first entry at 20 is
            // taken.
            if (!skill || !hand_.CanPress(button) || skill->CurrentCost >= lowest) continue;
            lowest = skill->CurrentCost;
            cheapest = button;
        }
        if (cheapest.empty() || !hand_.Press(cheapest)) return;
    }
}

void Strategy::BuyUpgrades() {
    engine::Node* list = hand_.Find(kMainSkills);
    if (!list) return;
    for (const auto& entry : list->children()) {
        const std::string button =
            kMainSkills + "/" + entry->name() + "/Content/Upgrade/Row/BuyUpgradeButton";
        // A press that buys nothing (not enough experience) leaves the bank as it was.
        for (int guard = 0; guard < kMaxPresses; ++guard) {
            // The stop is told from the experience itself: a bank going from 500 to 380 earns
            // another press, one staying at 380 moves on to the next skill.
            const std::int64_t before = Player::PlayerCurrentExp;
            if (!hand_.Press(button) || Player::PlayerCurrentExp == before) break;
        }
    }
}

void Strategy::BuySpecialSkills() {
    // A tab under its lock only says what opens it.
    const engine::Node* tab = hand_.Find(kDrawer + "/Tabs/SpecialSkills");
    const auto* opener = tab ? tab->Get<ButtonManager>() : nullptr;
    // The tab is pressed last in the test, so a missing or locked one gets no press at all.
    if (!opener || opener->isLocked || !hand_.Press(kDrawer + "/Tabs/SpecialSkills")) return;
    for (int guard = 0; guard < kMaxPresses; ++guard) {
        engine::Node* list = hand_.Find(kSpecialSkills);
        if (!list) break;
        std::string cheapest;
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        for (const auto& entry : list->children()) {
            const auto* skill = entry->Get<ExplorerSkill>();
            const std::string button = SkillButton(kSpecialSkills, entry->name());
            if (!skill || !hand_.CanPress(button) || skill->CurrentCost >= lowest) continue;
            lowest = skill->CurrentCost;
            cheapest = button;
        }
        // Breaks where BuySkills returns, so that the main tab below is opened again in any case;
        // the main skills are bought once more later in the same look.
        if (cheapest.empty() || !hand_.Press(cheapest)) break;
    }
    hand_.Press(kDrawer + "/Tabs/MainSkills");
}

void Strategy::UpgradeEquipment() {
    // If the hero screen or its tab cannot be opened, the way back to the explore screen is still
    // taken, because the following steps of the look work there.
    if (!hand_.Press(kNavHero) || !hand_.Press(kEquipmentTab)) {
        hand_.Press(kNavExplore);
        return;
    }
    // One upgrade a slot in turn, so the silver spreads over the whole equipment.
    for (int round = 0; round < kMaxPresses; ++round) {
        bool any = false;
        for (const char* slot : {"Weapon", "Armor", "Boots", "Ring"}) {
            // A slot that opens no details is passed over in this round.
            if (!hand_.Press(kEquipmentSlots + "/" + slot + "/Slot") || !hand_.Shown(kDetails)) continue;
            if (hand_.Press(kDetailsUpgrade)) any = true;
            hand_.Press(kDetailsClose);
        }
        // A full round without one upgrade ends it. If only the ring took one in this round, all
        // four slots are tried again.
        if (!any) break;
    }
    hand_.Press(kNavExplore);
}

// A button can take presses without being lit, so being pressable is not enough: the style must be
// "primary" as well.
bool Strategy::NextLit() const {
    const engine::Node* next = hand_.Find(kNext);
    return next && hand_.CanPress(kNext) && next->layout.style == "primary";
}

// Returns 0 both for the first land and when the land is unknown, so callers cannot tell the two
// apart.
int Strategy::LandIndex() const {
    if (!explore_ || !explore_->CurrentLocation()) return 0;
    const auto it =
        std::find(landNames_.begin(), landNames_.end(), explore_->CurrentLocation()->LocationName);
    return it == landNames_.end() ? 0 : static_cast<int>(it - landNames_.begin());
}

// The field currentLocation holds the number of the level inside the land, counted from 0. It is
// also 0 when nothing is recorded for the land.
int Strategy::LevelNumber() const {
    if (!explore_ || !explore_->CurrentLocation() || !Player::locationData) return 0;
    const auto* record = Player::locationData->find(explore_->CurrentLocation()->LocationName);
    return record && *record ? (*record)->currentLocation : 0;
}

int Strategy::DesignedLevels(int landIndex) const {
    if (!explore_ || !explore_->locationDatabase) return 0;
    const auto& lands = explore_->locationDatabase->Missions;
    if (landIndex < 0 || landIndex >= static_cast<int>(lands.size())) return 0;
    return static_cast<int>(lands[static_cast<std::size_t>(landIndex)].ExloperDevelData.size());
}

// Asking opens the map if it is not shown yet, and leaves it open so that several lands can be
// asked in a row; closing it is up to the caller. An index outside the list is refused before the
// map is touched.
bool Strategy::TravelOpen(int landIndex) {
    if (landIndex < 0 || landIndex >= static_cast<int>(landNames_.size())) return false;
    if (!hand_.Shown(kMapCards) && !hand_.Press(kMap)) return false;
    return hand_.CanPress(kMapCards + "/" + landNames_[static_cast<std::size_t>(landIndex)] +
                          "/Buttons/Travel");
}

// Closes the map only when the journey did not start.
bool Strategy::Travel(int landIndex) {
    const bool open = TravelOpen(landIndex);
    if (open &&
        hand_.Press(kMapCards + "/" + landNames_[static_cast<std::size_t>(landIndex)] + "/Buttons/Travel"))
        return true;
    if (hand_.Shown(kMapCards)) hand_.Press(kMapClose);
    return false;
}

void Strategy::Progress(double gameTime) {
    const int land = LandIndex();
    switch (kind_.persona) {
        case Persona::Careful:
            Careful(gameTime);
            return;
        case Persona::Eager:
            Eager(gameTime);
            return;
        case Persona::Idle:
        case Persona::Spender:
            if (NextLit()) hand_.Press(kNext);
            // Levels count from 0, so a land of 10 levels is done at number 9. The number is read
            // after the press on Next, and Travel refuses the index past the last land.
            if (LevelNumber() >= DesignedLevels(land) - 1 && Travel(land + 1))
                Note(gameTime, "travels to " + landNames_[static_cast<std::size_t>(land + 1)]);
            return;
    }
}

void Strategy::Eager(double gameTime) {
    if (FollowHint(gameTime)) return;
    const int land = LandIndex();
    // Sent back by the hint, it climbs again one level for each hero level gained since.
    const auto held = [this, land] {
        const auto it = hintLevel_.find(land);
        if (it == hintLevel_.end()) return false;
        const auto& [target, from, heroLevel] = it->second;
        // Sent from level 6 to 3 at hero level 10, the hero may stand at level 5 once it has hero
        // level 12. At 13 the sum reaches 6, the level it came from, and the entry is dropped.
        const int allowed = target + std::max(0, Player::PlayerLevel - heroLevel);
        if (allowed >= from) {
            hintLevel_.erase(it);
            return false;
        }
        return LevelNumber() >= allowed;
    };
    for (int guard = 0; guard < kMaxPresses && NextLit() && !held(); ++guard) hand_.Press(kNext);
    // Goes from the furthest land down to the one after the current. A land left at hero level 10
    // is passed over until the hero is level 11.
    for (int to = static_cast<int>(landNames_.size()) - 1; to > land; --to) {
        const auto left = leftLand_.find(to);
        if (left != leftLand_.end() && Player::PlayerLevel <= left->second) continue;
        if (TravelOpen(to)) {
            Travel(to);
            Note(gameTime, "travels to " + landNames_[static_cast<std::size_t>(to)]);
            return;
        }
    }
    // No land was open, but TravelOpen may have left the map on the screen.
    if (hand_.Shown(kMapCards)) hand_.Press(kMapClose);
}

// True means a hint is showing and this look is settled, so Eager neither climbs nor travels, even
// when no step back was possible.
bool Strategy::FollowHint(double gameTime) {
    if (!hand_.Shown(kHintStory)) return false;
    const engine::Node* node = hand_.Find(kHintStory);
    const auto* story = node ? node->Get<engine::Label>() : nullptr;
    if (!story) return false;
    const int land = LandIndex();
    const std::string from = landNames_.empty() ? std::string{} : landNames_[static_cast<std::size_t>(land)];
    if (story->term() == FightManager::kHintLevelTerm) {
        const int target = std::atoi(story->Parameter("LEVEL").c_str());
        if (LevelNumber() <= target) return true;  // already there: the hint waits for a win
        const int level = LevelNumber();
        for (int guard = 0; guard < kMaxPresses && LevelNumber() > target; ++guard)
            if (!hand_.Press(kPrev)) break;
        // Stores the level really reached, not the target, because a refused press can end the
        // loop early. Eager works out from this entry how far it may climb again.
        hintLevel_[land] = {LevelNumber(), level, Player::PlayerLevel};
        Note(gameTime, "the hint sends it back from " + from + " level " + std::to_string(level) +
                           " to level " + std::to_string(LevelNumber()));
        return true;
    }
    if (story->term() == FightManager::kHintLandTerm) {
        const std::string to = story->Parameter("LAND");
        const auto it = std::find(landNames_.begin(), landNames_.end(), to);
        // A name that is not on the list, or the land the hero is already in, leaves it where it
        // is.
        if (it == landNames_.end() || to == from) return true;
        if (Travel(static_cast<int>(it - landNames_.begin()))) {
            // `land` was read before the journey, so the entry belongs to the land just left.
            leftLand_[land] = Player::PlayerLevel;
            Note(gameTime, "the hint sends it back from " + from + " to " + to);
        }
        return true;
    }
    // Nowhere to go back to: it stays and grows stronger.
    return true;
}

void Strategy::Careful(double gameTime) {
    const int land = LandIndex();
    const int level = LevelNumber();
    const Observer::SinceLook seen = observer_->sinceLook();
    // With 4 wins, 1 defeat is enough: 1 * 5 >= 5. With 5 wins it is not, as 5 < 6. The first
    // condition is needed because without any fight the second would read 0 >= 0.
    const bool losing = seen.deaths > 0 && seen.deaths * kLossShare >= seen.kills + seen.deaths;
    if (losing) {
        // The retreat is one level, or one land when the hero is already at level 0. At level 0 of
        // the first land there is nowhere to go, and it stays.
        if (level > 0 && hand_.Press(kPrev)) {
            leftLevel_[{land, level}] = Player::PlayerLevel;
            Note(gameTime, "goes back from " + landNames_[static_cast<std::size_t>(land)] + " level " +
                               std::to_string(level) + " after " + std::to_string(seen.deaths) +
                               " defeats and " + std::to_string(seen.kills) + " wins");
        } else if (level == 0 && land > 0 && Travel(land - 1)) {
            leftLand_[land] = Player::PlayerLevel;
            Note(gameTime, "goes back from " + landNames_[static_cast<std::size_t>(land)] + " to " +
                               landNames_[static_cast<std::size_t>(land - 1)] + " after " +
                               std::to_string(seen.deaths) + " defeats and " + std::to_string(seen.kills) +
                               " wins");
        }
        // A losing look ends here even without a retreat, so it cannot go forward with the same
        // counts.
        return;
    }
    // Works on both maps, whose values are the hero level at the retreat. Left at hero level 12, a
    // place is open again from 13.
    const auto tooSoon = [](const auto& left, const auto& key) {
        const auto it = left.find(key);
        return it != left.end() && Player::PlayerLevel <= it->second;
    };
    // Asks about the level it would enter, the same key that was stored on leaving it: after going
    // back from 5 to 4, the entry for 5 decides.
    if (NextLit() && !tooSoon(leftLevel_, std::pair{land, level + 1})) hand_.Press(kNext);
    if (LevelNumber() >= DesignedLevels(land) - 1 && !tooSoon(leftLand_, land + 1) && Travel(land + 1))
        Note(gameTime, "travels to " + landNames_[static_cast<std::size_t>(land + 1)]);
}

}  // namespace sim
