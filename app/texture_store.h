// Where picture textures live: OpenGL textures, or images in memory for the software painter.
#pragma once

#include <cstdint>
#include <vector>

#include "emoji_rasterizer.h"

namespace app {

class TextureStore {
  public:
    virtual ~TextureStore() = default;
    // A texture of these mipmap levels (the picture first, each next one half its size, down to
    // 1 x 1); returns its ImGui texture id, or 0 when it cannot be made.
    virtual std::uintptr_t Make(std::vector<RgbaBitmap> levels) = 0;
    virtual void Free(std::uintptr_t id) = 0;
};

// OpenGL textures of the current context.
TextureStore& GlTextures();

}  // namespace app
