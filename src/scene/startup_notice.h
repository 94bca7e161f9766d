// Tells the player once at start that the save file could not be read, and where it was kept.
#pragma once

#include "engine/component.h"
#include "engine/label.h"

class SaveLoadData;

class StartupNotice : public engine::Component {
public:
    void Start() override;
    void Close();

    SaveLoadData* saveLoadData = nullptr;
    engine::Label* message = nullptr;

    std::string kindName() const override { return "StartupNotice"; }
};
