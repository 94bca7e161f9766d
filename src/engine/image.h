// Image widget: a picture by resource path, with a fill amount and a tint.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/layout.h"

namespace engine {

class Image : public Component {
  public:
    Image() = default;
    explicit Image(std::string picture) : picture(std::move(picture)) {}

    enum class Fill { Horizontal, Vertical, Radial };

    std::string picture;     // resource path; empty draws only the colour
    float fillAmount = 1.f;  // 0 .. 1
    Fill fillMethod = Fill::Horizontal;
    Color color{1, 1, 1, 1};  // tint of the picture, or the fill colour without one
    bool preserveAspect = true;

    void SetFill(float f) { fillAmount = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }

    std::string kindName() const override { return "Image"; }
};

}  // namespace engine
