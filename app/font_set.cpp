// Font atlas building.
#include "font_set.h"

#include <imgui.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/label.h"
#include "engine/log.h"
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

FontSet::FontSet() : atlas_(std::make_unique<ImFontAtlas>()) {}

FontSet::~FontSet() {
    if (pending_.valid()) pending_.wait();
}

const std::vector<unsigned char>& FontSet::FileData(const char* path) {
    const bool isBold = path == kBold;
    auto& data = isBold ? bold_ : regular_;
    bool& read = isBold ? boldRead_ : regularRead_;
    if (!read) {
        read = true;
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        data.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
            data.clear();
    }
    return data;
}

ImFontAtlas* FontSet::Target() {
    // Once an ImGui context runs, its atlas is the one drawn with.
    return ImGui::GetCurrentContext() ? ImGui::GetIO().Fonts : atlas_.get();
}

std::string FontSet::Build(float scale) {
    return BuildInto(*Target(), scale);
}

std::string FontSet::BuildInto(ImFontAtlas& atlas, float scale) {
    atlas.Clear();
    std::string warning;
    for (std::size_t i = 0; i < std::size(kRoles); ++i) {
        const auto role = kRoles[i];
        const char* file = bold(role) ? kBold : kRegular;
        const float px = std::round(scene::LayoutPass::FontSize(role) * scale);
        ImFont* f = nullptr;
        const auto& data = FileData(file);
        if (!data.empty()) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            // The set keeps the file's bytes for every build. An atlas copies bytes it does not
            // own (once per size: 3.6 MB), so it is handed them as its own and then told they
            // are not, so that it never frees them.
            cfg.FontDataOwnedByAtlas = true;
            f = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                           static_cast<int>(data.size()), px, &cfg, kRanges);
            if (f) atlas.ConfigData.back().FontDataOwnedByAtlas = false;
        }
        if (!f) {
            warning = std::string("font ") + file + " is missing; using the built-in font";
            ImFontConfig cfg;
            cfg.SizePixels = px;
            f = atlas.AddFontDefault(&cfg);
        }
        fonts_[i] = f;
    }
    atlas.Build();
    scale_ = scale;
    return warning;
}

void FontSet::BuildInBackground(float scale) {
    if (pending_.valid()) pending_.wait();
    ImFontAtlas* target = Target();
    pending_ = std::async(std::launch::async, [this, target, scale] { return BuildInto(*target, scale); });
}

ImFontAtlas* FontSet::atlas() {
    if (pending_.valid())
        if (const std::string warning = pending_.get(); !warning.empty()) engine::Log::Warning(warning);
    return Target();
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
