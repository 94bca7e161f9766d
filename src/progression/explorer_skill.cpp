// Explorer skill entry: set-up, purchases with experience, the hero-level transfer and the upgrade track.
#include "progression/explorer_skill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/int_math.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "progression/explorer_skill_manager.h"
#include "progression/explorer_skill_view.h"
#include "progression/get_player_stats.h"
#include "progression/hero_level_up.h"
#include "progression/progression_exploration.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/player_main_panel.h"

namespace {

// The amount passes through a double, which is exact for whole numbers up to 2^53; beyond that the
// text may be slightly off, but the stored amount is untouched.
std::string Formatted(std::int64_t amount) {
    return CurrencyConverter::CurrencyToString(static_cast<double>(amount));
}

int SkillLevelOf(const char* key) {
    // The lookup can fail in two ways, a missing key or a stored null; both count as level 0.
    const auto* record = Player::ExplorerSkillDatabase->find(key);
    return record && *record ? (*record)->level : 0;
}

}  // namespace

// Runs once per entry. The record has to exist before the price is set, and the saved upgrade
// track has to match the content before checkUpgrades walks it.
void ExplorerSkill::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    if (engine::Runtime::HasCurrent()) {
        auto& rt = engine::Runtime::Current();
        if (!playerMainPanel) playerMainPanel = rt.FindObjectOfType<PlayerMainPanel>();
        // The leading colons name the type; inside this class the plain name means the member.
        if (!HeroLevelUP) HeroLevelUP = rt.FindObjectOfType<::HeroLevelUP>();
        if (!skillManager) skillManager = rt.FindObjectOfType<ExplorerSkillManager>();
    }
    if (auto* v = explorerSkillView) {
        if (v->NameLabel) v->NameLabel->SetTerm(SkillName);
        if (v->DescriptionLabel) v->DescriptionLabel->SetTerm(Desctiption);
        if (v->CostLabel) v->CostLabel->SetText(CurrencyConverter::CurrencyToString(CurrentCost));
        if (v->SkillIcon) v->SkillIcon->picture = SkillIcon;
    }

    // Stays true when there is no record yet, which matches the flag CreateNewData stores.
    bool isFirstLoad = true;
    if (const auto* record = Player::ExplorerSkillDatabase->find(SkillID); record && *record)
        isFirstLoad = (*record)->isFirstLoad;
    else
        CreateNewData();
    SetNewCostAndBookLevel(isFirstLoad);

    if (isSpecial) return;  // a special skill leaves its upgrade area as designed
    // A skill without an upgrade track hides the whole area and needs neither stars nor a lock.
    if (!upgrades) {
        if (explorerSkillView && explorerSkillView->upgradeMainParent)
            explorerSkillView->upgradeMainParent->Hide();
        return;
    }
    if (!Upgrades.empty()) {
        auto& record = EnsureRecord();
        if (!record.Upgrades) record.Upgrades = NewList<Ref<ExplorerSkillUpgrade>>();
        auto& track = *record.Upgrades;
        if (track.size() != Upgrades.size()) {
            // The saved track follows the content's length: the steps both share keep what was
            // bought, missing ones come from the content, and extra ones (never buyable, as
            // purchases only walk the content's steps) go. Appending a whole track instead
            // would grow it by one track per start.
            const std::size_t kept = std::min(track.size(), Upgrades.size());
            track.resize(kept);
            // Each missing step becomes a new object, so unlocking it changes the player's record
            // and not the content. With 2 saved steps and 5 in the content, steps 2 to 4 are
            // added.
            for (std::size_t i = kept; i < Upgrades.size(); ++i)
                track.push_back(std::make_shared<ExplorerSkillUpgrade>(Upgrades[i]));
            for (auto& step : track)
                if (!step) step = std::make_shared<ExplorerSkillUpgrade>();
        }
        checkUpgrades();
    }
    checkUnlockedUpgrade();
}

