// Fights: enemy-first turns, the armour pool, experience per blow, the end check, victory and defeat.
#include "exploration/fight_manager.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "engine/clock.h"
#include "engine/image.h"
#include "engine/int_math.h"
#include "engine/label.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/current_progress_manager.h"
#include "exploration/drop_manager.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/fight_power.h"
#include "exploration/story_template_parent.h"
#include "online/kill_submission.h"
#include "progression/get_player_stats.h"
#include "progression/player_main_reference.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// The progress bar of the exploration view runs from 0 to 100.
constexpr float kProgressFull = 100.f;
// The countdown label is shown only for steps of a second or more.
constexpr float kCountdownShownFrom = 1.0f;

// Sets a parameter whose value is a term: the label shows its translation and keeps the key.
void SetTermParameter(engine::Label* label, const std::string& name, const std::string& term) {
    // The key goes in beside the translation, "ENEMYNAME_TERM" next to "ENEMYNAME";
    // RetranslateTermParameters later reads it to rebuild the shown text.
    label->SetParameter(name + FightManager::kTermParameterSuffix, term);
    label->SetParameter(name, engine::Localization::Instance().Translate(term));
}

// Sets a story term with an enemy's name, which is a term too.
void SetEnemyStory(engine::Label* label, const std::string& term, const std::string& enemyName) {
    if (!label) return;
    // Clearing must come first: it drops what an earlier story left on the label, such as DAMAGE,
    // and would wipe the enemy's name if it came last.
    label->ClearParameters();
    label->SetTerm(term);
    SetTermParameter(label, "ENEMYNAME", enemyName);
}

// Walks the node and its whole subtree. Labels without a suffixed parameter keep their parameters
// unchanged.
void RetranslateTermParameters(engine::Node& node) {
    const std::string suffix = FightManager::kTermParameterSuffix;
    for (const auto& c : node.components()) {
        auto* label = dynamic_cast<engine::Label*>(c.get());
        if (!label) continue;
        // The loop runs over a copy because SetParameter writes to the label's own parameters
        // meanwhile.
        const auto params = label->parameters();
        for (const auto& [name, value] : params)
            if (name.size() > suffix.size() && name.ends_with(suffix))
                label->SetParameter(name.substr(0, name.size() - suffix.size()),
                                    engine::Localization::Instance().Translate(value));
    }
    for (const auto& child : node.children()) RetranslateTermParameters(*child);
}

}  // namespace

// Takes a snapshot of the hero's and the enemy's values for this fight, writes the opening story,
// then hands over to the Fight coroutine. Attack and defence are not read again until the next
// fight.
void FightManager::StartFight() {
    if (auto* found = engine::Runtime::Current().FindObjectOfType<ExploreManager>()) exploreManager = found;
    ExploreManager* em = exploreManager;
    if (!em || !em->CurrentData() || !CurrentEnemyData) {
        // The fight step has already stopped exploring; without an enemy, exploring goes on instead.
        engine::Log::Warning("FightManager: no exploration level or enemy; the fight is skipped");
        // Hands control back to exploring, which would otherwise stand still with no fight to end.
        if (em) em->StartAfterEvent();
        return;
    }
    PlayerMinDmg = 1;
    // The upper bound of a draw is exclusive: with an attack of 20 the hero's blows run from 1 to
    // 19.
    PlayerMaxDmg = GetPlayerStats::GetPlayerAttack();
    CurrentArmor = GetPlayerStats::GetPlayerDefense();
    ShowButtonSkin(FightButtonSkin);

    const ExplorerLevelData& level = *em->CurrentData();
    // Integer halves and an exclusive upper bound: a maximum of 101 gives 50 to 100 health.
    CurrentHP = engine::Random::Range(level.EnemyMaxHealth / 2, level.EnemyMaxHealth);
    MinDmg = level.EnemyMinDMG;
    MaxDmg = level.EnemyMaxDMG;
    EnemyName = CurrentEnemyData->Name;
    ExpAfterKill = CurrentEnemyData->ExpForKill;
    turn = Turn::EnemyTurn;

    if (auto* story = ExploreLog::StoryOf(em->EntryLog().LastEntry()))
        SetEnemyStory(story->StoryText, "FIGHT_START", EnemyName);

    // Must be cleared before the coroutine starts. Left over from the last fight, it would keep
    // StartEndCheck from starting anything and this fight would never be decided. BeginFight also
    // comes first, since the loop leaves as soon as it finds no fight mode.
    outcomeDecided_ = false;
    em->BeginFight();
    StartCoroutine(Fight());
}

