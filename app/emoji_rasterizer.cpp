// FreeType colour-bitmap loading of emoji.
#include "emoji_rasterizer.h"

#include <ft2build.h>

#include <algorithm>
#include <cstdlib>
#include FT_FREETYPE_H

namespace app {
namespace {

// Skin-tone modifiers are passed over too, so a text made only of these code points yields an
// empty bitmap.
bool skipped(char32_t c) {
    return c == 0xFE0F || c == 0xFE0E || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
}

}  // namespace

EmojiRasterizer::EmojiRasterizer(const std::string& fontPath) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        error_ = "FreeType could not start";
        return;
    }
    // On failure the library stays open for the destructor to release, and the null face makes
    // Rasterize return an empty bitmap.
    if (FT_New_Face(library_, fontPath.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        error_ = "cannot open the emoji font " + fontPath;
        return;
    }
    // A bitmap font can't be set to an arbitrary size, so the strike nearest kStrike is selected:
    // heights 64, 109 and 128 differ by 45, 0 and 19, giving index 1. A tie keeps the earlier one.
    if (face_->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 0; i < face_->num_fixed_sizes; ++i)
            if (std::abs(face_->available_sizes[i].height - kStrike) <
                std::abs(face_->available_sizes[best].height - kStrike))
                best = i;
        FT_Select_Size(face_, best);
    } else {
        FT_Set_Pixel_Sizes(face_, 0, kStrike);
    }
}

EmojiRasterizer::~EmojiRasterizer() {
    // The face goes first, because closing the library also frees its faces.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

std::vector<char32_t> EmojiRasterizer::CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > utf8.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, and each later byte adds six: F0 9F 98 80
        // gives 0, 0x1F, 0x7D8, then 0x1F600.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok) out.push_back(cp);
        // After a broken sequence only its lead byte is dropped, so E2 41 42 still yields 'A' and
        // 'B'.
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

// Although const, each load overwrites the face's one glyph slot, so pixels are copied out and
// concurrent calls on one object must be avoided.
RgbaBitmap EmojiRasterizer::Rasterize(const std::string& utf8) const {
    RgbaBitmap out;
    if (!face_) return out;
    for (char32_t cp : CodePoints(utf8)) {
        if (skipped(cp)) continue;
        const FT_UInt glyph = FT_Get_Char_Index(face_, cp);
        // Glyph 0 means the font lacks this code point; the next one is tried.
        if (glyph == 0) continue;
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_COLOR) != 0) continue;
        if (face_->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_Bitmap& bm = face_->glyph->bitmap;
        if (bm.width == 0 || bm.rows == 0) continue;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
        for (int y = 0; y < out.height; ++y) {
            // Rows are stepped by pitch, since they may be padded beyond the visible width.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < out.width; ++x) {
                unsigned char* px =
                    &out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
                if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                    // FreeType's colour bitmaps are premultiplied BGRA.
                    const unsigned a = row[x * 4 + 3];
                    // Undoes the premultiplication: 64 at alpha 128 becomes 127. Zero alpha avoids
                    // the division, and the clamp catches values above alpha.
                    auto un = [a](unsigned v) {
                        return static_cast<unsigned char>(a ? std::min(255u, v * 255u / a) : 0u);
                    };
                    px[0] = un(row[x * 4 + 2]);
                    px[1] = un(row[x * 4 + 1]);
                    px[2] = un(row[x * 4 + 0]);
                    px[3] = static_cast<unsigned char>(a);
                } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    // Grey coverage becomes the alpha of a white glyph.
                    px[0] = px[1] = px[2] = 255;
                    px[3] = row[x];
                } else {
                    px[0] = px[1] = px[2] = 255;
                    px[3] = 0;
                }
            }
        }
        return out;
    }
    return out;
}

}  // namespace app
