// The exploration loop: step routine, step choice, step actions, taps, rests and traps.
#include "exploration/explore_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/current_progress_manager.h"
#include "exploration/explore_log.h"
#include "exploration/fight_manager.h"
#include "exploration/trap_template_parent.h"
#include "items/explorer_inventory_manager.h"
#include "items/inventory_manager.h"
#include "progression/get_player_stats.h"
#include "state/first_location.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/game_hooks.h"

namespace {

// Automatic exploring (and its countdown) belongs to the explorer skill "Skill_2_Base".
bool AutoExploreLearnt() {
    // An unloaded skill table, a missing record, an empty record and level 0 all count as not
    // learnt. NextStep and LabelCountdown both leave at once in that case, so exploring then
    // advances by taps.
    const auto& db = Player::ExplorerSkillDatabase;
    if (!db) return false;
    const auto* record = db->find("Skill_2_Base");
    return record != nullptr && *record && (*record)->level > 0;
}

// Only the key's presence counts, not the skill's level. Rest uses this to choose between its two
// experience sums.
bool HasSkillRecord(const char* key) {
    const auto& db = Player::ExplorerSkillDatabase;
    return db && db->find(key) != nullptr;
}

// Returns null when the table, the key or the record itself is missing, so a caller needs just one
// check before adding the skill's bonus.
const CartSkillData* CartSkill(const char* key) {
    const auto& data = Player::CartSkillsData;
    if (!data) return nullptr;
    const auto* record = data->find(key);
    return record != nullptr ? record->get() : nullptr;
}

// The element at a random index in [first, end - 1] (`first` when that range is empty), kept
// inside the list; null for an empty list, which has nothing to pick.
template <class V>
const typename V::value_type* Pick(const V& list, int first, int end) {
    if (list.empty()) return nullptr;
    // The clamp covers ranges that start beyond a short list: with one element, Pick(list, 1, 0)
    // draws index 1, which is brought back to 0. The result points into the list, so it is valid
    // only as long as the list is.
    const int i = engine::Random::Range(first, end);
    return &list[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))];
}

// Signed on purpose: Size(list) - 1 is -1 for an empty list, where the unsigned size would wrap
// round to a huge number.
int Size(const auto& list) {
    return static_cast<int>(list.size());
}

}  // namespace

void ExploreManager::Start() {
    Wire();
}

// Fills only references that are still null, so those set by the scene stay and repeated calls do
// no harm. Callers run it again just before they need a component that may not have existed at
// Start.
void ExploreManager::Wire() {
    if (!engine::Runtime::HasCurrent()) return;
    auto& rt = engine::Runtime::Current();
    if (!fightManager) fightManager = rt.FindObjectOfType<FightManager>();
    if (!exploreLog) exploreLog = rt.FindObjectOfType<ExploreLog>();
}

ExploreLog& ExploreManager::EntryLog() {
    if (!exploreLog) Wire();
    if (!exploreLog) {
        // A log without a container shows nothing, so exploring runs on without one.
        engine::Log::Once("ExploreManager.noLog", "no exploration log in the scene");
        // Kept in exploreLog, so the substitute is added once and later calls return the same one.
        exploreLog = node()->Add<ExploreLog>();
    }
    return *exploreLog;
}

void ExploreManager::Update() {
    if (!MainExploreButtonLabel) return;
    // The label follows the fight flag by polling, so BeginFight and EndFight need not touch it.
    // The comparison below limits SetTerm to the frames where the mode has changed.
    const char* term = isFightMode_ ? "EXPLORE_BUTTON_FIGHT" : "EXPLORE_BUTTON";
    if (MainExploreButtonLabel->term() != term) MainExploreButtonLabel->SetTerm(term);
}

// ---- start-up and level choice ---------------------------------------------------------------

void ExploreManager::EnsureCrystalRecords() {
    if (!Player::CrystalsData) Player::CrystalsData = NewDict<Ref<CrystalData>>();
    for (const char* name : {"Frylite", "Inum", "Uldar", "Errote"}) {
        // Indexing creates a missing key with an empty record, which is then filled in. Records
        // that exist are skipped, so calling this before each crystal find never resets a count.
        auto& record = (*Player::CrystalsData)[name];
        if (record) continue;
        record = std::make_shared<CrystalData>();
        record->NameKey = std::string(name);
        record->collected = 0;
    }
}