// Each pass is one step: fill the bar, wait, strike one blow, check for an end. The blow methods
// choose whose turn comes next, and the loop ends when fight mode does or when a fallen enemy is
// found on the player's turn.
engine::Routine FightManager::Fight() {
    while (true) {
        ExploreManager* em = exploreManager;
        if (!em || !em->isFightMode()) co_return;
        // Once the enemy has fallen only the victory is left; the end check brings it.
        if (turn == Turn::PlayerTurn && CurrentHP <= 0) {
            StartEndCheck();
            co_return;
        }
        // Read anew on each pass, so a changed speed counts from the next step on. FinishFight
        // reuses the value for the pause before the victory.
        stepTime = GetPlayerStats::GetPlayerFightStepSpeed(em->StepTime());
        RunProgress(stepTime);
        co_await engine::wait_seconds(stepTime);
        // A tap may have decided the fight during the wait: a fallen hero takes no further blows.
        if (!em->isFightMode()) co_return;
        // Tested again because health may have run out during the wait; the player's blow is then
        // dropped instead of hitting a fallen enemy.
        if (turn == Turn::PlayerTurn && CurrentHP <= 0) {
            StartEndCheck();
            co_return;
        }
        ResetProgress();
        if (turn == Turn::EnemyTurn)
            EnemyTurn();
        else
            PlayerTurn();
        // Harmless while both sides stand: FinishFight then returns without deciding, and the next
        // pass goes on.
        StartEndCheck();
    }
}

// Strikes the armour or the hero, writes the entry, pays experience for the blow taken, then
// either passes the turn or ends the fight in defeat.
void FightManager::EnemyTurn() {
    ExploreManager* em = exploreManager;
    if (!em) return;
    const int dmg = engine::Random::Range(MinDmg, MaxDmg);
    // Defence is a pool renewed with every fight; a blow larger than what is left is lost.
    const bool onArmor = CurrentArmor >= 1;
    // With 3 armour left a blow of 10 brings it to -7 and costs no health; the next blow finds
    // less than 1 and goes to health in full.
    if (onArmor)
        CurrentArmor = engine::WrappingSub(CurrentArmor, dmg);
    else
        Player::CurrentHealth = engine::WrappingSub(Player::CurrentHealth, dmg);
    ExploreLog& log = em->EntryLog();
    // The new entry has to exist before LastEntry is asked for, or the text and experience would
    // land on the previous one.
    log.NewFightText();
    if (auto* story = ExploreLog::StoryOf(log.LastEntry())) {
        ShowPortrait(story, CurrentEnemyData ? CurrentEnemyData->Icon : std::string{});
        SetEnemyStory(story->StoryText, onArmor ? "FIGHT_ARMOR" : "FIGHT_DAMAGE_DEAL", EnemyName);
        if (!onArmor && story->StoryText)
            story->StoryText->SetParameter("DAMAGE", CurrencyConverter::CurrencyToString(dmg));
    }

    // The fixed 1 means a blow taken pays something even without blocking skill or a permanent
    // bonus.
    const int32_t xp =
        engine::WrappingSum(Player::ExpPermanentBonus, GetPlayerStats::GetPlayer_Blocking(), 1);
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, xp);
    log.SetExpForStep(xp, 0, log.LastEntry());

    // Leaving fight mode here stops the Fight loop from striking again; the end check then handles
    // the defeat. The turn stays with the enemy, since no further blow follows.
    if (Player::CurrentHealth < 1) {
        em->EndFight();
        log.NewDeathText();
        StartEndCheck();
    } else {
        turn = Turn::PlayerTurn;
    }

    // Points are collected only on the highest unlocked level, so replaying an earlier one does
    // not advance the location.
    if (Player::CurrentLevel == Player::MaxUnlockedLevel && em->CurrentLocation()) {
        const std::string& key = em->CurrentLocation()->LocationName;
        // Three things can be absent: the dictionary, the key, or the record behind it. In each
        // case only the points are skipped; the experience above is already paid.
        auto* record = Player::locationData ? Player::locationData->find(key) : nullptr;
        if (record && *record)
            (*record)->currentPoints = Wallet::AddLong((*record)->currentPoints, xp);
        else
            engine::Log::Once("FightManager.noLocation:" + key, "no progress record for location " + key);
    }
    RefreshCurrentProgress();
}

