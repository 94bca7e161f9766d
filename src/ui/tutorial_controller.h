// The guided first steps: each step shows its overlay and waits for one button (its indicator),
// with every other button of the screen disabled meanwhile. The step number is saved, so the
// tutorial resumes where it stopped.
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"
#include "engine/routine.h"

class ContentLocker;

struct TutorialStep {
    engine::Button* NextStepIndicator = nullptr;
    engine::Node* Step = nullptr;  // the overlay
};

class TutorialBoxManager : public engine::Component {
  public:
    engine::Label* Label = nullptr;
    std::string kindName() const override { return "TutorialBoxManager"; }
};

class TutorialController : public engine::Component {
  public:
    // Resumes a step the last run left unfinished, once the loading screen and windows are gone.
    void Start() override;
    // A step whose indicator went away (hidden, destroyed) ends, so no screen is left without a
    // button that works.
    void Update() override;

    // Runs the step Player::TutorialCurrentStep.
    void StartTutorial();
    void TutorialStep(int step);
    void FinishStep();
    void SkipTutorial();

    std::vector<::TutorialStep> Steps;
    ContentLocker* contentLocker = nullptr;
    bool isTutorialActive = false;
    // Seconds of game time after the start before a step may resume (the loading sequence).
    double resumeAfter = 5.0;

    int stepCounter() const { return stepCounter_; }
    std::string kindName() const override { return "TutorialController"; }

  private:
    engine::Routine ResumeWhenFree();
    void RestoreButtons();
    bool WindowOpen() const;

    int stepCounter_ = 0;
    std::vector<engine::Weak<engine::Button>> ButtonsOnScene, ActualIgnored;
    engine::Weak<engine::Button> indicator_;
    engine::ListenerId finishListener_ = 0;
};
