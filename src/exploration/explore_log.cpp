// The exploration log: entries, thinning, the waiting treasure and the treasure notes.
#include "exploration/explore_log.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/label.h"
#include "exploration/ad_tresure_template.h"
#include "exploration/story_template_parent.h"
#include "state/currency_converter.h"
#include "state/player.h"

namespace {

// The log keeps this many entries; thinning starts when one more arrives.
constexpr std::size_t kThinFrom = 10;

// These exact texts are stored in the player's quest list and compared again by IsTreasureNote, so
// changing one would leave earlier notes unrecognised.
std::string TreasureTitle(bool itemTresure) {
    return std::string(ExploreLog::kTreasureTag) + (itemTresure ? "|Item" : "|Ad");
}

bool IsTreasureNote(const Ref<Quest>& q) {
    return q && q->Title && (*q->Title == TreasureTitle(true) || *q->Title == TreasureTitle(false));
}

}  // namespace

void ExploreLog::NewText() {
    NewEntry(StepTemplate);
}
void ExploreLog::NewTextWithCrapLoot() {
    NewEntry(StepWithCrapLootTemplate);
}
void ExploreLog::NewItemTresureText() {
    // NewEntry may create nothing, and template_ then still points to an older entry. A changed
    // StepIndex_ proves that a new one was made, so the note cannot go to the wrong entry.
    const int before = StepIndex_;
    NewEntry(ItemTresureTemplate);
    if (StepIndex_ != before) NoteTreasure(true);
}
void ExploreLog::NewAdTresure() {
    const int before = StepIndex_;
    NewEntry(AdTresureTemplate);
    if (StepIndex_ != before) NoteTreasure(false);
}
void ExploreLog::NewTrap() {
    NewEntry(TrapTemplate);
}
void ExploreLog::NewHeal() {
    NewEntry(HealTemplate);
}
void ExploreLog::NewFightText() {
    NewEntry(FightTemplate);
}
void ExploreLog::NewFightDropText() {
    NewEntry(FightDropTemplate);
}
void ExploreLog::NewDeathText() {
    NewEntry(PlayerDeathTemplate);
}
void ExploreLog::NewHeroLevelUpText() {
    NewEntry(HeroLevelUpTemplate);
}

void ExploreLog::NewFinishMissionText(const std::string& missionName) {
    NewEntry(FinishMissionTemplate);
    if (auto* story = StoryOf(template_); story && story->StoryText)
        story->StoryText->SetParameter("MISSIONNAME", missionName);
}

// At most one hint is held at a time. It is not added to the step list, so thinning neither counts
// nor removes it.
engine::Node* ExploreLog::ShowHint(const std::string& term) {
    ClearHint();
    if (!HintParent || !HintTemplate) return nullptr;
    hint_ = HintParent->Instantiate(HintTemplate);
    if (!hint_) return nullptr;
    hint_->setName("Hint");
    SetStory(hint_, term);
    return hint_;
}

void ExploreLog::ClearHint() {
    if (!hint_) return;
    hint_->Destroy();
    hint_ = nullptr;
}

// The name given here is how the entry is found again: DestroyText searches by it and treasure
// notes refer to its number. StepIndex_ is raised afterwards, so the newest entry's number is
// StepIndex_ - 1.
void ExploreLog::CreateText() {
    if (!template_) return;
    template_->setName("Step_" + std::to_string(StepIndex_));
    ++StepIndex_;
    CurrentExplorerSteps_.push_back(template_);
    DestroyText();
}

void ExploreLog::DestroyText() {
    // Destroyed nodes go first, so that they neither count towards the limit nor have their names
    // read below.
    PruneEntries();
    if (CurrentExplorerSteps_.size() < kThinFrom) return;
    // destroyIndex_ is the number of the next entry to remove. It moves on by one even when that
    // entry is already gone, so the search cannot get stuck on a missing name.
    const std::string name = "Step_" + std::to_string(destroyIndex_);
    auto it = std::find_if(CurrentExplorerSteps_.begin(), CurrentExplorerSteps_.end(),
                           [&name](engine::Node* n) { return n->name() == name; });
    if (it != CurrentExplorerSteps_.end()) {
        // Copied out of the list because the std::erase below shifts elements and makes the
        // iterator invalid.
        engine::Node* oldest = *it;
        auto* chest = oldest->FindInChildren<::AdTresureTemplate>();
        if (chest && chest->btnOpen && chest->btnOpen->interactable && CurrentChestToOpenParent) {
            // An unopened treasure is kept aside instead of being lost with the old entries.
            oldest->SetParent(*CurrentChestToOpenParent);
            if (CurrentChestToOpen_ && CurrentChestToOpen_ != oldest) {
                std::erase(CurrentExplorerSteps_, CurrentChestToOpen_);
                // The displaced chest's name is needed to find its note, so this comes before
                // Destroy.
                ForgetTreasure(CurrentChestToOpen_);
                CurrentChestToOpen_->Destroy();
            }
            // The waiting entry stays in the step list, so it still counts towards the limit and
            // IsLiveEntry can still find it.
            CurrentChestToOpen_ = oldest;
            chest->isWaiting = true;
        } else {
            CurrentExplorerSteps_.erase(it);
            oldest->Destroy();
        }
    }
    ++destroyIndex_;
}

