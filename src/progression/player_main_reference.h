// Gives the hero views access to the portrait list of the content.
#pragma once

#include "engine/component.h"
#include "progression/portrait_database.h"

class PlayerMainReference : public engine::Component {
  public:
    PortraitDatabase portraitDatabase;
    std::string kindName() const override { return "PlayerMainReference"; }
};
