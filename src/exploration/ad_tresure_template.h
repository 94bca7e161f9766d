// The treasure log entries (ad treasure and item treasure): a "found" story and an open button.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/label.h"

class ExploreLog;
class ExploreManager;
class ExploreTresureManager;

class AdTresureTemplate : public engine::Component {
  public:
    // Each time the entry is shown it picks a "found" story of the current location.
    void OnEnable() override;
    // The log must not keep an entry that is gone.
    void OnDestroy() override;

    // The open buttons of the two entry kinds; each treasure opens once.
    void OpenTresure();
    void OpenItemTresure();
    // Removes the entry once opened if it had left the log (it waits there only to be opened).
    void Check();

    engine::Label* lblTitle = nullptr;  // not written
    engine::Label* Desc = nullptr;
    engine::Button* btnOpen = nullptr;
    std::string StepText;
    ExploreManager* manager = nullptr;
    ExploreLog* log = nullptr;  // the log the entry belongs to
    // Shows the treasure popups; found when first opened.
    ExploreTresureManager* tresureManager = nullptr;
    bool isUsed = false;  // not read
    bool isWaiting = false;

    std::string kindName() const override { return "AdTresureTemplate"; }

  private:
    ExploreTresureManager* TresureManager();
};
