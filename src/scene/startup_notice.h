// Tells the player about the save file: once at start when it could not be read (and where it
// was kept), and once whenever saving starts to fail.
#pragma once

#include "engine/component.h"

class SaveLoadData;
class PopUpManager;

class StartupNotice : public engine::Component {
  public:
    void Start() override;
    // Watches the saves; a failure is told when it begins, not at every autosave that repeats it.
    void Update() override;

    SaveLoadData* saveLoadData = nullptr;
    PopUpManager* popUpManager = nullptr;

    std::string kindName() const override { return "StartupNotice"; }

  private:
    bool failureTold_ = false;
};
