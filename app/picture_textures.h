// Textures of pictures: colour emoji from the emoji font, or image files of the content.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "emoji_rasterizer.h"
#include "texture_store.h"

namespace engine {
struct Picture;
}

namespace app {

struct Texture {
    std::uintptr_t id = 0;  // ImGui texture id; 0 when the picture could not be made
    int width = 0, height = 0;
};

class PictureTextures {
  public:
    // Textures are made in `store` (the window's), OpenGL's of the current context by default.
    explicit PictureTextures(const EmojiRasterizer& emoji, TextureStore& store = GlTextures())
        : emoji_(emoji), store_(store) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The texture of a picture, made once and kept; null when it cannot be made (logged once).
    // Files are read from the content folder; paths that leave it are refused.
    const Texture* Get(const engine::Picture& picture);
    // Frees every texture (an OpenGL store's context must still be current).
    void Clear();
    std::size_t size() const { return cache_.size(); }
    // The next mipmap level: half the size, each pixel the mean of a 2 x 2 block.
    static RgbaBitmap HalfSize(const RgbaBitmap& bitmap);

  private:
    Texture Upload(const RgbaBitmap& bitmap) const;

    const EmojiRasterizer& emoji_;
    TextureStore& store_;
    std::unordered_map<std::string, Texture> cache_;
};

}  // namespace app
