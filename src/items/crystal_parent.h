// One crystal counter of the inventory panel.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/label.h"

class CrystalParent : public engine::Component {
  public:
    std::string NameKey;             // the crystal name
    engine::Label* label = nullptr;  // parameter "VALUE"
    std::string kindName() const override { return "CrystalParent"; }
};
