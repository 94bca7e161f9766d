// The orb: progress from ads, one level per refresh, bonuses of each level reached, labels.
#include "progression/orb_manager.h"

#include <cstdio>

#include "engine/node.h"
#include "state/currency_converter.h"
#include "state/player.h"

namespace {

// The first level needs this many ads, as a new game starts with.
constexpr int kFirstLevelNeed = 5;

// Switches the component's whole node, not the component alone; a widget left unset is skipped.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->node()->SetActive(shown);
}

}  // namespace

// Seven significant digits hide the binary tail of a float: 0.3f prints as 0.3, not 0.3000000119,
// and 10 prints without decimals.
std::string OrbManager::FormatBonus(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

// A need below 1 counts as absent and is replaced in Player itself, so later calls return the
// stored number. At level 3 it comes from Data[3]; at level 0, or beyond the list, it is 5.
// DrawProgress divides by the result, so it must not be zero.
int OrbManager::Need() {
    if (Player::OrbToLevelUp < 1) {
        const int level = Player::OrbCurrentLevel;
        Player::OrbToLevelUp = level > 0 && level < static_cast<int>(orbDatabase.Data.size())
                                   ? orbDatabase.Data[static_cast<std::size_t>(level)].numberOfAdToLevelUp
                                   : kFirstLevelNeed;
    }
    return Player::OrbToLevelUp;
}

// Refresh goes first because it may raise the level; the next-level labels must then be drawn for
// the new one.
void OrbManager::OnShow() {
    Refresh();
    RefreshCurrentLabel();
    RefreshNextLabel(Player::OrbCurrentLevel);
}

void OrbManager::DrawProgress() {
    const int need = Need();
    const int progress = Player::OrbCurrentProgress;
    if (progressLabel)
        progressLabel->SetText(CurrencyConverter::CurrencyToString(progress) + " / " +
                               CurrencyConverter::CurrencyToString(need));
    const float share = static_cast<float>(progress) / static_cast<float>(need);
    if (progressToLevelUp) progressToLevelUp->SetValue(share, false);
    if (progressFill) progressFill->SetFill(share);
    if (currentLevelLabel)
        currentLevelLabel->SetParameter("LEVEL",
                                        CurrencyConverter::CurrencyToString(Player::OrbCurrentLevel));
}

void OrbManager::Refresh() {
    DrawProgress();
    // With four entries the highest level is 3, so level 2 can still rise and level 3 cannot. An
    // empty list gives -1, which keeps level 0 from rising.
    if (Player::OrbCurrentProgress >= Need() && Player::OrbCurrentLevel < HighestLevel()) {
        LevelUp();
        // The labels show the new level at once rather than the full bar of the old one.
        DrawProgress();
        // LevelUp has already called HideNext if this was the last level.
        return;
    }
    if (Player::OrbCurrentLevel >= HighestLevel()) HideNext();
}

void OrbManager::HideNext() {
    SetShown(NextLevelExpForBackBonusLabel, false);
    SetShown(NextLevelRewardFromChestBonusLabel, false);
    SetShown(NextLevelBookReadTimeBonusLabel, false);
    if (NextLevelParent) NextLevelParent->SetActive(false);
    SetShown(progressToLevelUp, false);
    if (MaxLevelText) MaxLevelText->SetActive(true);
}

// The level is raised first because both the new need and the bonuses are read from the entry of
// the level just reached.
void OrbManager::LevelUp() {
    Player::OrbCurrentLevel += 1;
    // Progress restarts at zero and no surplus carries over: 6 ads against a need of 5 leave 0.
    Player::OrbCurrentProgress = 0;
    const int level = Player::OrbCurrentLevel;
    if (level < HighestLevel()) {
        Player::OrbToLevelUp = orbDatabase.Data[static_cast<std::size_t>(level)].numberOfAdToLevelUp;
        RefreshNextLabel(level);
    } else {
        HideNext();
    }
    // Must precede RefreshCurrentLabel, which prints the totals changed here.
    AddBonusOnLevelUp(level);
    RefreshCurrentLabel();
}

// Adds to running totals in Player, so it must run once per level reached; a second call for the
// same level would count its bonuses twice. Entries of 2.5 and 3 bring a total of 0 to 5.5. A
// level outside the list adds nothing.
void OrbManager::AddBonusOnLevelUp(int level) {
    if (level < 0 || level >= static_cast<int>(orbDatabase.Data.size())) return;
    const OrbData& d = orbDatabase.Data[static_cast<std::size_t>(level)];
    Player::OrbExpForBackBonus += d.expForBackBonus;
    Player::OrbRewardFromChestBonus += d.rewardFromChestBonus;
    Player::OrbBookReadTimeBonus += d.bookReadTimeBonus;
}

void OrbManager::RefreshCurrentLabel() {
    if (ExpForBackBonusLabel)
        ExpForBackBonusLabel->SetParameter("BONUS", FormatBonus(Player::OrbExpForBackBonus));
    if (RewardFromChestBonusLabel)
        RewardFromChestBonusLabel->SetParameter("BONUS", FormatBonus(Player::OrbRewardFromChestBonus));
    if (BookReadTimeBonusLabel)
        BookReadTimeBonusLabel->SetParameter("BONUS", FormatBonus(Player::OrbBookReadTimeBonus));
}

// Shows what the next level alone adds, not the total after it: at level 2 the labels take
// Data[3]. At the highest level there is no such entry and the texts stay unchanged.
void OrbManager::RefreshNextLabel(int level) {
    const int64_t next = int64_t{level} + 1;  // a saved level may sit at the top of the int range
    if (next < 0 || next >= static_cast<int64_t>(orbDatabase.Data.size())) return;
    const OrbData& d = orbDatabase.Data[static_cast<std::size_t>(next)];
    if (NextLevelExpForBackBonusLabel)
        NextLevelExpForBackBonusLabel->SetParameter("BONUS", FormatBonus(d.expForBackBonus));
    if (NextLevelRewardFromChestBonusLabel)
        NextLevelRewardFromChestBonusLabel->SetParameter("BONUS", FormatBonus(d.rewardFromChestBonus));
    if (NextLevelBookReadTimeBonusLabel)
        NextLevelBookReadTimeBonusLabel->SetParameter("BONUS", FormatBonus(d.bookReadTimeBonus));
}
