// One entry of the artifact grid; its button opens the purchase window.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "items/artifact_database.h"

class ArtifactController;
class ExplorerSkillManager;

class ArtifactTemplate : public engine::Component {
  public:
    void showInfo();

    engine::Image* currentImage = nullptr;
    const ArtifactData* data = nullptr;
    ArtifactController* controller = nullptr;
    ExplorerSkillManager* manager = nullptr;

    std::string kindName() const override { return "ArtifactTemplate"; }
};
