// Emoji rasterizer: colour bitmaps from the system's Noto Color Emoji font.
#include "emoji_rasterizer.h"

#include <gtest/gtest.h>

// One rasterizer serves the cases below, so they also show that an empty result does not spoil the
// next call.
TEST(EmojiRasterizer, RendersColourBitmapsAndSkipsSelectorsAndUnknownText) {
    app::EmojiRasterizer emoji;
    ASSERT_EQ(emoji.error(), "") << "fonts-noto-color-emoji is needed";
    const app::RgbaBitmap sword = emoji.Rasterize("\xE2\x9A\x94\xEF\xB8\x8F");  // crossed swords + VS16
    ASSERT_FALSE(sword.empty());
    EXPECT_GE(sword.height, 100) << "the 109 px strike";
    bool coloured = false, clear = false;
    for (std::size_t i = 0; i < sword.pixels.size(); i += 4) {
        const auto* p = &sword.pixels[i];
        // An alpha over 200 leaves out the faint edge pixels, and unequal channels rule out grey,
        // so a black and white glyph would fail.
        if (p[3] > 200 && (p[0] != p[1] || p[1] != p[2])) coloured = true;
        if (p[3] == 0) clear = true;
    }
    EXPECT_TRUE(coloured);
    EXPECT_TRUE(clear) << "the bitmap keeps its transparency";
    EXPECT_TRUE(emoji.Rasterize("\xEF\xB8\x8F").empty()) << "a lone variation selector is no picture";
    EXPECT_TRUE(emoji.Rasterize("").empty());
    // The bytes are U+1F9D9, the zero width joiner U+200D and U+2642.
    EXPECT_FALSE(emoji.Rasterize("\xF0\x9F\xA7\x99\xE2\x80\x8D\xE2\x99\x82").empty())
        << "a joined sequence shows its first emoji";

    app::EmojiRasterizer missing("/nonexistent/font.ttf");
    EXPECT_EQ(missing.error(), "cannot open the emoji font /nonexistent/font.ttf");
    EXPECT_TRUE(missing.Rasterize("\xE2\x9A\x94").empty());
}

TEST(EmojiRasterizer, CodePointsDecodeUtf8AndSkipBrokenBytes) {
    EXPECT_EQ(app::EmojiRasterizer::CodePoints("a\xC5\x82\xF0\x9F\x97\xA1"),
              (std::vector<char32_t>{U'a', U'ł', 0x1F5E1}));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // 0xFF starts no UTF-8 sequence, and E2 9A lacks its third byte, so just the b remains.
    EXPECT_EQ(app::EmojiRasterizer::CodePoints("\xFF"
                                               "b\xE2\x9A"),
              (std::vector<char32_t>{U'b'}));
}
