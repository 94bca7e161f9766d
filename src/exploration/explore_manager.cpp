// The exploration loop: step routine, step choice, step actions, taps, rests, traps and the log.
#include "exploration/explore_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/current_progress_manager.h"
#include "exploration/fight_manager.h"
#include "exploration/story_template_parent.h"
#include "exploration/trap_template_parent.h"
#include "items/explorer_inventory_manager.h"
#include "items/inventory_manager.h"
#include "progression/get_player_stats.h"
#include "state/first_location.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Automatic exploring (and its countdown) belongs to the explorer skill "Skill_2_Base".
bool AutoExploreLearnt() {
    const auto& db = Player::ExplorerSkillDatabase;
    if (!db) return false;
    const auto* record = db->find("Skill_2_Base");
    return record != nullptr && *record && (*record)->level > 0;
}

bool HasSkillRecord(const char* key) {
    const auto& db = Player::ExplorerSkillDatabase;
    return db && db->find(key) != nullptr;
}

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
    const int i = engine::Random::Range(first, end);
    return &list[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))];
}

int Size(const auto& list) {
    return static_cast<int>(list.size());
}

StoryTemplateParent* StoryOfEntry(engine::Node* entry) {
    return entry ? entry->FindInChildren<StoryTemplateParent>() : nullptr;
}

std::string TreasureTitle(bool itemTresure) {
    return std::string(ExploreManager::kTreasureTag) + (itemTresure ? "|Item" : "|Ad");
}

bool IsTreasureNote(const Ref<Quest>& q) {
    return q && q->Title && (*q->Title == TreasureTitle(true) || *q->Title == TreasureTitle(false));
}

}  // namespace

void ExploreManager::Start() {
    Wire();
}

void ExploreManager::Wire() {
    if (!engine::Runtime::HasCurrent()) return;
    auto& rt = engine::Runtime::Current();
    if (!fightManager) fightManager = rt.FindObjectOfType<FightManager>();
}

void ExploreManager::Update() {
    if (!MainExploreButtonLabel) return;
    const char* term = isFightMode ? "EXPLORE_BUTTON_FIGHT" : "EXPLORE_BUTTON";
    if (MainExploreButtonLabel->term() != term) MainExploreButtonLabel->SetTerm(term);
}

// ---- start-up and level choice ---------------------------------------------------------------

void ExploreManager::EnsureCrystalRecords() {
    if (!Player::CrystalsData) Player::CrystalsData = NewDict<Ref<CrystalData>>();
    for (const char* name : {"Frylite", "Inum", "Uldar", "Errote"}) {
        auto& record = (*Player::CrystalsData)[name];
        if (record) continue;
        record = std::make_shared<CrystalData>();
        record->NameKey = std::string(name);
        record->collected = 0;
    }
}

LocationSaveData& ExploreManager::LocationRecord() {
    if (!Player::locationData) Player::locationData = NewDict<Ref<LocationSaveData>>();
    const std::string name = CurrentLocation ? CurrentLocation->LocationName : std::string(kFirstLocation);
    auto& record = (*Player::locationData)[name];
    if (!record) {
        engine::Log::Warning("location record \"" + name + "\" missing; starting it empty");
        record = std::make_shared<LocationSaveData>();
    }
    return *record;
}

void ExploreManager::SelectCurrentLocation() {
    EnsureCrystalRecords();
    if (!locationDatabase) return;
    const std::string wanted = Player::CurrentWorldLocationLevel.value_or("");
    for (const auto& location : locationDatabase->Missions) {
        if (location.LocationName != wanted || location.ExloperDevelData.empty()) continue;
        CurrentLocation = &location;
        const int last = Size(location.ExloperDevelData) - 1;
        // An old save may reach here before the version check has made its record from the
        // single-location progress; read that progress instead of failing or making an empty one.
        const auto* record =
            Player::locationData ? Player::locationData->find(location.LocationName) : nullptr;
        const int saved = record && *record ? (*record)->currentLocation : Player::CurrentLevel;
        const int index = std::clamp(saved, 0, last);
        CurrentData = &location.ExloperDevelData[static_cast<std::size_t>(index)];
        return;
    }
}

