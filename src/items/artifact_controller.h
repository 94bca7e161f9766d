// The artifact grid shown with the hero's statistics: locked, buyable and bought artifacts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"
#include "items/artifact_database.h"

class ArtifactPopup;
class ArtifactTemplate;
class ExplorerSkillManager;

class ArtifactController : public engine::Component {
  public:
    // Finds the skills component, then rebuilds the grid. Each time the view is shown and after
    // every purchase.
    void Populate();
    void Create();
    void Change(const ArtifactData& item, ArtifactTemplate& data);
    void OnEnable() override { Populate(); }

    ArtifactDatabase database;
    engine::Node* parent = nullptr;
    std::function<ArtifactTemplate*(engine::Node& parent, int index)> entryTemplate;
    std::function<ArtifactPopup*(engine::Node& parent)> popup;
    // One bonus line of a purchase window.
    std::function<engine::Label*(engine::Node& parent)> bonusLabel;
    engine::Node* mainParent = nullptr;  // where purchase windows open
    ExplorerSkillManager* manager = nullptr;
    std::string lockIcon = "UI/Artifacts/Locked";
    std::string toBuyIcon = "UI/Artifacts/ToBuy";
    std::vector<ArtifactTemplate*> objects;

    std::string kindName() const override { return "ArtifactController"; }
};