// The order matters: CurrentCost keeps the old price until SetNewCostAndBookLevel, while the
// record already holds the next one. The early returns come before the payment, so a refused
// purchase costs nothing.
void ExplorerSkill::LevelUp() {
    if (SkillLevel == std::numeric_limits<int32_t>::max()) return;  // a saved level at the very top
    if (isMaxed()) return;
    // The old price pays: it leaves the bank and becomes hero-level experience.
    if (!RemoveExpFromBank(CurrentCost)) {
        engine::Log::Debug("Za malo kasy");
        return;
    }
    auto& record = EnsureRecord();
    SkillLevel += 1;
    record.level = SkillLevel;
    // The next price builds on the last stored one, so it compounds and loses its fraction at each
    // step: at a multiplier of 1.5, 100 becomes 150, 225, then 337.
    record.currentCost = engine::TruncToInt64(CostMultiplier * static_cast<float>(record.currentCost));
    if (explorerSkillView && explorerSkillView->CostLabel)
        explorerSkillView->CostLabel->SetText(Formatted(record.currentCost));

    // Must run before CurrentCost is replaced below, or the hero would be credited with the next
    // price and not the one paid.
    AddToCurrentLevel(CurrentCost);
    // Follows the hero's own level-up, so the indicator judges the experience left after it.
    CheckPlayerLevelUp();
    if (skillManager) skillManager->CheckCost();
    // The flag was cleared during set-up, so this normally takes the saved branch and copies the
    // new price from the record into CurrentCost.
    SetNewCostAndBookLevel(record.isFirstLoad);
    if (explorerSkillView && explorerSkillView->LevelUpAnim)
        explorerSkillView->LevelUpAnim->Play(ExplorerSkillView::kLevelUpClip);
    StartExploreAfterFirstPurchase();
}

// Buys at most one step per press, then redraws the track. Both lengths bound the loop, so neither
// list is read past its end.
void ExplorerSkill::BuyUpgrade() {
    auto& record = EnsureRecord();
    auto& track = *record.Upgrades;
    for (std::size_t i = 0; i < track.size() && i < Upgrades.size(); ++i) {
        auto& step = *track[i];
        // The unlocked test comes first and short-circuits, so a step already owned never reaches
        // the payment.
        if (step.isUnlocked || !Wallet::Spend(Player::PlayerCurrentExp, Upgrades[i].Cost)) continue;
        step.isUnlocked = true;
        // Boosts add up in the record: steps of 10 and 20 leave 30.
        record.UpgradeBoost = Wallet::Add(record.UpgradeBoost, Upgrades[i].boost);
        break;
    }
    checkUpgrades();
}

// Replaces whatever is stored under SkillID, so it is called only when no usable record was found.
// The first-load flag makes SetNewCostAndBookLevel start from the base price.
void ExplorerSkill::CreateNewData() {
    auto record = std::make_shared<ExplorerSkillPlayerData>();
    record->level = SkillLevel;
    record->booklevel = BookLevel;
    record->currentCost = BasePrice();
    record->isFirstLoad = true;
    (*Player::ExplorerSkillDatabase)[SkillID] = record;
}

// Data flows in opposite directions: on a first load the base price goes into the record,
// afterwards the record's price and level go into this entry.
void ExplorerSkill::SetNewCostAndBookLevel(bool isFirstLoad) {
    auto& record = EnsureRecord();
    if (isFirstLoad) {
        CurrentCost = BasePrice();
        // Normally the record already holds this price; a bare record made for a key that had
        // no entry gets it here, or its price would stay 0 at every level.
        record.currentCost = CurrentCost;
        // Cleared so that later loads keep the saved price; left set, each start would put the
        // price back to the base.
        record.isFirstLoad = false;
    } else {
        CurrentCost = record.currentCost;
        SkillLevel = record.level;
    }
    if (auto* v = explorerSkillView) {
        if (v->CostLabel) v->CostLabel->SetText(Formatted(CurrentCost));
        // The label adds the artifact levels to the bought ones, 5 and 2 showing 7, and widens
        // first so the sum cannot overflow. The unlock below counts bought levels only.
        if (v->CurrentLevel)
            v->CurrentLevel->SetParameter("LEVEL",
                                          std::to_string(int64_t{record.level} + record.ArtifactLevels));
    }
    // One bought level opens the next skill. As this also runs during set-up, a skill unlocked in
    // an earlier session is opened again.
    if (SkillLevel > 0 && SkillToUnlock && SkillToUnlock->explorerSkillView &&
        SkillToUnlock->explorerSkillView->Lock)
        SkillToUnlock->explorerSkillView->Lock->Hide();
}