void ExploreManager::StartExplore() {
    Wire();
    EnsureCrystalRecords();
    if (!CurrentLocation || !CurrentData) {
        engine::Log::Warning("StartExplore: no location level to explore");
        return;
    }
    ExplorerModeRun = true;
    if (LocationNameLabel) LocationNameLabel->SetTerm(CurrentData->ExploreLevelName);
    StepTime = CurrentData->StartExplorationStepTime;
    // A level control may call this while exploring already runs: replace the routine, never add one.
    if (stepRoutine_) StopCoroutine(stepRoutine_);
    stepRoutine_ = 0;
    ++stepGeneration_;
    // A fight or a rest in progress starts exploring again when it ends.
    if (isFightMode || isRest) return;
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
    stepRoutine_ = StartCoroutine(NextStep());
}

void ExploreManager::ChangeLocation(int NumberInArray) {
    if (!CurrentLocation || NumberInArray < 0 || NumberInArray >= Size(CurrentLocation->ExloperDevelData)) {
        engine::Log::Warning("ChangeLocation: no level " + std::to_string(NumberInArray));
        return;
    }
    CurrentData = &CurrentLocation->ExloperDevelData[static_cast<std::size_t>(NumberInArray)];
    if (LocationNameLabel) LocationNameLabel->SetTerm(CurrentData->ExploreLevelName);
}

// ---- the step routine ------------------------------------------------------------------------

engine::Routine ExploreManager::NextStep() {
    if (!AutoExploreLearnt()) co_return;
    const unsigned generation = ++stepGeneration_;
    while (true) {
        if (isFightMode && isRest && isOpenTresure) co_return;
        CurrentStep = GetPlayerStats::GetPlayerExplorerStepSpeed(StepTime);
        co_await engine::end_of_frame();
        if (generation != stepGeneration_) co_return;
        if (CurrentTimeLabel) CurrentTimeLabel->node()->SetActive(CurrentStep >= 1.0f);
        countdown = CurrentStep;
        AnimateProgress(countdown);
        StartCountdown(countdown);
        co_await engine::wait_seconds(countdown);
        if (generation != stepGeneration_) co_return;
        if (ProgressSlider) ProgressSlider->SetValue(0);
        GetLocationLevelExplorePoints();
        NextStepType();
        ++CurrentCycle;
        StepAction();
    }
}

void ExploreManager::AnimateProgress(float seconds) {
    if (!ProgressSlider || !engine::Runtime::HasCurrent()) return;
    auto& tweens = engine::Runtime::Current().tweens();
    if (progressTween_) tweens.Cancel(progressTween_);
    engine::Slider* slider = ProgressSlider;
    const float from = slider->value();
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
    while (time >= 0) {
        co_await engine::wait_realtime(0.1);
        time -= 0.1f;
        if (CurrentTimeLabel) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(time));
            CurrentTimeLabel->SetLocalize(false);
            CurrentTimeLabel->SetText(text);
        }
    }
}

void ExploreManager::NextStepType() {
    const float r = engine::Random::Value();
    if (Player::CurrentHealth != GetPlayerStats::GetPlayerMaxHealth()) {
        stepType = StepType::Rest;
        TintLog(RestLogColor);
        return;
    }
    if (!CurrentData) return;
    const float S = CurrentData->ExplorerStepChance;
    const float A = CurrentData->ChanceOn_AdTresureFound;
    const float C = CurrentData->ChanceOn_CollectionTresureFound;
    const float F = CurrentData->ChanceOn_Fight;
    if (r <= S) {
        stepType = StepType::Explore;
    } else if (r <= S + A) {
        stepType = StepType::ExploreTresure;
    } else if (r <= S + (A + C)) {
        // A collection find repeats the previous step's action.
    } else if (r <= S + (A + (F + C)) && !isFightMode) {
        stepType = StepType::Fight;
    } else {
        stepType = StepType::Explore;
    }
}

