// Tells the player once at start that the save file could not be read, and where it was kept.
#pragma once

#include "engine/component.h"

class SaveLoadData;
class PopUpManager;

class StartupNotice : public engine::Component {
  public:
    void Start() override;

    SaveLoadData* saveLoadData = nullptr;
    PopUpManager* popUpManager = nullptr;

    std::string kindName() const override { return "StartupNotice"; }
};
