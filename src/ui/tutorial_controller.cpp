/*
 * Runs the guided steps one at a time, driven by the step number kept in Player. StartTutorial
 * disables the other buttons, TutorialStep shows the overlay and listens to the indicator, and
 * FinishStep gives the buttons back and stores the next number. isTutorialActive guards the whole
 * cycle: a second start or a second finish returns at once. ButtonsOnScene and ActualIgnored carry
 * what has to be restored from the start of a step to its end.
 */
#include "ui/tutorial_controller.h"

#include <algorithm>

#include "engine/runtime.h"
#include "state/player.h"
#include "ui/button_manager.h"
#include "ui/content_locker.h"
#include "ui/universal_popup.h"
#include "ui/welcome_back_window.h"

namespace {

bool Contains(const std::vector<engine::Weak<engine::Button>>& list, const engine::Button* b) {
    return std::any_of(list.begin(), list.end(), [b](const auto& w) { return w.get() == b; });
}

// Changes the button's own flag and the ButtonManager on the same node, when there is one, so that
// the two agree.
void SetUsable(engine::Button& button, bool usable) {
    button.interactable = usable;
    if (auto* manager = button.node()->Get<ButtonManager>()) manager->setEnabled(usable);
}

}  // namespace

void TutorialController::Start() {
    StartCoroutine(ResumeWhenFree());
}

bool TutorialController::WindowOpen() const {
    auto& rt = engine::Runtime::Current();
    return rt.FindObjectOfType<WelcomeBackWindow>() || rt.FindObjectOfType<UniversalPopup>();
}

engine::Routine TutorialController::ResumeWhenFree() {
    co_await engine::wait_seconds(resumeAfter);
    // Steps 0 to 2 run back to back from the profile screen on; one the last run left open runs
    // again. Step 3 has its own trigger on the world screen.
    while (!Player::isTutorialFinish && Player::isNextStart && Player::TutorialCurrentStep <= 2 &&
           (WindowOpen() || isTutorialActive))
        co_await engine::wait_seconds(0.5);
    // Checked again because the loop also ends when the tutorial was finished or moved past step 2
    // during a wait.
    if (Player::isTutorialFinish || !Player::isNextStart || isTutorialActive) co_return;
    // Stays 0 without a current location or a record for it, which lets step 0 start and holds
    // step 1 back.
    long long points = 0;
    if (Player::CurrentWorldLocationLevel && Player::locationData)
        if (const auto* r = Player::locationData->find(*Player::CurrentWorldLocationLevel); r && *r)
            points = (*r)->currentPoints;
    switch (Player::TutorialCurrentStep) {
        case 0:
            // Step 0 ends with the first tap, so a hero who has explored learnt it (or played before
            // the tutorial existed).
            if (points == 0 && Player::PlayerCurrentExp == 0 && Player::PlayerLevel <= 1) StartTutorial();
            break;
        case 1:
            // It waits for the 40th point of the level; a run that left at or past it resumes it.
            if (points >= 40) StartTutorial();
            break;
        case 2:
            StartTutorial();
            break;
        default:
            break;
    }
}

void TutorialController::StartTutorial() {
    if (isTutorialActive) return;
    stepCounter_ = Player::TutorialCurrentStep;
    if (stepCounter_ < 0 || static_cast<std::size_t>(stepCounter_) >= Steps.size()) return;
    // May be null. Then the usable buttons are all disabled for a moment, and the Update call in
    // TutorialStep ends the step and restores them.
    const engine::Button* indicator = Steps[static_cast<std::size_t>(stepCounter_)].NextStepIndicator;
    ButtonsOnScene.clear();
    ActualIgnored.clear();
    for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>()) {
        // Hidden buttons are left out of both lists, so the step neither disables nor enables
        // them.
        if (!b->node()->activeInHierarchy()) continue;
        ButtonsOnScene.emplace_back(b);
        // A button that was already off joins the indicator in ActualIgnored, so RestoreButtons
        // will not switch it on. With five visible buttons, one of them off and one the indicator,
        // three are disabled and the same three come back.
        if (b != indicator && b->interactable)
            SetUsable(*b, false);
        else
            ActualIgnored.emplace_back(b);
    }
    TutorialStep(stepCounter_);
}

void TutorialController::TutorialStep(int step) {
    if (step < 0 || static_cast<std::size_t>(step) >= Steps.size()) return;
    auto& s = Steps[static_cast<std::size_t>(step)];
    if (s.Step) {
        s.Step->SetActive(true);
        if (auto* box = s.Step->FindInChildren<TutorialBoxManager>(); box && box->Label)
            box->Label->SetParameter("NAME", Player::PlayerName.value_or(""));
    }
    // Set before the Update call below, which would otherwise return without checking the
    // indicator.
    isTutorialActive = true;
    indicator_ = s.NextStepIndicator;
    if (s.NextStepIndicator) finishListener_ = s.NextStepIndicator->AddListener([this] { FinishStep(); });
    Update();  // an indicator that is not there ends the step at once
}

void TutorialController::Update() {
    if (!isTutorialActive) return;
    engine::Button* indicator = indicator_.get();
    if (!indicator || !indicator->node()->activeInHierarchy()) FinishStep();
}

void TutorialController::RestoreButtons() {
    for (const auto& w : ButtonsOnScene)
        if (engine::Button* b = w.get(); b && !Contains(ActualIgnored, b)) SetUsable(*b, true);
    ActualIgnored.clear();
}

void TutorialController::FinishStep() {
    if (!isTutorialActive) return;
    // Cleared first, because both the click listener and Update can end a step, and because
    // StartTutorial below refuses to run while it is set.
    isTutorialActive = false;
    // Has to come before the next StartTutorial, which clears both lists.
    RestoreButtons();
    if (stepCounter_ >= 0 && static_cast<std::size_t>(stepCounter_) < Steps.size()) {
        if (engine::Button* b = indicator_.get(); b && finishListener_) b->RemoveListener(finishListener_);
        finishListener_ = 0;
        ++stepCounter_;
    }
    Player::TutorialCurrentStep = stepCounter_;
    // Finishing step 1 raises the counter from 1 to 2, so step 2 opens here without waiting for a
    // trigger.
    if (Player::TutorialCurrentStep == 2 && !Player::isTutorialFinish) StartTutorial();
    const int finished = stepCounter_ - 1;
    if (finished >= 0 && static_cast<std::size_t>(finished) < Steps.size())
        if (engine::Node* overlay = Steps[static_cast<std::size_t>(finished)].Step) overlay->SetActive(false);
}

void TutorialController::SkipTutorial() {
    // The step number stays as it was; this flag is what keeps ResumeWhenFree from starting a step
    // again.
    Player::isTutorialFinish = true;
    isTutorialActive = false;
    if (engine::Button* b = indicator_.get(); b && finishListener_) b->RemoveListener(finishListener_);
    finishListener_ = 0;
    RestoreButtons();
    for (auto& s : Steps)
        if (s.Step) s.Step->SetActive(false);
    if (contentLocker) {
        contentLocker->RemoveAllListeners();
        contentLocker->LockItens();
    }
}
