// Book: the book beside one explorer skill; each reading, paid in silver, raises its book level.
#pragma once

#include <string>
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

    // A running reading is kept in Player::Quests, a list nothing else uses, so that the save file
    // keeps its members: Title "SkillBook|<skill key>|<start, ISO 8601>", id the book level being
    // read, counter the reading's length in whole seconds.
    static constexpr const char* kReadingTag = "SkillBook";

  private:
    void Refresh();
    void ShowTime();
    // The reading runs: the read button off, the finish-now button shown, the countdown started.
    void StartCountdown();
    void CompleteReading();
    // Seconds of the next reading at a book level, as the last completed reading left them.
    float ReadingTimeAtLevel(int level) const;
    // Picks up a reading saved by an earlier run: resumes it, or completes it if its time is over.
    void ResumeSavedReading();
    void SaveReading();
    void ForgetReading();
    // Moves the saved start of the running reading to what the countdown has left when a clock set
    // back made the wall clock count less, so the next launch does not wait for that time.
    void KeepStartWithinCountdown();

    bool reading_ = false;
    engine::RoutineId counter_ = 0;
    float firstReadingTime_ = 0;  // TimeToLevelUp as the content gives it, for book level 0
};
