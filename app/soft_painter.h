// Paints ImGui's draw data into pixels in memory, for machines without a graphics card. Mesa's
// software OpenGL brings 55 MB of LLVM and a shader compiler to draw what is nearly all
// axis-aligned rectangles; this draws those as spans, everything else as triangles, with the
// blending, clipping and texture filtering of the OpenGL painter (bilinear, from the mipmap level
// nearest to the picture's scale).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "texture_store.h"

struct ImDrawData;
struct ImDrawVert;
struct ImFontAtlas;

namespace app {

class SoftPainter : public TextureStore {
  public:
    std::uintptr_t Make(std::vector<RgbaBitmap> levels) override;
    void Free(std::uintptr_t id) override;
    // Makes the atlas's pixels (built when they are not) the font texture, replacing the one
    // before, and frees them.
    void UploadFonts(ImFontAtlas& atlas);
    // Paints the frame (the draw data's display size times its scale) over `clear`. Only the parts
    // where the draw data differs from the last call's are painted again; damage() lists them.
    void Render(const ImDrawData& data, std::uint32_t clear);

    // Pixels [x0, x1) x [y0, y1).
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The areas the last Render painted anew (the whole frame after a change of size or colour).
    const std::vector<Area>& damage() const { return damage_; }

    // The frame: 0x00RRGGBB, rows top to bottom.
    const std::vector<std::uint32_t>& pixels() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t textures() const { return images_.size(); }

    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> texels;  // four bytes each (RGBA), or one (coverage) for the fonts
    };
    struct Image {
        bool coverage = false;  // the font atlas: white with the texel as alpha
        std::vector<Level> levels;
    };

  private:
    struct Mark {
        std::uint64_t hash;  // of the primitive's vertices, clip box and texture
        Area box;            // the pixels it may touch
    };

    std::unordered_map<std::uintptr_t, std::unique_ptr<Image>> images_;
    std::uintptr_t next_ = 1, font_ = 0;
    std::vector<std::uint32_t> frame_;
    int width_ = 0, height_ = 0;
    std::uint32_t clear_ = 0;
    std::vector<Mark> marks_;  // the last frame's primitives, in drawing order
    std::vector<Area> damage_;
    struct Primitive {
        const ImDrawVert *a, *b, *c, *d;  // d only for a rectangle drawn as one
        const Image* image;
        Area clip, box;
    };
    // The frame's primitives, marks and dirty tiles, kept between calls for their buffers.
    std::vector<Primitive> primitives_;
    std::vector<Mark> nextMarks_;
    std::vector<unsigned char> dirty_;
};

}  // namespace app