void ExploreManager::StepAction() {
    if (!CurrentData || !CurrentLocation) return;
    const auto& level = *CurrentData;
    const auto& location = *CurrentLocation;
    switch (stepType) {
        case StepType::Explore: {
            const int d1 = engine::Random::Range(0, 100);
            const int d2 = engine::Random::Range(0, 100);
            if (d1 >= 91) {
                const auto& texts = location.ExploreTresuresFoundTexts;
                if (d2 >= 61) {
                    EnsureCrystalRecords();
                    auto& crystal = *(*Player::CrystalsData)[LocationData::CrystalName(location.crystalType)];
                    crystal.collected = Wallet::Add(crystal.collected, 1);
                    NewTextWithCrapLoot();
                    if (const auto* text = Pick(texts, 1, Size(texts) - 1)) StoryOf(template_, *text);
                    ItemImageOf(template_, location.crystalIcon);
                    return;
                }
                NewTextWithCrapLoot();
                if (const auto* text = Pick(texts, 1, Size(texts) - 1)) StoryOf(template_, *text);
                if (const LootItem* item =
                        Pick(level.TrashItemsToFind, 0, Size(level.TrashItemsToFind) - 1)) {
                    ItemImageOf(template_, item->Icon);
                    if (!AddJunkItem(*item)) StoryOf(template_, kJunkBagFullTerm);
                }
            } else {
                const int d3 = engine::Random::Range(0, 100);
                if (d3 >= 96 && !isFightMode) {
                    NewItemTresureText();
                    return;
                }
                NewText();
                const auto& stories = level.StepDatapbase;
                if (const auto* story = Pick(stories, 0, Size(stories) - 1)) StoryOf(template_, *story);
            }
            SetExpForStep(Wallet::Clamp(int64_t{level.ExpForStep} + Player::ExpPermanentBonus), 0, template_);
            break;
        }
        case StepType::Fight: {
            NewText();
            Wire();
            if (!fightManager || level.Enemy.empty()) {
                // Without a fight component the step stays a plain one, so exploring goes on.
                engine::Log::Once("ExploreManager.noFight", "fight step without a fight manager or enemies");
                return;
            }
            StopAllCoroutines();
            if (progressTween_ && engine::Runtime::HasCurrent())
                engine::Runtime::Current().tweens().Cancel(progressTween_);
            ChooseEnemy();
            fightManager->StartFight();
            break;
        }
        case StepType::Tresure: {
            NewText();
            const auto& texts = location.ExploreTresuresFoundTexts;
            const auto* text = Pick(texts, 0, Size(texts) - 1);
            if (!text) break;
            StepText = *text;
            if (auto* ad = template_ ? template_->FindInChildren<::AdTresureTemplate>() : nullptr;
                ad && ad->Desc)
                ad->Desc->SetTerm(StepText);
            else
                StoryOf(template_,
                        StepText);  // a step entry has no treasure widget: its story shows the find
            break;
        }
        case StepType::Rest:
            StopAllCoroutines();
            if (progressTween_ && engine::Runtime::HasCurrent())
                engine::Runtime::Current().tweens().Cancel(progressTween_);
            isRest = true;
            StartCoroutine(Rest());
            if (MainExploreButton) MainExploreButton->interactable = false;
            break;
        case StepType::ExploreTresure:
            NewAdTresure();
            break;
        case StepType::Trap:
            TintLog(TrapLogColor);
            isTrapActive = true;
            NewTrap();
            StartCoroutine(Trap());
            break;
        case StepType::ExploreWithCrapLoot:
            break;
    }
}

bool ExploreManager::AddJunkItem(const LootItem& item) {
    InventoryItem record;
    record.id = item.ID;
    const auto slash = item.Icon.find_last_of('/');
    record.IconName = slash == std::string::npos ? item.Icon : item.Icon.substr(slash + 1);
    record.IconPath = std::string("InventoryItems/Crap");
    record.SellCostInSilver = item.Value;
    record.type = item.type;
    const bool kept = ExplorerInventoryManager::AddItemToPlayerInventory(item.ID, item.Name, record);
    PopulateInventory();
    return kept;
}

