// The trap log entry: its countdown bar and the damage line.
#pragma once

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class ExploreLog;

class TrapTemplateParent : public engine::Component {
  public:
    // Bound to a control of the entry; a trap cannot be disarmed.
    void TakeAction() {}
    // The log must not keep an entry that is gone.
    void OnDestroy() override;

    bool isArmed = true;
    engine::Label* text = nullptr;    // not read
    engine::Label* Reward = nullptr;  // the damage taken
    engine::Image* ProgressBar = nullptr;
    ExploreLog* log = nullptr;

    std::string kindName() const override { return "TrapTemplateParent"; }
};
