// BookParent: the books panel, reading the current book over real time for a lasting experience bonus.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "progression/book_database.h"

class BookParent : public engine::Component {
  public:
    // Set-up on the first start: restores a reading that ran across a restart.
    void Start() override;
    // The start button follows the silver.
    void Update() override;

    void OnShow();
    void StartRead();
    void Skip();
    int SetSkipGoldCost() const;
    void SkipWithAd();
    // What a completed ReadBook ad does: half an hour less, or the book finished.
    void AdSkip();
    void ClaimReward();
    void RefreshTimer(float CurrentTimeToLevelUp);
    void ChangeButtons();
    engine::Routine ReadCounter();

    // The current book, or null when the saved index lies past the list.
    const BookData* CurrentBook() const;
    // Reading time of the current book, shortened by the orb bonus.
    float ReadingTime() const;
    // The current book may be started: it is not the last entry of the list.
    bool isOffered() const;

    BookDatabase data;
    engine::Label* bookTitle = nullptr;
    engine::Label* bonusValue = nullptr;  // "BONUS"
    engine::Label* Cost = nullptr;        // "COST"
    engine::Label* Time = nullptr;        // "MINUTES", "SEC"
    engine::Image* ProgressBar = nullptr;
    engine::Image* BookImage = nullptr;
    float currentTime = 0;
    engine::Node* SkipButtons = nullptr;
    engine::Label* CostLabel = nullptr;  // "COST" of the gold skip
    engine::Label* AdLabel = nullptr;
    engine::Button* StartButton = nullptr;
    engine::Button* ClaimButton = nullptr;
    engine::Label* currentBonusLabel = nullptr;  // "BONUS"
    // Shown in place of the book once every offered book is read.
    engine::Node* AllReadText = nullptr;
    engine::Node* BookCard = nullptr;

    std::string kindName() const override { return "BookParent"; }

  private:
    // Brings the saved start of the reading to what the countdown has left when a clock set back
    // made the wall clock count less, so the next launch does not wait for the time it went back.
    void KeepStartWithinCountdown();
    void FinishReading();
    void ShowClaim();
    void ShowIdle();
    void ChooseAdLabel();
    void StartCounter();

    engine::RoutineId counter_ = 0;
};
