// Picture textures: rasterise or decode once, upload with mipmaps made on the CPU, keep by emoji or file.
#include "picture_textures.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <stb_image.h>

#include <algorithm>

#include "engine/content_dir.h"
#include "engine/log.h"
#include "engine/picture_map.h"

namespace app {
namespace {

// Judges the path by its text alone, without looking at the disk. A ".." anywhere refuses it, even
// where the path would end up inside again: "icons/sword.png" passes, "icons/../sword.png" does
// not.
bool insideContent(const std::string& file) {
    const std::filesystem::path p(file);
    if (p.is_absolute() || file.empty()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// An empty bitmap stands for failure, whether the path was refused or the file could not be
// decoded. Both cases are logged here under the same key, so the caller must not log files again.
RgbaBitmap loadFile(const std::string& file) {
    RgbaBitmap out;
    if (!insideContent(file)) {
        engine::Log::Once("picture-file:" + file, "picture file " + file + " is outside the content folder");
        return out;
    }
    const auto path = engine::ContentDir::File(file);
    int w = 0, h = 0, n = 0;
    // The last argument makes stb_image deliver four channels whatever the file holds, which is
    // the layout the rest of the code counts on. `n` receives the file's own channel count and is
    // not used.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        engine::Log::Once("picture-file:" + file, "cannot load picture file " + path.string());
        return out;
    }
    out.width = w;
    out.height = h;
    // The sizes are widened before they are multiplied, so a large picture does not overflow
    // `int`. The bytes are copied, and the decoder's buffer is then given back with its own free
    // function.
    out.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return out;
}

class GlStore : public TextureStore {
  public:
    std::uintptr_t Make(std::vector<RgbaBitmap> levels) override {
        if (levels.empty() || levels.front().empty()) return 0;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Unpack settings are global to the context and may have been left otherwise by other
        // drawing code. These two say that rows follow each other without padding or a longer
        // stride, as they do in RgbaBitmap.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        for (std::size_t n = 0; n < levels.size(); ++n)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(n), GL_RGBA, levels[n].width, levels[n].height, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, levels[n].pixels.data());
        // A mipmap filter needs a complete chain of levels, or the texture samples as if it were
        // missing. Naming the last level uploaded makes the chain complete: a 136 x 128 picture
        // has 8 levels down to 1 x 1, so the value is 7.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        return id;
    }
    void Free(std::uintptr_t id) override {
        const auto name = static_cast<GLuint>(id);
        glDeleteTextures(1, &name);
    }
};

}  // namespace

TextureStore& GlTextures() {
    static GlStore store;
    return store;
}

PictureTextures::~PictureTextures() {
    Clear();
}

// A file wins over an emoji when a picture has both. The prefix keeps the two kinds apart in one
// map. The pointer stays good while more pictures are added, since an unordered_map does not move
// its elements, but not after Clear.
const Texture* PictureTextures::Get(const engine::Picture& picture) {
    const std::string key = picture.file.empty() ? "e:" + picture.emoji : "f:" + picture.file;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.id ? &it->second : nullptr;
    RgbaBitmap bitmap = picture.file.empty() ? emoji_.Rasterize(picture.emoji) : loadFile(picture.file);
    if (bitmap.empty() && picture.file.empty())
        engine::Log::Once("picture-emoji:" + picture.emoji,
                          "the emoji font has no glyph for \"" + picture.emoji + "\"");
    const Texture t = bitmap.empty() ? Texture{} : Upload(bitmap);
    // A failure is kept too, as an entry with id 0, so a missing picture is not decoded or
    // rasterised again in each frame.
    auto& slot = cache_[key] = t;
    return slot.id ? &slot : nullptr;
}

void PictureTextures::Clear() {
    for (auto& [key, t] : cache_)
        if (t.id) store_.Free(t.id);
    cache_.clear();
}

Texture PictureTextures::Upload(const RgbaBitmap& bitmap) const {
    // Emoji are drawn far below their strike size; mipmaps keep them smooth. They are made here
    // rather than by glGenerateMipmap, which a software renderer does slowly.
    std::vector<RgbaBitmap> levels{bitmap};
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(HalfSize(levels.back()));
    return Texture{store_.Make(std::move(levels)), bitmap.width, bitmap.height};
}

// Sizes round down but not below 1, which is the size OpenGL expects of the next level: 17 x 16
// gives 8 x 8, and 4 x 1 gives 2 x 1. In the second case the clamp in `at` reads row 0 twice, so
// the mean is still right.
RgbaBitmap PictureTextures::HalfSize(const RgbaBitmap& b) {
    RgbaBitmap out;
    out.width = std::max(1, b.width / 2);
    out.height = std::max(1, b.height / 2);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    // Each pixel is the mean of the 2 x 2 block above it (of what there is at an odd edge).
    auto at = [&b](int x, int y, int c) {
        x = std::min(x, b.width - 1);
        y = std::min(y, b.height - 1);
        return static_cast<unsigned>(
            b.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) +
                      static_cast<std::size_t>(x)) *
                         4 +
                     static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // Adding 2 before the division by 4 rounds to the nearest value: a sum of 10 gives
                // 3, not 2. The largest sum, 4 x 255, gives 255, so the result fits its byte.
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                            static_cast<std::size_t>(x)) *
                               4 +
                           static_cast<std::size_t>(c)] = static_cast<unsigned char>((sum + 2) / 4);
            }
    return out;
}

}  // namespace app
