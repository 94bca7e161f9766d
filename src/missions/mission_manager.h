// MissionManager: the missions panel: listing, the one-at-a-time lock, the bonus and the mark.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "missions/mission_database.h"

class MissionPrefab;

class MissionManager : public engine::Component {
  public:
    // The missions button: lists after one frame.
    void actionButton();
    engine::Routine PopulateNextFrame();
    void Populate();
    // Gives every entry whose bonus is not applied yet its reward at the level of "Special_Skill_2".
    void RefreshExpReward();
    // Experience a mission pays at that level: the listing step, then the bonus step, both from
    // the mission's own reward; stops at the 32-bit maximum.
    static int ExpRewardAt(int base, int level);
    void CheckNewQuestAvaiable();
    void LockStartButton();
    void UnlockLockStartButton();
    void AddToMissionList(::MissionPrefab* item);

    // True while a mission runs, listed or not (its saved finish time still ahead).
    bool AnyMissionRunning() const;
    // The level index the hero has reached in "Murgia" (0 without a record).
    static int MurgiaLevel();
    // Level of "Special_Skill_2" (0 without a record).
    static int SpecialSkill2Level();
    // Whether the mission's reward was collected (a save may hold no set at all).
    static bool IsCollected(int id);

    // Builds one entry with its MissionPrefab component and returns it inactive, so that the entry
    // is first shown (and resumes its record) only after the listing has set its id.
    engine::Template MissionPrefab;
    engine::Node* MissionParent = nullptr;
    MissionDatabase Database;
    std::set<int> CurrentVisibleMission;
    std::vector<::MissionPrefab*> CurrentMission;
    engine::Node* NewContentSymbol = nullptr;

    // Preview of the missions still locked, rebuilt by each listing.
    engine::Node* LockedParent = nullptr;
    engine::Node* LockedHeader = nullptr;
    std::function<engine::Node*(engine::Node& parent, const Mission& mission)> LockedMissionCard;
    // Shown when nothing is listed and nothing is left to unlock.
    engine::Node* EmptyText = nullptr;

    std::string kindName() const override { return "MissionManager"; }

  private:
    void RefreshLockedPreview();
};
