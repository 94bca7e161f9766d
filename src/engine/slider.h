// Slider widget: a value between a minimum and a maximum.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"

namespace engine {

class Slider : public Component {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool interactable = false;

    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    // Position of the value between the ends, 0 .. 1.
    float normalized() const;
    void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    std::string kindName() const override { return "Slider"; }

  private:
    float value_ = 0.f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace engine