LocationSaveData& ExploreManager::LocationRecord() {
    if (!Player::locationData) Player::locationData = NewDict<Ref<LocationSaveData>>();
    // Before a location is chosen, progress goes to the first location's record, so callers always
    // get a record they can write to.
    const std::string name = CurrentLocation_ ? CurrentLocation_->LocationName : std::string(kFirstLocation);
    auto& record = (*Player::locationData)[name];
    if (!record) {
        engine::Log::Warning("location record \"" + name + "\" missing; starting it empty");
        record = std::make_shared<LocationSaveData>();
    }
    return *record;
}

// When no location matches the saved name, both pointers stay as they were. If they are still
// null, StartExplore refuses to start. They point into locationDatabase, which must therefore
// outlive them.
void ExploreManager::SelectCurrentLocation() {
    EnsureCrystalRecords();
    if (!locationDatabase) return;
    const std::string wanted = Player::CurrentWorldLocationLevel.value_or("");
    for (const auto& location : locationDatabase->Missions) {
        // A location without levels is passed over, which keeps `last` at 0 or more and the clamp
        // below valid.
        if (location.LocationName != wanted || location.ExloperDevelData.empty()) continue;
        CurrentLocation_ = &location;
        const int last = Size(location.ExloperDevelData) - 1;
        // An old save may reach here before the version check has made its record from the
        // single-location progress; read that progress instead of failing or making an empty one.
        const auto* record =
            Player::locationData ? Player::locationData->find(location.LocationName) : nullptr;
        const int saved = record && *record ? (*record)->currentLocation : Player::CurrentLevel;
        // With five levels `last` is 4, so a saved 7 becomes 4 and a negative value becomes 0.
        const int index = std::clamp(saved, 0, last);
        CurrentData_ = &location.ExloperDevelData[static_cast<std::size_t>(index)];
        return;
    }
}

// Can be called again at any time: it takes the level's name and step time, ends the running step
// routine and starts a new one, unless a fight or a rest holds the loop.
void ExploreManager::StartExplore() {
    Wire();
    EnsureCrystalRecords();
    if (!CurrentLocation_ || !CurrentData_) {
        engine::Log::Warning("StartExplore: no location level to explore");
        return;
    }
    ExplorerModeRun_ = true;
    if (LocationNameLabel) LocationNameLabel->SetTerm(CurrentData_->ExploreLevelName);
    StepTime_ = CurrentData_->StartExplorationStepTime;
    // A level control may call this while exploring already runs: replace the routine, never add one.
    if (stepRoutine_) StopCoroutine(stepRoutine_);
    stepRoutine_ = 0;
    // Raised here as well as in NextStep, because the early return below starts no new routine.
    // Any step routine still waiting under an older number then ends when it resumes.
    ++stepGeneration_;
    // A fight or a rest in progress starts exploring again when it ends.
    if (isFightMode_ || isRest_) return;
    StartStepRoutine();
}

void ExploreManager::RefreshLevelNumbers() {
    if (currentProgressManager) currentProgressManager->RefreshLevelNumbers();
}

void ExploreManager::RefreshCurrentProgress() {
    if (currentProgressManager) currentProgressManager->RefreshCurrentProgress();
}

void ExploreManager::StartAfterEvent() {
    StartStepRoutine();
}

void ExploreManager::StartStepRoutine() {
    // The id of an earlier routine is overwritten without stopping it. That routine ends by
    // itself, since NextStep takes a new generation number when it begins.
    stepRoutine_ = StartCoroutine(NextStep());
}

void ExploreManager::ChangeLocation(int NumberInArray) {
    // An index outside the list leaves the current level and its label unchanged. On success
    // StepTime_ keeps its value, unlike in EnterLevel.
    if (!CurrentLocation_ || NumberInArray < 0 || NumberInArray >= Size(CurrentLocation_->ExloperDevelData)) {
        engine::Log::Warning("ChangeLocation: no level " + std::to_string(NumberInArray));
        return;
    }
    CurrentData_ = &CurrentLocation_->ExloperDevelData[static_cast<std::size_t>(NumberInArray)];
    if (LocationNameLabel) LocationNameLabel->SetTerm(CurrentData_->ExploreLevelName);
}