// The counterpart of EnemyTurn: lowers the enemy's health, writes the entry with the hero's
// portrait and name, pays experience and passes the turn if the enemy still stands.
void FightManager::PlayerTurn() {
    ExploreManager* em = exploreManager;
    if (!em) return;
    const int dmg = engine::Random::Range(PlayerMinDmg, PlayerMaxDmg);
    // Health may fall below 0, so the checks on it compare with a range and not with exactly 0.
    CurrentHP = engine::WrappingSub(CurrentHP, dmg);
    ExploreLog& log = em->EntryLog();
    log.NewFightText();
    auto* story = ExploreLog::StoryOf(log.LastEntry());
    if (story) {
        const std::string portrait = playerMainReference
                                         ? playerMainReference->portraitDatabase.PictureOf(Player::PortraitID)
                                         : std::string{};
        ShowPortrait(story, portrait);
    }

    // Fencing is paid with the blow, as its entry shows it.
    const int32_t gain =
        engine::WrappingSum(GetPlayerStats::GetPlayer_Swordsmanship(), GetPlayerStats::GetPlayer_Fencing(),
                            Player::ExpPermanentBonus, 1);
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, gain);
    if (story && story->StoryText) {
        story->StoryText->ClearParameters();
        story->StoryText->SetTerm("FIGHT_PLAYER_DEAL");
        const std::string hero = Player::PlayerName.value_or("");
        if (hero.empty())
            SetTermParameter(story->StoryText, "PLAYERNAME", kNamelessHeroTerm);
        else
            story->StoryText->SetParameter("PLAYERNAME", hero);
        story->StoryText->SetParameter("DAMAGE", CurrencyConverter::CurrencyToString(dmg));
    }
    log.SetExpForStep(gain, 0, log.LastEntry());

    // On a killing blow the turn stays with the player. Fight relies on that pair, player's turn
    // and no enemy health, to recognise a won fight.
    if (CurrentHP >= 1)
        turn = Turn::EnemyTurn;
    else
        StartEndCheck();
    if (Player::CurrentLevel == Player::MaxUnlockedLevel)
        Player::CurrentLevelProgress = Wallet::AddLong(Player::CurrentLevelProgress, gain);
    RefreshCurrentProgress();
}

// Decides the fight at most once. With both sides alive it returns and leaves the flag clear, so
// the check after the next blow can decide.
engine::Routine FightManager::FinishFight() {
    ExploreManager* em = exploreManager;
    if (!em || outcomeDecided_) co_return;
    // Victory needs a living hero; if both are at 0 or below, the defeat below applies.
    if (CurrentHP <= 0 && Player::CurrentHealth > 0) {
        // Set before the wait, so checks made during the pause do not start a second victory.
        outcomeDecided_ = true;
        RunProgress(stepTime);
        co_await engine::wait_seconds(stepTime);
        ResetProgress();
        ButtonFinish();
        co_return;
    }
    if (Player::CurrentHealth > 0) co_return;

    // Defeat: no reward, no kill; one exploration step, whose choice is a rest.
    outcomeDecided_ = true;
    // The last blow may have taken health below 0, for instance 3 - 10 = -7; resting starts from
    // 0.
    Player::CurrentHealth = 0;
    em->EndFight();
    ShowButtonSkin(ExploreButtonSkin);
    CountDefeat();
    em->RestAfterDefeat();
}

void FightManager::CountDefeat() {
    const ExplorerLevelData* level = exploreManager ? exploreManager->CurrentData() : nullptr;
    // The level is recognised by the address of its data. Four defeats on one level and then one
    // on another leave a streak of 1, not 5.
    if (level != streakLevel_) {
        streakLevel_ = level;
        defeatStreak_ = 0;
    }
    // Stops at the largest int instead of overflowing.
    if (defeatStreak_ < std::numeric_limits<int>::max()) ++defeatStreak_;
    // Once a streak: later defeats leave the pinned hint as it is.
    if (defeatStreak_ == kDefeatsBeforeHint) ShowDefeatHint();
}

