// The loading screen's component: runs the loading sequence, then removes the screen.
#pragma once

#include "engine/component.h"

class SaveLoadData;
class SceneStartManager;
class CanvasManager;

class DataLoader : public engine::Component {
  public:
    // Looks up the components it drives and starts `Loading`.
    void Load();
    engine::Routine Loading();

    SaveLoadData* saveLoadData = nullptr;
    SceneStartManager* sceneStart = nullptr;

    std::string kindName() const override { return "DataLoader"; }

  private:
    void VersionCheck();
    void CreateCartographyPanel();
    // Entry points of screens built separately; each does nothing until its screen exists.
    void PopulateWorldMap();
    void LoadCurrentProgress();
    void CheckContentLocks();
    void AddElixirExpAfter();

    CanvasManager* canvas = nullptr;
};
