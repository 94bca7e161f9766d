// The widgets of one exploration log entry that the step, fight and drop code fill.
#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class ExploreLog;

class StoryTemplateParent : public engine::Component {
  public:
    // Bound to the search mark: marks it as used.
    void TakeAction();
    // The log must not keep an entry that is gone.
    void OnDestroy() override;

    engine::Label* StoryText = nullptr;
    engine::Label* RewardText = nullptr;         // experience label; null on entries without one
    engine::Image* ItemPreviewPrefab = nullptr;  // found item, crystal or drop
    engine::Image* PortraitImage = nullptr;      // striker of a fight blow
    engine::Image* SearchIcon = nullptr;
    engine::Button* SearchButton = nullptr;  // the button of SearchIcon
    std::string SearchComplete = "UI/Explore/SearchComplete";
    engine::Label* Tresures = nullptr;  // not read
    ExploreLog* log = nullptr;

    std::string kindName() const override { return "StoryTemplateParent"; }
};