void ExploreManager::SetCurrentLevel(const ExplorerLevelData* level) {
    // Null is accepted: the step functions check CurrentData_ before reading it. The step time and
    // the name on the screen are not updated here.
    CurrentData_ = level;
}

void ExploreManager::EnterLevel(const ExplorerLevelData& level) {
    CurrentData_ = &level;
    // A step already counting down keeps its old length, because NextStep reads StepTime_ only at
    // the start of each pass.
    StepTime_ = level.StartExplorationStepTime;
    if (LocationNameLabel) LocationNameLabel->SetTerm(level.ExploreLevelName);
}

void ExploreManager::TravelTo(const LocationData& location, const ExplorerLevelData& level) {
    // Location and level change together, because LocationRecord finds the progress by the
    // location while the steps read the level. A mismatch would credit one place with another's
    // points.
    CurrentLocation_ = &location;
    CurrentData_ = &level;
    if (LocationNameLabel) LocationNameLabel->SetTerm(level.ExploreLevelName);
}

void ExploreManager::SetStepType(StepType type) {
    stepType_ = type;
}

// ---- fights, rests and treasures -------------------------------------------------------------

void ExploreManager::BeginFight() {
    // Sets the flag only. The step routine is ended by StopStepping, which StepAction calls before
    // it starts a fight.
    isFightMode_ = true;
}

void ExploreManager::EndFight() {
    isFightMode_ = false;
}

void ExploreManager::MarkResting() {
    stepType_ = StepType::Rest;
    TintLog(RestLogColor);
    isRest_ = true;
    if (MainExploreButton) MainExploreButton->interactable = false;
}

void ExploreManager::EnterRest() {
    // The flag has to be set before the routine starts, because Rest loops only while isRest_ is
    // true.
    MarkResting();
    StartCoroutine(Rest());
}

void ExploreManager::RestAfterDefeat() {
    // The step's choice is a rest, since health is below the maximum; its routine heals.
    MarkResting();
    StartAfterEvent();
}

void ExploreManager::SetTreasureOpen(bool open) {
    isOpenTresure_ = open;
}

void ExploreManager::StopStepping() {
    // This ends every routine of the component, a running rest or trap included, so whatever takes
    // over must start its own routine after this call. The bar's fill is a tween, not a routine,
    // and has to be cancelled separately.
    StopAllCoroutines();
    if (progressTween_ && engine::Runtime::HasCurrent())
        engine::Runtime::Current().tweens().Cancel(progressTween_);
}

// ---- the step routine ------------------------------------------------------------------------

engine::Routine ExploreManager::NextStep() {
    if (!AutoExploreLearnt()) co_return;
    // The local copy is this routine's ticket. If it holds 4 and another start raises the member
    // to 5, this one finds 4 != 5 after its next wait and leaves before it can pay or act a second
    // time.
    const unsigned generation = ++stepGeneration_;
    while (true) {
        if (isFightMode_ && isRest_ && isOpenTresure_) co_return;
        // Worked out anew on each pass, so a new level or a change in the hero's speed takes
        // effect with the next step.
        CurrentStep_ = GetPlayerStats::GetPlayerExplorerStepSpeed(StepTime_);
        co_await engine::end_of_frame();
        if (generation != stepGeneration_) co_return;
        // Steps shorter than a second hide the time label.
        if (CurrentTimeLabel) CurrentTimeLabel->node()->SetActive(CurrentStep_ >= 1.0f);
        // One copy feeds the bar, the label and the wait, so all three run for the same time.
        const float countdown = CurrentStep_;
        AnimateProgress(countdown);
        StartCountdown(countdown);
        co_await engine::wait_seconds(countdown);
        if (generation != stepGeneration_) co_return;
        // AnimateProgress fills from the slider's present value, so without this reset the next
        // step's bar would start out full.
        if (ProgressSlider) ProgressSlider->SetValue(0);
        // Paid before the step is chosen, so a step that turns into a fight or a rest earns its
        // experience too. The choice must in turn come before StepAction, which acts on stepType_.
        GetLocationLevelExplorePoints();
        NextStepType();
        ++CurrentCycle_;
        StepAction();
    }
}

