// Sound effects: every effect is synthesised short, audible and without clipping beyond full scale.
#include "sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(SoundPlayer, EveryEffectIsShortAudibleAndWithinFullScale) {
    for (int i = 0; i < app::SoundPlayer::kEffects; ++i) {
        const auto samples = app::SoundPlayer::Synthesise(static_cast<engine::Sfx>(i));
        SCOPED_TRACE(i);
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(samples.size(), static_cast<std::size_t>(app::SoundPlayer::kRate));  // under a second
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
        // It fades out instead of ending in a click.
        EXPECT_LT(std::fabs(samples.back()), 0.05f);
    }
}