void ExploreManager::PopulateInventory() {
    // Redraws the grid so a find shows at once while the inventory is open.
    if (auto* inventory = engine::Runtime::Current().FindObjectOfType<InventoryManager>())
        inventory->Populate();
}

void ExploreManager::ChooseEnemy() {
    if (!fightManager || !CurrentData || CurrentData->Enemy.empty()) return;
    const auto& enemies = CurrentData->Enemy;
    fightManager->CurrentEnemyData = Pick(enemies, 0, Size(enemies));
}

void ExploreManager::GetLocationLevelExplorePoints() {
    if (!CurrentData) return;
    // Summed in long: saved bonuses may sit anywhere in the int range.
    int64_t gain =
        int64_t{CurrentData->ExpForStep} + Player::ExpPermanentBonus + Player::FamePernamentExpBonus;
    if (const CartSkillData* cart = CartSkill("CartSkill_2")) gain += cart->Level;
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
    Player::PlayerCurrentWisdom = Wallet::Add(Player::PlayerCurrentWisdom, CurrentData->WisdomForStep);
    auto& record = LocationRecord();
    if (record.currentLocation == record.maxUnlockedLocation)
        record.currentPoints = Wallet::AddLong(record.currentPoints, gain);
    RefreshLevelNumbers();
    RefreshCurrentProgress();
}

void ExploreManager::ExploreButtonAction() {
    if (isFightMode) {
        Wire();
        if (fightManager) {
            if (fightManager->turn == FightManager::Turn::EnemyTurn)
                fightManager->EnemyTurn();
            else if (fightManager->CurrentHP >= 1 && Player::CurrentHealth >= 1)
                fightManager->PlayerTurn();
            else
                fightManager->ButtonFinish();
        }
    } else if (CurrentData) {
        NewText();
        const auto& stories = CurrentData->StepDatapbase;
        if (const auto* story = Pick(stories, 0, Size(stories))) {
            StepText = *story;
            StoryOf(template_, StepText);
        }
        const int64_t gain = int64_t{CurrentData->ExpForStep} + GetPlayerStats::GetPlayerExpOnClick();
        SetExpForStep(Wallet::Clamp(gain), 0, template_);
        Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
        Player::PlayerCurrentWisdom = Wallet::Add(Player::PlayerCurrentWisdom, CurrentData->WisdomForStep);
        auto& record = LocationRecord();
        if (record.currentLocation == record.maxUnlockedLocation)
            record.currentPoints = Wallet::AddLong(record.currentPoints, gain);
        RefreshCurrentProgress();
    }
    CheckTutorialStart();
}

void ExploreManager::CheckTutorialStart() {
    if (!Player::isTutorialFinish && Player::TutorialCurrentStep == 1 && LocationRecord().currentPoints == 40)
        StartTutorial();
}

void ExploreManager::SetExpForStep(int expValue, int /*wisdomValue*/, engine::Node* entry) {
    auto* story = StoryOfEntry(entry);
    if (!story || !story->RewardText) return;
    story->RewardText->SetTerm("EXPLORE_TEMPLATE_REWARD_LABEL_NORMAL");
    story->RewardText->SetParameter("EXP", "+" + std::to_string(expValue));
}

// ---- rest and trap ---------------------------------------------------------------------------