void ExploreManager::AnimateProgress(float seconds) {
    if (!ProgressSlider || !engine::Runtime::HasCurrent()) return;
    auto& tweens = engine::Runtime::Current().tweens();
    // Two fills running at once would both write the slider and make the bar jump.
    if (progressTween_) tweens.Cancel(progressTween_);
    engine::Slider* slider = ProgressSlider;
    const float from = slider->value();
    // `t` runs from 0 to 1 over the given time. From a slider value of 40, half-way gives 40 + 60
    // * 0.5 = 70, and the end is 100 from any start.
    progressTween_ = tweens.Add(this, seconds, false,
                                [slider, from](float t) { slider->SetValue(from + (100.f - from) * t); });
}

void ExploreManager::StartCountdown(float time) {
    // The newest countdown owns the label; an older one would write stale figures beside it.
    if (countdownRoutine_) StopCoroutine(countdownRoutine_);
    countdownRoutine_ = StartCoroutine(LabelCountdown(time));
}

engine::Routine ExploreManager::LabelCountdown(float time) {
    if (!AutoExploreLearnt()) co_return;
    // Only the label moves, ten times a second: nothing to do when no frame is drawn.
    if (!engine::Runtime::Current().drawing()) co_return;
    while (time >= 0) {
        co_await engine::wait_realtime(0.1);
        time -= 0.1f;
        if (CurrentTimeLabel) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(time));
            // The figure is plain text, so localization is switched off before it is written.
            CurrentTimeLabel->SetLocalize(false);
            CurrentTimeLabel->SetText(text);
        }
    }
}

void ExploreManager::NextStepType() {
    const float r = engine::Random::Value();
    // Tests for any difference, not just for less: health left above a lowered maximum also leads
    // to a rest, whose first tick brings it down to the maximum.
    if (Player::CurrentHealth != GetPlayerStats::GetPlayerMaxHealth()) {
        stepType_ = StepType::Rest;
        TintLog(RestLogColor);
        return;
    }
    if (!CurrentData_) return;
    // The chances are laid end to end and `r` falls into one band. With S 0.70, A 0.05, C 0.05 and
    // F 0.15, 0.60 explores, 0.72 finds an ad treasure, 0.78 keeps the previous type, 0.90 fights
    // and 0.97 explores again. During a fight the fight band explores instead.
    const float S = CurrentData_->ExplorerStepChance;
    const float A = CurrentData_->ChanceOn_AdTresureFound;
    const float C = CurrentData_->ChanceOn_CollectionTresureFound;
    const float F = CurrentData_->ChanceOn_Fight;
    // The bands in the game's order: the first and the last both explore.
    if (r <= S) {  // NOLINT(bugprone-branch-clone)
        stepType_ = StepType::Explore;
    } else if (r <= S + A) {
        stepType_ = StepType::ExploreTresure;
    } else if (r <= S + (A + C)) {
        // A collection find repeats the previous step's action.
    } else if (r <= S + (A + (F + C)) && !isFightMode_) {
        stepType_ = StepType::Fight;
    } else {
        stepType_ = StepType::Explore;
    }
}

