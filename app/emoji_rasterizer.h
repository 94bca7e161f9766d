// Colour emoji bitmaps from the Noto Color Emoji font, through FreeType (no window needed).
#pragma once

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace app {

// Straight (not premultiplied) RGBA pixels, rows top to bottom.
struct RgbaBitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
};

class EmojiRasterizer {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The font's bitmaps come in one strike of this many pixels; they are scaled when drawn.
    static constexpr int kStrike = 109;

    explicit EmojiRasterizer(const std::string& fontPath = kDefaultFont);
    ~EmojiRasterizer();
    EmojiRasterizer(const EmojiRasterizer&) = delete;
    EmojiRasterizer& operator=(const EmojiRasterizer&) = delete;

    // Empty when the font is open.
    const std::string& error() const { return error_; }
    // The bitmap of the first code point of `utf8` that the font has (variation selectors and
    // joiners are skipped, as there is no shaping); empty when it has none.
    RgbaBitmap Rasterize(const std::string& utf8) const;

    // The code points of a UTF-8 text; invalid bytes are skipped.
    static std::vector<char32_t> CodePoints(const std::string& utf8);

  private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::string error_;
};

}  // namespace app