void ExploreLog::SetExpForStep(int expValue, int /*wisdomValue*/, engine::Node* entry) {
    auto* story = StoryOf(entry);
    if (!story || !story->RewardText) return;
    story->RewardText->SetTerm("EXPLORE_TEMPLATE_REWARD_LABEL_NORMAL");
    story->RewardText->SetParameter("EXP", "+" + CurrencyConverter::CurrencyToString(expValue));
}

void ExploreLog::SetStory(engine::Node* entry, const std::string& term) {
    if (auto* story = StoryOf(entry); story && story->StoryText) story->StoryText->SetTerm(term);
}

void ExploreLog::SetItemImage(engine::Node* entry, const std::string& picture) {
    auto* story = StoryOf(entry);
    if (!story || !story->ItemPreviewPrefab) return;
    story->ItemPreviewPrefab->picture = picture;
    story->ItemPreviewPrefab->node()->Show();
}

// Accepts null, so the setters that go through it can be handed an entry that was not made.
StoryTemplateParent* ExploreLog::StoryOf(engine::Node* entry) {
    return entry ? entry->FindInChildren<StoryTemplateParent>() : nullptr;
}

// Clears the list entry and the single pointers by comparing addresses alone; the node is neither
// read nor destroyed.
void ExploreLog::ForgetEntry(const engine::Node* entry) {
    std::erase(CurrentExplorerSteps_, entry);
    if (CurrentChestToOpen_ == entry) CurrentChestToOpen_ = nullptr;
    if (template_ == entry) template_ = nullptr;
    if (hint_ == entry) hint_ = nullptr;
}

bool ExploreLog::IsLiveEntry(const engine::Node* entry, const std::string& name) const {
    // Listed entries are valid objects: an entry leaves the list before it is freed.
    const auto it = std::find(CurrentExplorerSteps_.begin(), CurrentExplorerSteps_.end(), entry);
    // The address is looked up before the node is touched, so a stale pointer ends the test early.
    // The name check catches a new entry that reuses the address of a freed one.
    return it != CurrentExplorerSteps_.end() && !entry->destroyed() && entry->name() == name;
}

void ExploreLog::RestoreTreasures() {
    if (!Player::Quests) return;
    // The kinds are copied out first because the loop below adds notes to the same quest list,
    // which would upset a walk through it.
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

void ExploreLog::ForgetTreasure(const engine::Node* entry) {
    if (!entry || !Player::Quests) return;
    const std::string name = entry->name();
    // An entry named Step_7 matches the treasure note with id 7; an ordinary quest with id 7
    // stays.
    std::erase_if(*Player::Quests, [&name](const Ref<Quest>& q) {
        return IsTreasureNote(q) && name == "Step_" + std::to_string(q->id);
    });
}

void ExploreLog::NewEntry(const engine::Template& kind) {
    if (!StoryLogParent || !kind) return;
    engine::Node* entry = StoryLogParent->Instantiate(kind);
    if (!entry) return;
    // Shown newest first, so the latest event is at the top of the list without scrolling.
    entry->SetAsFirstSibling();
    // CreateText names and lists whatever template_ points to, so it must be set first.
    template_ = entry;
    CreateText();
}

void ExploreLog::NoteTreasure(bool itemTresure) {
    auto* chest = template_ ? template_->FindInChildren<::AdTresureTemplate>() : nullptr;
    if (!chest) return;
    if (!Player::Quests) Player::Quests = NewList<Ref<Quest>>();
    auto note = std::make_shared<Quest>();
    note->id = StepIndex_ - 1;  // the number CreateText gave the entry
    note->Title = TreasureTitle(itemTresure);
    Player::Quests->push_back(std::move(note));
}

void ExploreLog::PruneEntries() {
    std::erase_if(CurrentExplorerSteps_, [](engine::Node* n) { return n->destroyed(); });
    if (CurrentChestToOpen_ && CurrentChestToOpen_->destroyed()) CurrentChestToOpen_ = nullptr;
}