// Compares fight powers to pick one piece of advice, then pins it in the log. The searches run
// from most to least specific, and each later one runs only while the term is still the "grow
// stronger" default.
void FightManager::ShowDefeatHint() {
    ExploreManager* em = exploreManager;
    const LocationData* land = em ? em->CurrentLocation() : nullptr;
    if (!land || land->ExloperDevelData.empty() || !em->CurrentData()) return;
    const auto& levels = land->ExloperDevelData;
    const auto* record = Player::locationData ? Player::locationData->find(land->LocationName) : nullptr;
    // A missing record or a negative saved level counts as level 0, which leaves no lower level to
    // suggest.
    const int here = record && *record ? std::max(0, (*record)->currentLocation) : 0;
    // Levels past the designed ones are explored with the last one's data.
    const auto dataAt = [&levels](int index) -> const ExplorerLevelData& {
        // With 10 designed levels, index 14 reads entry 9. The list is known not to be empty from
        // the check at the top.
        return levels[static_cast<std::size_t>(std::min<std::int64_t>(index, std::ssize(levels) - 1))];
    };
    const std::int64_t hero = FightPower::Hero();
    const std::int64_t enemies = FightPower::Enemies(*em->CurrentData());

    // The highest level below this one with weaker enemies that the hero can beat; else the land
    // before; else this land's first level; else only growing stronger helps.
    std::string term = kHintStrongerTerm;
    std::string where;
    // Goes downwards and stops at the first match, hence the nearest level. With a hero of 500 at
    // level 2 and powers of 300, 450 and 900, level 1 is chosen: 450 is below 900 and within 500.
    for (int i = here - 1; i >= 0 && term == kHintStrongerTerm; --i) {
        const std::int64_t power = FightPower::Enemies(dataAt(i));
        if (power < enemies && power <= hero) {
            term = kHintLevelTerm;
            where = std::to_string(i);
        }
    }
    if (term == kHintStrongerTerm && em->locationDatabase) {
        const auto& lands = em->locationDatabase->Missions;
        // Starts at 1 because the first land has none before it; there the search finds nothing
        // and the next fallback is tried.
        for (std::size_t i = 1; i < lands.size(); ++i)
            if (lands[i].LocationName == land->LocationName) {
                term = kHintLandTerm;
                where = lands[i - 1].LocationName;
                break;
            }
    }
    // Reached when no land comes before. Level 0 is offered even if it is stronger than the hero,
    // as long as it is weaker than the present level.
    if (term == kHintStrongerTerm && here > 0 && FightPower::Enemies(dataAt(0)) < enemies) {
        term = kHintLevelTerm;
        where = "0";
    }

    engine::Node* hint = em->EntryLog().ShowHint(term);
    auto* story = ExploreLog::StoryOf(hint);
    if (!story || !story->StoryText) return;
    story->StoryText->SetParameter("ENEMY",
                                   CurrencyConverter::CurrencyToString(static_cast<double>(enemies)));
    story->StoryText->SetParameter("HERO", CurrencyConverter::CurrencyToString(static_cast<double>(hero)));
    if (term == kHintLevelTerm) story->StoryText->SetParameter("LEVEL", where);
    if (term == kHintLandTerm) story->StoryText->SetParameter("LAND", where);
}

// Settles a victory: writes the entry, pays both shares of experience, counts the kill and returns
// to exploring or resting.
void FightManager::ButtonFinish() {
    ExploreManager* em = exploreManager;
    if (!em) return;
    // Set here too, so that a victory that did not come through FinishFight also blocks further
    // end checks.
    outcomeDecided_ = true;
    // A win breaks the run of defeats, and the hint that run may have pinned goes with it.
    defeatStreak_ = 0;
    em->EntryLog().ClearHint();
    ShowButtonSkin(ExploreButtonSkin);
    em->EndFight();
    ExploreLog& log = em->EntryLog();
    log.NewFightText();
    if (auto* story = ExploreLog::StoryOf(log.LastEntry()); story && story->StoryText) {
        story->StoryText->ClearParameters();
        story->StoryText->SetTerm("FIGHT_PLAYER_VICTORY");
    }
    // With 50 for the kill, 5 from Guardian and a bonus of 2, k is 57. The entry shows 107,
    // because GetReward pays the 50 once more; level progress rises by 57 only.
    const int32_t k =
        engine::WrappingSum(ExpAfterKill, GetPlayerStats::GetPlayer_Guardian(), Player::ExpPermanentBonus);
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, k);
    // Shows the whole victory: k now and the kill experience the reward pays.
    log.SetExpForStep(engine::WrappingSum(ExpAfterKill, k), 0, log.LastEntry());
    Player::CurrentLevelProgress = Wallet::AddLong(Player::CurrentLevelProgress, k);

    GetReward();
    ResetProgress();
    // Ends what the fight left running on this component, such as its loop and the label
    // countdown, before exploring or resting takes over.
    StopAllCoroutines();

    // The dictionary is created at the first kill. Records are keyed by the enemy's name, and a
    // key holding an empty record is filled like a new one.
    if (!Player::EnemyKilledData) Player::EnemyKilledData = NewDict<Ref<EnemyKilledList>>();
    if (auto* record = Player::EnemyKilledData->find(EnemyName); record && *record) {
        (*record)->DeathCounter = engine::WrappingSum((*record)->DeathCounter, 1);
    } else {
        auto fresh = std::make_shared<EnemyKilledList>();
        fresh->id = CurrentEnemyData ? CurrentEnemyData->id : 0;
        fresh->DeathCounter = 1;
        (*Player::EnemyKilledData)[EnemyName] = std::move(fresh);
    }

    // A hero at exactly full health goes straight on; otherwise a rest comes first.
    if (Player::CurrentHealth == GetPlayerStats::GetPlayerMaxHealth())
        em->StartAfterEvent();
    else
        em->EnterRest();
}

