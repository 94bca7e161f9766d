// The top bar of the main screen: its widgets, filled by SceneStartManager.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

// Holds the pointers to the top bar's widgets and has no logic of its own. A widget pointer stays
// null until other code sets it, and the class neither creates nor deletes what it points to, so a
// reader has to allow for null.
class PlayerMainPanel : public engine::Component {
  public:
    engine::Image* Portrait = nullptr;
    engine::Label* PlayerNameLabel = nullptr;
    engine::Label* PlayerLevelLabel = nullptr;
    engine::Label* PlayerGoldLabel = nullptr;
    engine::Label* PlayerSilverLabel = nullptr;
    engine::Label* PlayerHealthLabel = nullptr;
    engine::Image* PlayerHealthBar = nullptr;
    engine::Label* PlayerExperienceLabel = nullptr;
    engine::Node* LevelUpIndicator = nullptr;
    engine::Label* PlayerCurrentLevelExperienceLabel = nullptr;
    engine::Image* PlayerCurrentLevelExperianceBar = nullptr;

    std::string kindName() const override { return "PlayerMainPanel"; }
};
