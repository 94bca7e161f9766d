// Hero level curve.
#include "progression/hero_level_up.h"

#include <cmath>

std::int64_t HeroLevelUP::GetCurrentLevelExpToLevelUp(int level) {
    // Every step is single precision on purpose: the stored requirements of existing saves
    // were computed this way, so the last digits of large levels must match.
    const float c = std::pow(static_cast<float>(level), 3.0f);
    const auto q = static_cast<std::int64_t>(c * 18000.0f);
    const std::int64_t a = q / 3;
    const float b = std::pow(static_cast<float>(level), 3.0f) * -300.0f;
    const int d = (level * 1300) / 3;
    const float s = ((static_cast<float>(a) + b) + static_cast<float>(d)) + -200.0f;
    return static_cast<std::int64_t>(s);
}