engine::Routine ExploreManager::Rest() {
    const float tick = GetPlayerStats::GetPlayerHealStepSpeed(StepTime);
    while (isRest) {
        NewHeal();
        StartCountdown(tick);
        AnimateProgress(tick);
        const int expForStep = CurrentData ? CurrentData->ExpForStep : 0;
        SetExpForStep(expForStep, 0, template_);
        co_await engine::wait_seconds(tick);
        if (ProgressSlider) ProgressSlider->SetValue(0);
        const int64_t gain = HasSkillRecord("Vitality") ? GetPlayerStats::GetHealExp(expForStep)
                                                        : int64_t{expForStep} + Player::ExpPermanentBonus + 1;
        Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
        Player::CurrentLevelProgress = Wallet::AddLong(Player::CurrentLevelProgress, gain);
        Player::CurrentHealth =
            Wallet::Add(Player::CurrentHealth, int64_t{GetPlayerStats::GetPlayer_Heal()} + 1);
        const int maxHealth = GetPlayerStats::GetPlayerMaxHealth();
        if (Player::CurrentHealth >= maxHealth) {
            Player::CurrentHealth = maxHealth;
            isRest = false;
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
    engine::Node* entry = template_;
    const std::string name = entry ? entry->name() : std::string();
    auto* trap = entry ? entry->FindInChildren<TrapTemplateParent>() : nullptr;
    const float delay = CurrentData ? CurrentData->TrapTimeToDamage : 0.f;
    if (trap && trap->ProgressBar && engine::Runtime::HasCurrent()) {
        engine::Image* bar = trap->ProgressBar;
        bar->SetFill(0);
        engine::Runtime::Current().tweens().Add(trap, delay, false, [bar](float t) { bar->SetFill(t); });
    }
    co_await engine::wait_seconds(delay);
    // The entry may have been thinned out of the log while the trap counted down.
    const bool entryAlive = trap && IsLiveEntry(entry, name);
    if (entryAlive && !trap->isArmed) co_return;
    const int dmg = engine::Random::Range(1, CurrentData ? CurrentData->MaxTrapDamage : 1);
    Player::CurrentHealth = Wallet::Add(Player::CurrentHealth, -int64_t{dmg});
    isTrapActive = false;
    if (entryAlive && trap->Reward) {
        trap->Reward->SetLocalize(false);
        trap->Reward->SetText("-" + std::to_string(dmg) + " HP");
    }
}

void ExploreManager::TintLog(const engine::Color& color) {
    if (StoryLog) StoryLog->color = color;
}

// ---- the log ---------------------------------------------------------------------------------

void ExploreManager::StoryOf(engine::Node* entry, const std::string& term) {
    if (auto* story = StoryOfEntry(entry); story && story->StoryText) story->StoryText->SetTerm(term);
}

void ExploreManager::ItemImageOf(engine::Node* entry, const std::string& picture) {
    auto* story = StoryOfEntry(entry);
    if (!story || !story->ItemPreviewPrefab) return;
    story->ItemPreviewPrefab->picture = picture;
    story->ItemPreviewPrefab->node()->Show();
}

void ExploreManager::NewEntry(const engine::Template& kind) {
    if (!StoryLogParent || !kind) return;
    engine::Node* entry = StoryLogParent->Instantiate(kind);
    if (!entry) return;
    // Shown newest first, so the latest event is at the top of the list without scrolling.
    entry->SetAsFirstSibling();
    template_ = entry;
    CreateText();
}

void ExploreManager::NewText() {
    NewEntry(StepTemplate);
}
void ExploreManager::NewTextWithCrapLoot() {
    NewEntry(StepWithCrapLootTemplate);
}
void ExploreManager::NewItemTresureText() {
    const int before = StepIndex;
    NewEntry(ItemTresureTemplate);
    if (StepIndex != before) NoteTreasure(true);
}
void ExploreManager::NewAdTresure() {
    const int before = StepIndex;
    NewEntry(AdTresureTemplate);
    if (StepIndex != before) NoteTreasure(false);
}
void ExploreManager::NewTrap() {
    NewEntry(TrapTemplate);
}
void ExploreManager::NewHeal() {
    NewEntry(HealTemplate);
}
void ExploreManager::NewFightText() {
    NewEntry(FightTemplate);
}
void ExploreManager::NewFightDropText() {
    NewEntry(FightDropTemplate);
}
void ExploreManager::NewDeathText() {
    NewEntry(PlayerDeathTemplate);
}
void ExploreManager::NewHeroLevelUpText() {
    NewEntry(HeroLevelUpTemplate);
}

void ExploreManager::NewFinishMissionText(const std::string& missionName) {
    NewEntry(FinishMissionTemplate);
    if (auto* story = StoryOfEntry(template_); story && story->StoryText)
        story->StoryText->SetParameter("MISSIONNAME", missionName);
}

void ExploreManager::CreateText() {
    if (!template_) return;
    template_->setName("Step_" + std::to_string(StepIndex));
    ++StepIndex;
    CurrentExplorerSteps.push_back(template_);
    DestroyText();
}

bool ExploreManager::IsLiveEntry(const engine::Node* entry, const std::string& name) const {
    // Listed entries are valid objects: an entry leaves the list before it is freed.
    const auto it = std::find(CurrentExplorerSteps.begin(), CurrentExplorerSteps.end(), entry);
    return it != CurrentExplorerSteps.end() && !entry->destroyed() && entry->name() == name;
}

void ExploreManager::ForgetEntry(const engine::Node* entry) {
    std::erase(CurrentExplorerSteps, entry);
    if (CurrentChestToOpen == entry) CurrentChestToOpen = nullptr;
    if (template_ == entry) template_ = nullptr;
}

void ExploreManager::PruneEntries() {
    std::erase_if(CurrentExplorerSteps, [](engine::Node* n) { return n->destroyed(); });
    if (CurrentChestToOpen && CurrentChestToOpen->destroyed()) CurrentChestToOpen = nullptr;
}

void ExploreManager::DestroyText() {
    PruneEntries();
    if (CurrentExplorerSteps.size() < 10) return;
    const std::string name = "Step_" + std::to_string(destroyIndex);
    auto it = std::find_if(CurrentExplorerSteps.begin(), CurrentExplorerSteps.end(),
                           [&name](engine::Node* n) { return n->name() == name; });
    if (it != CurrentExplorerSteps.end()) {
        engine::Node* oldest = *it;
        auto* chest = oldest->FindInChildren<::AdTresureTemplate>();
        if (chest && chest->btnOpen && chest->btnOpen->interactable && CurrentChestToOpenParent) {
            // An unopened treasure is kept aside instead of being lost with the old entries.
            oldest->SetParent(*CurrentChestToOpenParent);
            if (CurrentChestToOpen && CurrentChestToOpen != oldest) {
                std::erase(CurrentExplorerSteps, CurrentChestToOpen);
                ForgetTreasure(CurrentChestToOpen);
                CurrentChestToOpen->Destroy();
            }
            CurrentChestToOpen = oldest;
            chest->isWaiting = true;
        } else {
            CurrentExplorerSteps.erase(it);
            oldest->Destroy();
        }
    }
    ++destroyIndex;
}

// ---- treasures kept across a restart ----------------------------------------------------------

void ExploreManager::NoteTreasure(bool itemTresure) {
    auto* chest = template_ ? template_->FindInChildren<::AdTresureTemplate>() : nullptr;
    if (!chest) return;
    if (!Player::Quests) Player::Quests = NewList<Ref<Quest>>();
    auto note = std::make_shared<Quest>();
    note->id = StepIndex - 1;  // the number CreateText gave the entry
    note->Title = TreasureTitle(itemTresure);
    Player::Quests->push_back(std::move(note));
}

void ExploreManager::ForgetTreasure(const engine::Node* entry) {
    if (!entry || !Player::Quests) return;
    const std::string name = entry->name();
    std::erase_if(*Player::Quests, [&name](const Ref<Quest>& q) {
        return IsTreasureNote(q) && name == "Step_" + std::to_string(q->id);
    });
}

void ExploreManager::RestoreTreasures() {
    if (!Player::Quests) return;
    std::vector<bool> kinds;  // item treasure or not, oldest first
    for (const auto& q : *Player::Quests)
        if (IsTreasureNote(q)) kinds.push_back(*q->Title == TreasureTitle(true));
    if (kinds.empty()) return;
    // The notes of the last run name entries that no longer exist; the new entries note themselves.
    std::erase_if(*Player::Quests, IsTreasureNote);
    for (const bool item : kinds) {
        if (item)
            NewItemTresureText();
        else
            NewAdTresure();
    }
}
