// Font atlas building.
#include "font_set.h"

#include <cmath>
#include <filesystem>

#include <imgui.h>

#include "engine/label.h"
#include "scene/layout_pass.h"

namespace app {
namespace {

// Latin-1 and Latin Extended-A (Polish letters), punctuation, arrows and a few symbols.
const ImWchar kRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x2030, 0x203A, 0x2190, 0x2199,
    0x2605, 0x2606, 0x2694, 0x2694, 0x2713, 0x2715, 0,
};

constexpr engine::FontRole kRoles[] = {engine::FontRole::Body, engine::FontRole::Title, engine::FontRole::Number,
                                       engine::FontRole::Small, engine::FontRole::Large};

bool bold(engine::FontRole r) { return r == engine::FontRole::Title || r == engine::FontRole::Number || r == engine::FontRole::Large; }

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

bool FontSet::NeedsRebuild(float scale) const { return scale_ <= 0 || std::fabs(scale - scale_) > 0.02f * scale_; }

ImFont* FontSet::Get(engine::FontRole role) const {
    for (std::size_t i = 0; i < std::size(kRoles); ++i)
        if (kRoles[i] == role) return fonts_[i];
    return fonts_[0];
}

}  // namespace app