bool ExplorerSkill::RemoveExpFromBank(std::int64_t Cost) {
    return Wallet::Spend(Player::PlayerCurrentExp, Cost);
}

// The hero gets the chance to level up at once, so callers must read the experience again
// afterwards.
void ExplorerSkill::AddToCurrentLevel(std::int64_t Cost) {
    Player::PlayerCurrentLevelExp = Wallet::AddLong(Player::PlayerCurrentLevelExp, Cost);
    if (HeroLevelUP) HeroLevelUP->LevelUp();
}

// Also checks the upgrade lock again, since a purchase can change both values it depends on: the
// skill level and the player level.
void ExplorerSkill::CheckPlayerLevelUp() {
    const bool canLevel = Player::PlayerCurrentLevelExp >= Player::PlayerCurrentLevelEpxToLevelUp;
    // Shown only while the gathered experience covers the next level; a purchase that used the
    // surplus takes it away again instead of leaving a stale mark.
    if (playerMainPanel && playerMainPanel->LevelUpIndicator)
        playerMainPanel->LevelUpIndicator->SetActive(canLevel);
    checkUnlockedUpgrade();
}

// Both conditions are needed: player level 4 and one bought level of this skill. At player level
// 10 with skill level 0 the upgrades stay locked.
void ExplorerSkill::checkUnlockedUpgrade() {
    if (!explorerSkillView) return;
    const bool locked = Player::PlayerLevel < 4 || SkillLevel < 1;
    if (explorerSkillView->LockUpgrade) explorerSkillView->LockUpgrade->SetActive(locked);
    // The overlay covers the buy button: it takes no presses while shown.
    if (explorerSkillView->BuyUpgradeButton) explorerSkillView->BuyUpgradeButton->interactable = !locked;
}

// Shows the first step not yet unlocked, so with steps 0 and 1 bought it shows step 2. Icon, boost
// and cost come from the content, not from the saved copy.
void ExplorerSkill::SetCurrentUpgrade() {
    const auto* record = Record();
    if (!record || !explorerSkillView) return;
    const auto& track = *record->Upgrades;
    for (std::size_t i = 0; i < track.size() && i < Upgrades.size(); ++i) {
        if (track[i]->isUnlocked) continue;
        auto* v = explorerSkillView;
        if (v->CurrentUpgradeIcon) v->CurrentUpgradeIcon->picture = Upgrades[i].Icon;
        if (v->CurrentBoostText)
            v->CurrentBoostText->SetParameter("BONUS",
                                              CurrencyConverter::CurrencyToString(Upgrades[i].boost));
        if (v->CurrentBoostCost) v->CurrentBoostCost->SetParameter("COST", Formatted(Upgrades[i].Cost));
        return;
    }
}

// Builds the row anew each time: the old stars are destroyed first, or they would pile up with
// every purchase. A track of 3 steps with 1 bought gives one unlocked and two locked stars.
void ExplorerSkill::SetStarsUI() {
    for (auto* star : Stars)
        if (star) star->Destroy();
    Stars.clear();
    const auto* record = Record();
    if (!record || !explorerSkillView || !explorerSkillView->StarsProgressParent) return;
    auto* v = explorerSkillView;
    for (const auto& step : *record->Upgrades) {
        const auto& tmpl = step->isUnlocked ? v->UpgradeStarUnlocked : v->UpgradeStarLocked;
        if (tmpl) Stars.push_back(v->StarsProgressParent->Instantiate(tmpl));
    }
}