void FightManager::GetReward() {
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, ExpAfterKill);
    // Loot is optional: without a drop manager the kill is still counted and submitted.
    if (dropManager) dropManager->SetType();
    Player::MonstersKilled = engine::WrappingSum(Player::MonstersKilled, 1);
    Player::todayMonsterKilled = engine::WrappingSum(Player::todayMonsterKilled, 1);
    // Stored with the daily count, so the count can be told apart by day.
    Player::todayMonsterKilledDay = engine::UtcNow();
    // Offline or logged out, the count is not queued: the next kill online sends the day's total.
    KillSubmission::SubmitDailyKills(Player::todayMonsterKilled);
}

void FightManager::Start() {
    auto& rt = engine::Runtime::Current();
    // Fills only empty pointers, so references already set are kept. StartFight looks the explore
    // manager up again for each fight.
    if (!exploreManager) exploreManager = rt.FindObjectOfType<ExploreManager>();
    if (!dropManager) dropManager = rt.FindObjectOfType<DropManager>();
    if (!playerMainReference) playerMainReference = rt.FindObjectOfType<PlayerMainReference>();
    // Remembering the present revision keeps the first Update from translating the log for
    // nothing.
    languageRevision_ = engine::Localization::Instance().revision();
}

void FightManager::Update() {
    const unsigned revision = engine::Localization::Instance().revision();
    // Runs every frame, so the usual case costs one comparison; the log is walked only after a
    // language change.
    if (revision == languageRevision_) return;
    languageRevision_ = revision;
    ExploreLog* log = exploreManager ? exploreManager->exploreLog : nullptr;
    if (log && log->StoryLogParent) RetranslateTermParameters(*log->StoryLogParent);
}

void FightManager::StartEndCheck() {
    // One end check decides the fight; later blows of the same step must not decide it twice.
    if (!outcomeDecided_) StartCoroutine(FinishFight());
}

// The explore manager is used without a null check, so callers must have made one, as Fight and
// FinishFight do.
void FightManager::RunProgress(float seconds) {
    ExploreManager* em = exploreManager;
    if (em->CurrentTimeLabel) em->CurrentTimeLabel->node()->SetActive(seconds >= kCountdownShownFrom);
    if (engine::Slider* slider = em->ProgressSlider) {
        auto& tweens = engine::Runtime::Current().tweens();
        // The previous fill is cancelled first, or two tweens would move the same slider.
        tweens.CancelAll(this);
        const float from = slider->value();
        // Fills from where the bar stands: from 40, half way through gives 40 + 60 x 0.5 = 70, and
        // the end is always 100.
        tweens.Add(this, seconds, false,
                   [slider, from](float t) { slider->SetValue(from + (kProgressFull - from) * t); });
    }
    StartCoroutine(em->LabelCountdown(seconds));
}

void FightManager::ResetProgress() {
    // The tween has to go before the value is set, or its next step would overwrite the 0.
    engine::Runtime::Current().tweens().CancelAll(this);
    if (exploreManager && exploreManager->ProgressSlider) exploreManager->ProgressSlider->SetValue(0);
}

void FightManager::ShowButtonSkin(const std::string& picture) {
    if (!exploreManager || !exploreManager->MainExploreButton) return;
    if (auto* image = exploreManager->MainExploreButton->node()->FindInChildren<engine::Image>())
        image->picture = picture;
}

void FightManager::ShowPortrait(StoryTemplateParent* story, const std::string& picture) {
    if (!story->PortraitImage) return;
    story->PortraitImage->picture = picture;
    story->PortraitImage->node()->Show();
}

void FightManager::RefreshCurrentProgress() {
    if (exploreManager && exploreManager->currentProgressManager)
        exploreManager->currentProgressManager->RefreshCurrentProgress();
}
