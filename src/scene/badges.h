// Marks on buttons that something waits there, read from the state every frame (as the top bar
// reads it): the daily gift when today's reward can be taken, and on the navigation buttons the
// hero's unspent talent points, items found since the bag was last open, and a mission reward
// ready to be taken.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/date_time.h"
#include "engine/node.h"

class NewThings : public engine::Component {
  public:
    void Update() override;

    // The daily reward could be taken now (a new day, or not taken today).
    static bool DailyRewardWaits(engine::DateTime today);

    engine::Node* root = nullptr;
    engine::Node *daily = nullptr, *hero = nullptr, *inventory = nullptr, *missions = nullptr;

    std::string kindName() const override { return "NewThings"; }

  private:
    std::int32_t itemsSeen_ = -1;
};

namespace Badges {
// A round mark on the corner of a button's picture; hidden until shown. `widen` makes room for it
// beside the picture; a small button keeps its width.
engine::Node* Add(engine::Node& button, const std::string& name, bool widen = true);
// Puts the marks on the gift and the navigation buttons and starts watching.
void Install(engine::Node& root, engine::Node& systems);
}  // namespace Badges
