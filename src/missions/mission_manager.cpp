// The missions panel: which missions are listed, the start lock, the experience bonus, the mark.
#include "missions/mission_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/clock.h"
#include "engine/log.h"
#include "missions/mission_prefab.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Turns the mission database into panel entries and keeps them in step with the hero's progress.
// Populate adds an entry for each mission that is unlocked, not collected and not listed yet; then
// it applies the skill bonus, sets the start lock and rebuilds the locked preview. It extends
// CurrentVisibleMission (ids) and CurrentMission (entries) together, so calling it again adds only
// what is new. The lock rests on AnyMissionRunning, which asks both the listed entries and the
// saved records in Player.
const char* const kBonusSkill = "Special_Skill_2";
const char* const kMissionLocation = "Murgia";

// Stops at the top of a 32-bit reward instead of wrapping round to a negative one.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// The listing step: base + base x trunc(0.1 L), the product of 0.1 and L in 32-bit floats.
int ListedExp(int base, int level) {
    if (level <= 0) return base;
    // The cast drops the fraction, so levels 1 to 9 add nothing. Base 100 at level 25 gives 2.5,
    // cut to 2, and so 100 + 200 = 300.
    const auto tenths = static_cast<std::int64_t>(0.1f * static_cast<float>(level));
    return Saturate(static_cast<std::int64_t>(base) + static_cast<std::int64_t>(base) * tenths);
}

}  // namespace

void MissionManager::actionButton() {
    StartCoroutine(PopulateNextFrame());
}

engine::Routine MissionManager::PopulateNextFrame() {
    co_await engine::next_frame();
    Populate();
}

void MissionManager::Populate() {
    const int level = MurgiaLevel();
    const int skill = SpecialSkill2Level();
    for (const Mission& m : Database.Missions) {
        // The hero's level and the level index in "Murgia" must both be high enough. A mission
        // passed over here is looked at again by the next call.
        if (Player::PlayerLevel < m.LevelToUnlock || CurrentVisibleMission.contains(m.id) ||
            IsCollected(m.id) || level < m.LocationLevelToUnlock)
            continue;
        // Leaves the loop and not the method, so that the lock and the preview below are still
        // brought up to date.
        if (!MissionParent) break;
        engine::Node* n = MissionParent->Instantiate(MissionPrefab);
        auto* entry = n ? n->Get<::MissionPrefab>() : nullptr;
        if (!entry) {
            engine::Log::Warning("MissionManager: the entry template made no MissionPrefab");
            break;
        }
        // Keeps the entry hidden while it is filled, even if the template returned it active. Show
        // follows once the id, times and rewards are set.
        n->Hide();
        n->setName("Mission_" + std::to_string(m.id));
        entry->id = m.id;
        entry->a = this;
        if (entry->Title) entry->Title->SetTerm(m.TitleKey.value_or(""));
        if (entry->Description) entry->Description->SetTerm(m.DescriptionKey.value_or(""));
        if (entry->Picture) entry->Picture->picture = Database.PictureOf(m.id);
        entry->MissionTime = m.Time;
        entry->FullTime = m.Time;

        // Gold and silver take the same steps, so each row ties a reward to its label, its parent
        // node and the entry field that receives it. A reward of 0 hides the parent and leaves the
        // field as it was.
        const struct {
            int reward;
            engine::Label* label;
            engine::Node* parent;
            int* pay;
        } money[] = {{m.GoldReward, entry->GoldReward, entry->GoldParent, &entry->GoldRew},
                     {m.SilverReward, entry->SilverReward, entry->SilverParent, &entry->SilverRew}};
        for (const auto& r : money) {
            if (r.reward != 0) {
                if (r.label) r.label->SetText("x" + std::to_string(r.reward));
                *r.pay = r.reward;
            } else if (r.parent) {
                r.parent->Hide();
            }
        }

        // The mission's own reward is kept beside ExpRew because RefreshExpReward calculates from
        // it again.
        entry->BaseExpRew = m.ExpReward;
        if (m.ExpReward != 0) {
            // Only the first of two steps. With a skill level above 0, RefreshExpReward replaces
            // this figure before Populate ends.
            const int e = ListedExp(m.ExpReward, skill);
            if (entry->ExpReward) entry->ExpReward->SetText("x" + std::to_string(e));
            entry->ExpRew = e;
        } else if (entry->ExpParent) {
            entry->ExpParent->Hide();
        }

        entry->RefreshTimer();
        n->Show();
        // Marked only when the entry is complete, so a mission whose template failed is tried
        // again by the next listing.
        CurrentVisibleMission.insert(m.id);
        AddToMissionList(entry);
    }
    if (NewContentSymbol) NewContentSymbol->Hide();
    // Left out at level 0 because RefreshExpReward would mark the entries as done without raising
    // them, and a skill learned later would then no longer reach them.
    if (skill > 0) RefreshExpReward();
    // Missions listed while one runs (a new level, or a restart) wait for it too.
    if (AnyMissionRunning())
        LockStartButton();
    else
        UnlockLockStartButton();
    // Comes last because the preview and the empty text read the two lists filled above.
    RefreshLockedPreview();
}

