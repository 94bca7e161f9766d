// Book: the book beside one explorer skill; each reading, paid in silver, raises its book level.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

class BookView;
class ExplorerSkill;

class Book : public engine::Component {
  public:
    void OnEnable() override;
    // Takes the book level kept in the skill's record, once the records exist.
    void Start() override;
    // The lock follows the skill's first level.
    void Update() override;

    // The read button.
    void LevelUp();
    // The finish-now button: a ReadBook ad that ends this reading.
    void FinishNow();
    // What a completed ad requested here does: the reading ends now.
    void FinishWithAd();
    engine::Routine Countdown();

    bool isReading() const { return reading_; }
    // The book level has reached the end of the price table: nothing more to read.
    bool isFullyRead() const;
    // The skill has no level yet: its book stays locked.
    bool isLocked() const;

    ExplorerSkill* ConnectSkill = nullptr;
    BookView* bookView = nullptr;
    float TimeToLevelUp = 0;
    std::vector<double> SilverCostsOnLevel;
    float CurrentTimeToLevelUp = 0;
    float LevelUpTimeMultiplier = 0;
    int CurrentLevel = 0;

    std::string kindName() const override { return "Book"; }

  private:
    void Refresh();
    void ShowTime();
    void CompleteReading();

    bool reading_ = false;
    engine::RoutineId counter_ = 0;
};
