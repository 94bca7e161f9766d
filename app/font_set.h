// The text fonts (DejaVu Sans, with Polish letters) in a font atlas, rebuilt for the window scale.
// The first build can run on a thread while the window opens; each font file is read once.
#pragma once

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;
namespace engine {
enum class FontRole;
}

namespace app {

class FontSet {
  public:
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Fills the atlas with every role at its size times `scale` (pixels per layout unit). Returns
    // a warning when a font file is missing (ImGui's own font stands in), or empty. The caller
    // re-uploads the atlas texture afterwards.
    std::string Build(float scale);
    // Starts the first Build on a thread; atlas() waits for it.
    void BuildInBackground(float scale);
    // The atlas built into, once any build in the background has ended: the running ImGui
    // context's, or before there is one the set's own (a context made with it must end before
    // the set does).
    ImFontAtlas* atlas();
    bool NeedsRebuild(float scale) const;
    ImFont* Get(engine::FontRole role) const;
    float scale() const { return scale_; }

  private:
    ImFontAtlas* Target();
    std::string BuildInto(ImFontAtlas& atlas, float scale);
    const std::vector<unsigned char>& FileData(const char* path);

    std::unique_ptr<ImFontAtlas> atlas_;
    std::future<std::string> pending_;
    std::vector<unsigned char> regular_, bold_;
    bool regularRead_ = false, boldRead_ = false;
    std::array<ImFont*, 5> fonts_{};
    float scale_ = 0;
};

}  // namespace app