void ExploreManager::StepAction() {
    if (!CurrentData_ || !CurrentLocation_) return;
    // Nothing else reads the count; it is the statistics page's "Steps explored".
    Player::AllExplorerSteps = Wallet::Add(Player::AllExplorerSteps, 1);
    ExploreLog& log = EntryLog();
    const auto& level = *CurrentData_;
    const auto& location = *CurrentLocation_;
    switch (stepType_) {
        case StepType::Explore: {
            // Both rolls give 0 to 99. `d1` makes 9 steps in 100 a find, and `d2` makes 39 finds
            // in 100 a crystal, about 3.5% of explore steps; the other finds are junk. Of the
            // steps without a find, `d3` below turns 4 in 100 into an item treasure.
            const int d1 = engine::Random::Range(0, 100);
            const int d2 = engine::Random::Range(0, 100);
            if (d1 >= 91) {
                const auto& texts = location.ExploreTresuresFoundTexts;
                if (d2 >= 61) {
                    // Must run before the dereference below, which needs the counter's record to
                    // exist.
                    EnsureCrystalRecords();
                    auto& crystal = *(*Player::CrystalsData)[LocationData::CrystalName(location.crystalType)];
                    crystal.collected = Wallet::Add(crystal.collected, 1);
                    log.NewTextWithCrapLoot();
                    if (const auto* text = Pick(texts, 1, Size(texts) - 1))
                        log.SetStory(log.LastEntry(), *text);
                    log.SetItemImage(log.LastEntry(), location.crystalIcon);
                    // Leaves before the experience label is written. The step's experience has
                    // already been credited by GetLocationLevelExplorePoints.
                    return;
                }
                log.NewTextWithCrapLoot();
                if (const auto* text = Pick(texts, 1, Size(texts) - 1)) log.SetStory(log.LastEntry(), *text);
                if (const LootItem* item =
                        Pick(level.TrashItemsToFind, 0, Size(level.TrashItemsToFind) - 1)) {
                    log.SetItemImage(log.LastEntry(), item->Icon);
                    // The story set above is replaced when the inventory refuses the item. The
                    // entry keeps the item's picture, so the player sees what was left behind.
                    if (!AddJunkItem(*item)) log.SetStory(log.LastEntry(), kJunkBagFullTerm);
                }
            } else {
                const int d3 = engine::Random::Range(0, 100);
                if (d3 >= 96 && !isFightMode_) {
                    log.NewItemTresureText();
                    return;
                }
                log.NewText();
                const auto& stories = level.StepDatapbase;
                if (const auto* story = Pick(stories, 0, Size(stories) - 1))
                    log.SetStory(log.LastEntry(), *story);
            }
            // Writes the label only and credits nothing. The sum is made in 64 bits and then
            // clamped, so a large saved bonus cannot overflow it.
            log.SetExpForStep(Wallet::Clamp(int64_t{level.ExpForStep} + Player::ExpPermanentBonus), 0,
                              log.LastEntry());
            break;
        }
        case StepType::Fight: {
            log.NewText();
            // Looks for the fight manager once more, in case it was not in the scene at Start.
            Wire();
            if (!fightManager || level.Enemy.empty()) {
                // Without a fight component the step stays a plain one, so exploring goes on.
                engine::Log::Once("ExploreManager.noFight", "fight step without a fight manager or enemies");
                return;
            }
            // Stepping ends first, so no step falls due during the fight, and the enemy is set
            // before StartFight is called. Nothing here resumes exploring; that takes a later
            // StartAfterEvent or StartExplore.
            StopStepping();
            ChooseEnemy();
            fightManager->StartFight();
            break;
        }
        // No band of NextStepType names this type or Trap. They come in through SetStepType, and
        // the band that keeps the previous type can then repeat them.
        case StepType::Tresure: {
            log.NewText();
            const auto& texts = location.ExploreTresuresFoundTexts;
            const auto* text = Pick(texts, 0, Size(texts) - 1);
            if (!text) break;
            StepText_ = *text;
            engine::Node* entry = log.LastEntry();
            if (auto* ad = entry ? entry->FindInChildren<::AdTresureTemplate>() : nullptr; ad && ad->Desc)
                ad->Desc->SetTerm(StepText_);
            else  // a step entry has no treasure widget: its story shows the find
                log.SetStory(entry, StepText_);
            break;
        }
        case StepType::Rest:
            // The step choice has tinted the log already.
            StopStepping();
            // The order matters: StopStepping ends all routines, so a rest started before it would
            // be stopped as well, and Rest needs the flag set to enter its loop.
            isRest_ = true;
            StartCoroutine(Rest());
            if (MainExploreButton) MainExploreButton->interactable = false;
            break;
        case StepType::ExploreTresure:
            log.NewAdTresure();
            break;
        case StepType::Trap:
            TintLog(TrapLogColor);
            isTrapActive_ = true;
            // The entry must exist before the routine starts, because Trap takes the log's last
            // entry as its own.
            log.NewTrap();
            StartCoroutine(Trap());
            break;
        case StepType::ExploreWithCrapLoot:
            break;
    }
}

bool ExploreManager::AddJunkItem(const LootItem& item) {
    InventoryItem record;
    record.id = item.ID;
    // Only the part after the last slash is kept, as the folder goes into IconPath: "a/b/bone"
    // gives "bone", and a name without a slash is used whole.
    const auto slash = item.Icon.find_last_of('/');
    record.IconName = slash == std::string::npos ? item.Icon : item.Icon.substr(slash + 1);
    record.IconPath = std::string("InventoryItems/Crap");
    record.SellCostInSilver = item.Value;
    record.type = item.type;
    // An open grid draws the find itself (InventoryManager::Update).
    return ExplorerInventoryManager::AddItemToPlayerInventory(item.ID, item.Name, record);
}

