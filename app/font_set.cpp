// Font atlas building.
#include "font_set.h"

#include <imgui.h>

#include <cmath>
#include <filesystem>

#include "engine/label.h"
#include "scene/glyph_ranges.h"
#include "scene/layout_pass.h"

namespace app {
namespace {

// The font's ranges, shared with the content test that keeps every text inside them.
static_assert(sizeof(ImWchar) == sizeof(scene::kGlyphRanges[0]));
const ImWchar* const kRanges = reinterpret_cast<const ImWchar*>(scene::kGlyphRanges);

constexpr engine::FontRole kRoles[] = {engine::FontRole::Body, engine::FontRole::Title,
                                       engine::FontRole::Number, engine::FontRole::Small,
                                       engine::FontRole::Large};

bool bold(engine::FontRole r) {
    return r == engine::FontRole::Title || r == engine::FontRole::Number || r == engine::FontRole::Large;
}

}  // namespace

std::string FontSet::Build(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    std::string warning;
    for (std::size_t i = 0; i < std::size(kRoles); ++i) {
        const auto role = kRoles[i];
        const char* file = bold(role) ? kBold : kRegular;
        const float px = std::round(scene::LayoutPass::FontSize(role) * scale);
        ImFont* f = nullptr;
        if (std::filesystem::exists(file)) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            f = io.Fonts->AddFontFromFileTTF(file, px, &cfg, kRanges);
        }
        if (!f) {
            warning = std::string("font ") + file + " is missing; using the built-in font";
            ImFontConfig cfg;
            cfg.SizePixels = px;
            f = io.Fonts->AddFontDefault(&cfg);
        }
        fonts_[i] = f;
    }
    io.Fonts->Build();
    scale_ = scale;
    return warning;
}

bool FontSet::NeedsRebuild(float scale) const {
    return scale_ <= 0 || std::fabs(scale - scale_) > 0.02f * scale_;
}

ImFont* FontSet::Get(engine::FontRole role) const {
    for (std::size_t i = 0; i < std::size(kRoles); ++i)
        if (kRoles[i] == role) return fonts_[i];
    return fonts_[0];
}

}  // namespace app
