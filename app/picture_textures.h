// OpenGL textures of pictures: colour emoji from the emoji font, or image files of the content.
#pragma once

#include <string>
#include <unordered_map>

#include "emoji_rasterizer.h"

namespace engine {
struct Picture;
}

namespace app {

struct Texture {
    unsigned id = 0;  // OpenGL texture name; 0 when the picture could not be made
    int width = 0, height = 0;
};

class PictureTextures {
  public:
    explicit PictureTextures(const EmojiRasterizer& emoji) : emoji_(emoji) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // The texture of a picture, made once and kept; null when it cannot be made (logged once).
    // Files are read from the content folder; paths that leave it are refused.
    const Texture* Get(const engine::Picture& picture);
    // Frees every texture (the GL context must still be current).
    void Clear();
    std::size_t size() const { return cache_.size(); }
    // The next mipmap level: half the size, each pixel the mean of a 2 x 2 block.
    static RgbaBitmap HalfSize(const RgbaBitmap& bitmap);

  private:
    Texture Upload(const RgbaBitmap& bitmap) const;

    const EmojiRasterizer& emoji_;
    std::unordered_map<std::string, Texture> cache_;
};

}  // namespace app