void ExploreManager::ChooseEnemy() {
    if (!fightManager || !CurrentData_ || CurrentData_->Enemy.empty()) return;
    const auto& enemies = CurrentData_->Enemy;
    // The upper bound is exclusive, so three enemies give index 0, 1 or 2. The fight keeps a
    // pointer into the level's list, which must stay loaded until the fight is over.
    fightManager->CurrentEnemyData = Pick(enemies, 0, Size(enemies));
}

void ExploreManager::GetLocationLevelExplorePoints() {
    if (!CurrentData_) return;
    // Summed in long: saved bonuses may sit anywhere in the int range.
    int64_t gain =
        int64_t{CurrentData_->ExpForStep} + Player::ExpPermanentBonus + Player::FamePernamentExpBonus;
    // The cart skill adds its level as flat points: 10 for the step, bonuses of 2 and 1 and a cart
    // level of 3 give 16. Without a record nothing is added.
    if (const CartSkillData* cart = CartSkill("CartSkill_2")) gain += cart->Level;
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
    Player::PlayerCurrentWisdom = Wallet::Add(Player::PlayerCurrentWisdom, CurrentData_->WisdomForStep);
    auto& record = LocationRecord();
    // Location points grow only on the furthest unlocked level. Exploring an earlier one still
    // pays experience and wisdom.
    if (record.currentLocation == record.maxUnlockedLocation)
        record.currentPoints = Wallet::AddLong(record.currentPoints, gain);
    RefreshLevelNumbers();
    RefreshCurrentProgress();
}

void ExploreManager::ExploreButtonAction() {
    ExploreLog& log = EntryLog();
    if (isFightMode_) {
        Wire();
        if (fightManager) {
            // The enemy's turn is tested first, so a tap then plays the enemy's move whatever the
            // health values are. Otherwise the hero strikes while both sides have at least 1
            // health, and once either is down the tap finishes the fight.
            if (fightManager->turn == FightManager::Turn::EnemyTurn)
                fightManager->EnemyTurn();
            else if (fightManager->CurrentHP >= 1 && Player::CurrentHealth >= 1)
                fightManager->PlayerTurn();
            else
                fightManager->ButtonFinish();
        }
    } else if (CurrentData_) {
        // A tap is a small step of its own: it pays at once, leaves the running countdown alone
        // and never leads to a find, a trap or a fight, since it does not go through StepAction.
        log.NewText();
        const auto& stories = CurrentData_->StepDatapbase;
        if (const auto* story = Pick(stories, 0, Size(stories))) {
            StepText_ = *story;
            log.SetStory(log.LastEntry(), StepText_);
        }
        // The same sum is shown and credited: 10 for the step and 4 for the click make 14.
        const int64_t gain = int64_t{CurrentData_->ExpForStep} + GetPlayerStats::GetPlayerExpOnClick();
        log.SetExpForStep(Wallet::Clamp(gain), 0, log.LastEntry());
        Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
        Player::PlayerCurrentWisdom = Wallet::Add(Player::PlayerCurrentWisdom, CurrentData_->WisdomForStep);
        auto& record = LocationRecord();
        if (record.currentLocation == record.maxUnlockedLocation)
            record.currentPoints = Wallet::AddLong(record.currentPoints, gain);
        RefreshCurrentProgress();
    }
    CheckTutorialStart();
}

void ExploreManager::StartTutorial() {
    GameHooks::Call(&GameHooks::startTutorial);
}

void ExploreManager::CheckTutorialStart() {
    // The order of the tests keeps LocationRecord, which may create a record and log a warning,
    // from being called once the tutorial is finished or on another step.
    if (!Player::isTutorialFinish && Player::TutorialCurrentStep == 1 && LocationRecord().currentPoints == 40)
        StartTutorial();
}

// ---- rest and trap ---------------------------------------------------------------------------

