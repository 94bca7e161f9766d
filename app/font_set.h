// The text fonts (DejaVu Sans, with Polish letters) in the ImGui atlas, rebuilt for the window scale.
#pragma once

#include <array>
#include <string>

struct ImFont;
namespace engine {
enum class FontRole;
}

namespace app {

class FontSet {
  public:
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Fills the ImGui font atlas with every role at its size times `scale` (pixels per layout
    // unit). Returns a warning when a font file is missing (ImGui's own font stands in), or empty.
    // The caller re-uploads the atlas texture afterwards.
    std::string Build(float scale);
    bool NeedsRebuild(float scale) const;
    ImFont* Get(engine::FontRole role) const;
    float scale() const { return scale_; }

  private:
    std::array<ImFont*, 5> fonts_{};
    float scale_ = 0;
};

}  // namespace app