void MissionManager::RefreshExpReward() {
    const int skill = SpecialSkill2Level();
    for (auto* entry : CurrentMission) {
        // An entry may still be in the list after its node was destroyed, hence the test. The flag
        // lets each entry be raised once; a later skill level does not change it again.
        if (!entry || entry->node()->destroyed() || entry->ExpRew == 0 || entry->newExpRewardCalculation)
            continue;
        // From the mission's own reward each time: a reward already raised is never raised again.
        entry->ExpRew = ExpRewardAt(entry->BaseExpRew, skill);
        if (entry->ExpReward) entry->ExpReward->SetText("x" + std::to_string(entry->ExpRew));
        entry->newExpRewardCalculation = true;
    }
}

int MissionManager::ExpRewardAt(int base, int level) {
    const int e = ListedExp(base, level);
    if (level <= 0) return e;
    // Here the fraction of the level counts, unlike in the listing step. Base 100 at level 25 is
    // listed as 300, the bonus is 2.5 x 300 = 750, and the result is 1050. The sum is formed in 64
    // bits, so Saturate sees the true value before it is cut to an int.
    const float bonus = static_cast<float>(level) * 0.1f * static_cast<float>(e);
    return Saturate(static_cast<std::int64_t>(e) + static_cast<std::int64_t>(bonus));
}

// Tests for equality, so the mark appears only at the very level that unlocks a mission, not above
// it. One match is enough, and Populate hides the mark again.
void MissionManager::CheckNewQuestAvaiable() {
    for (const Mission& m : Database.Missions)
        if (m.LocationLevelToUnlock == Player::CurrentLevel) {
            if (NewContentSymbol) NewContentSymbol->Show();
            return;
        }
}

void MissionManager::LockStartButton() {
    for (auto* entry : CurrentMission)
        if (entry && entry->StartButton) entry->StartButton->interactable = false;
}

void MissionManager::UnlockLockStartButton() {
    for (auto* entry : CurrentMission)
        if (entry && entry->StartButton) entry->StartButton->interactable = true;
}

void MissionManager::AddToMissionList(::MissionPrefab* item) {
    for (auto* e : CurrentMission)
        if (e == item) return;
    CurrentMission.push_back(item);
}

bool MissionManager::AnyMissionRunning() const {
    for (auto* entry : CurrentMission)
        if (entry && !entry->node()->destroyed() && entry->IsRunning()) return true;
    // A running mission may be unlisted: its Murgia level is above the level the hero stands on now.
    if (!Player::PlayerMissions) return false;
    const auto now = engine::LocalNow();
    for (std::size_t i = 0; i < Player::PlayerMissions->size(); ++i) {
        const auto& r = (*Player::PlayerMissions)[i];
        const int id = static_cast<int>(i);
        // The position in the records is the mission id. A record whose finish time has passed no
        // longer holds the lock, even if its reward is still to be collected, and neither does one
        // whose mission has left the database.
        if (r && r->isStart && !r->isComplete && !IsCollected(id) && Database.Find(id) && now < r->FinishTime)
            return true;
    }
    return false;
}

int MissionManager::MurgiaLevel() {
    if (!Player::locationData) return 0;
    // Two tests are needed: one for a missing key, one for a key that holds no record.
    const auto* rec = Player::locationData->find(kMissionLocation);
    return rec && *rec ? (*rec)->currentLocation : 0;
}

int MissionManager::SpecialSkill2Level() {
    if (!Player::ExplorerSkillDatabase) return 0;
    const auto* rec = Player::ExplorerSkillDatabase->find(kBonusSkill);
    return rec && *rec ? (*rec)->level : 0;
}

bool MissionManager::IsCollected(int id) {
    return Player::FinishedMissions && Player::FinishedMissions->contains(id);
}

void MissionManager::RefreshLockedPreview() {
    if (!LockedParent) return;
    LockedParent->DestroyChildren();
    const int level = MurgiaLevel();
    bool anyLocked = false;
    for (const Mission& m : Database.Missions) {
        if (IsCollected(m.id) || CurrentVisibleMission.contains(m.id)) continue;
        // The reverse of the listing test: one unmet requirement is enough to be locked. A hero of
        // level 12 still sees a mission for level 10 here if it needs "Murgia" 3 and he has
        // reached 2.
        if (Player::PlayerLevel >= m.LevelToUnlock && level >= m.LocationLevelToUnlock) continue;
        anyLocked = true;
        if (LockedMissionCard) LockedMissionCard(*LockedParent, m);
    }
    if (LockedHeader) LockedHeader->SetActive(anyLocked);
    if (EmptyText) {
        bool anyListed = false;
        // Asks for active entries and not for the size of the list, since an entry can be hidden
        // and still be in it.
        for (auto* entry : CurrentMission)
            if (entry && entry->node()->activeSelf()) anyListed = true;
        EmptyText->SetActive(!anyListed && !anyLocked);
    }
}