// Called after set-up and after each purchase; it picks between the next step and the finished
// state, then redraws the stars.
void ExplorerSkill::checkUpgrades() {
    const auto* record = Record();
    if (!record) return;
    const auto& track = *record->Upgrades;
    std::size_t unlocked = 0;
    for (const auto& step : track)
        if (step->isUnlocked) ++unlocked;
    // An empty track also counts as finished, 0 of 0, which is why the content list is tested
    // before its last icon is read.
    if (unlocked == track.size()) {
        if (explorerSkillView && explorerSkillView->BuyUpgradeButton)
            explorerSkillView->BuyUpgradeButton->node()->Hide();
        if (explorerSkillView && explorerSkillView->CurrentUpgradeIcon && !Upgrades.empty())
            explorerSkillView->CurrentUpgradeIcon->picture = Upgrades.back().Icon;
    } else {
        SetCurrentUpgrade();
    }
    SetStarsUI();
}

// Returns null both for a missing key and for a stored null, so one test is enough for callers.
ExplorerSkillPlayerData* ExplorerSkill::Record() const {
    auto* record = Player::ExplorerSkillDatabase->find(SkillID);
    return record ? record->get() : nullptr;
}

// Only "Skill_2_Base" and "Medicine" can be maxed, because only their step times are held against
// kShortestStep; every other skill can be levelled on.
bool ExplorerSkill::isMaxed() {
    if (isSpecial) return false;
    const bool exploring = SkillID == "Skill_2_Base";
    if (!exploring && SkillID != "Medicine") return false;
    // The search is made once even if it finds nothing, so repeated calls stay cheap. Without a
    // runtime the flag stays unset and a later call may still search.
    if (!explorationLookedUp_ && engine::Runtime::HasCurrent()) {
        explorationLookedUp_ = true;
        exploration_ = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>();
    }
    const float stepTime = exploration_ ? exploration_->ExploredStepTime() : 0.f;
    if (!(stepTime > 0.f)) return false;  // nothing explored yet: the first purchase starts exploring
    const float step = exploring ? GetPlayerStats::GetPlayerExplorerStepSpeed(stepTime)
                                 : GetPlayerStats::GetPlayerHealStepSpeed(stepTime);
    return step <= GetPlayerStats::kShortestStep;
}

// Acts only when the state changes, so it can be called repeatedly without touching the view.
void ExplorerSkill::ShowMaxed(bool maxed) {
    if (maxed == maxedShown_ || !explorerSkillView) return;
    maxedShown_ = maxed;
    auto* v = explorerSkillView;
    if (v->CostLabel) v->CostLabel->node()->SetActive(!maxed);
    if (v->CostIcon) v->CostIcon->SetActive(!maxed);
    if (v->MaxedLabel) v->MaxedLabel->SetActive(maxed);
    // A plain plate instead of a price button that only looks out of reach.
    if (v->LevelUpButton) {
        // The buy style is saved on the way into the maxed state. The early return keeps a second
        // call from saving "chip" as the style to restore.
        if (maxed) buyStyle_ = v->LevelUpButton->node()->layout.style;
        v->LevelUpButton->node()->layout.style = maxed ? "chip" : buyStyle_;
    }
}

// Reads the lock from the view itself; an entry without a view or a lock counts as unlocked.
bool ExplorerSkill::isLocked() const {
    return explorerSkillView && explorerSkillView->Lock && explorerSkillView->Lock->activeSelf();
}

std::int64_t ExplorerSkill::BasePrice() const {
    return engine::TruncToInt32(BaseCost);
}

// The second lookup cannot be null, because CreateNewData has just stored a record under the same
// key.
ExplorerSkillPlayerData& ExplorerSkill::EnsureRecord() {
    if (auto* record = Record()) return *record;
    CreateNewData();
    return *Record();
}

void ExplorerSkill::StartExploreAfterFirstPurchase() {
    // Only a purchase of "Skill_2_Base" itself: buying another skill while it is still at
    // level 1 must not start a second exploration loop.
    if (SkillID != "Skill_2_Base") return;
    if (!Player::ExplorerSkillDatabase->contains("Skill_2_Base")) return;
    // Reads the records, which LevelUp has already updated: going from level 0 to 1 passes, going
    // from 1 to 2 does not. "Skill_1_Base" must still be at level 0.
    if (SkillLevelOf("Skill_2_Base") != 1 || SkillLevelOf("Skill_1_Base") != 0) return;
    if (!engine::Runtime::HasCurrent()) return;
    if (auto* explore = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>())
        explore->StartExplore();
}
