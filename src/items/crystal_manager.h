// The crystal counters of the inventory panel.
#pragma once

#include <vector>

#include "engine/component.h"

class CrystalParent;

class CrystalManager : public engine::Component {
  public:
    // Collects every counter of the scene, makes the missing crystal records and writes the counts.
    void Populate();
    void Start() override { Populate(); }

    std::vector<CrystalParent*> Crystals;
    std::string kindName() const override { return "CrystalManager"; }
};