engine::Routine ExploreManager::Rest() {
    // Read once, so a change in healing speed during a rest counts from the next rest on.
    const float tick = GetPlayerStats::GetPlayerHealStepSpeed(StepTime_);
    // Each pass adds a heal entry, waits one tick, then pays experience and heals. The payment
    // follows the wait, so a rest that is stopped in mid-tick earns nothing for that tick.
    while (isRest_) {
        EntryLog().NewHeal();
        StartCountdown(tick);
        AnimateProgress(tick);
        const int expForStep = CurrentData_ ? CurrentData_->ExpForStep : 0;
        EntryLog().SetExpForStep(expForStep, 0, EntryLog().LastEntry());
        co_await engine::wait_seconds(tick);
        if (ProgressSlider) ProgressSlider->SetValue(0);
        // With a "Vitality" record GetHealExp decides the amount. Without one it is the step's
        // experience plus the permanent bonus plus 1, so 10 and 2 give 13.
        const int64_t gain = HasSkillRecord("Vitality") ? GetPlayerStats::GetHealExp(expForStep)
                                                        : int64_t{expForStep} + Player::ExpPermanentBonus + 1;
        Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
        Player::CurrentLevelProgress = Wallet::AddLong(Player::CurrentLevelProgress, gain);
        // The extra point keeps health rising when the healing stat is 0; without it such a rest
        // would never end.
        Player::CurrentHealth =
            Wallet::Add(Player::CurrentHealth, int64_t{GetPlayerStats::GetPlayer_Heal()} + 1);
        const int maxHealth = GetPlayerStats::GetPlayerMaxHealth();
        if (Player::CurrentHealth >= maxHealth) {
            // Health must land exactly on the maximum, because NextStepType chooses another rest
            // for any other value. At 98 of 100 with 5 healed it would otherwise stand at 103.
            Player::CurrentHealth = maxHealth;
            // Ends the loop only after this pass, so the progress update and refresh below still
            // run for the last tick.
            isRest_ = false;
            StartStepRoutine();
            TintLog(NormalLogColor);
            if (MainExploreButton) MainExploreButton->interactable = true;
        }
        if (Player::CurrentLevel == Player::MaxUnlockedLevel)
            Player::CurrentLevelProgress =
                Wallet::AddLong(Player::CurrentLevelProgress, GetPlayerStats::GetHealExp(expForStep));
        RefreshCurrentProgress();
    }
}

engine::Routine ExploreManager::Trap() {
    engine::Node* entry = EntryLog().LastEntry();
    // The name is copied now because the entry may be destroyed during the wait. IsLiveEntry needs
    // it to tell this entry from a newer one at the same address.
    const std::string name = entry ? entry->name() : std::string();
    auto* trap = entry ? entry->FindInChildren<TrapTemplateParent>() : nullptr;
    const float delay = CurrentData_ ? CurrentData_->TrapTimeToDamage : 0.f;
    if (trap && trap->ProgressBar && engine::Runtime::HasCurrent()) {
        engine::Image* bar = trap->ProgressBar;
        bar->SetFill(0);
        engine::Runtime::Current().tweens().Add(trap, delay, false, [bar](float t) { bar->SetFill(t); });
    }
    co_await engine::wait_seconds(delay);
    // The entry may have been thinned out of the log while the trap counted down.
    const bool entryAlive = trap && EntryLog().IsLiveEntry(entry, name);
    // A trap disarmed in time does no damage. If its entry has left the log, the damage still
    // falls, but there is no label left to show it.
    if (entryAlive && !trap->isArmed) co_return;
    // Without a level the range is empty and the damage is 1.
    const int dmg = engine::Random::Range(1, CurrentData_ ? CurrentData_->MaxTrapDamage : 1);
    Player::CurrentHealth = Wallet::Add(Player::CurrentHealth, -int64_t{dmg});
    isTrapActive_ = false;
    if (entryAlive && trap->Reward) {
        trap->Reward->SetTerm("EXPLORE_TRAP_DAMAGE");
        trap->Reward->SetParameter("VALUE", std::to_string(dmg));
    }
}

void ExploreManager::TintLog(const engine::Color& color) {
    // The tint stays until another state sets its own; the end of a rest brings back the normal
    // colour.
    if (StoryLog) StoryLog->color = color;
}

// ---- log entries of other parts --------------------------------------------------------------

void ExploreManager::NewHeroLevelUpText() {
    // Goes through EntryLog, so a level-up reported before the log was wired still finds one or
    // gets a substitute.
    EntryLog().NewHeroLevelUpText();
}

void ExploreManager::NewFinishMissionText(const std::string& missionName) {
    EntryLog().NewFinishMissionText(missionName);
}
