// Hero level: the required-experience curve and the level-up rule.
#pragma once

#include <cstdint>

class HeroLevelUP {
public:
    // Experience needed to go from `level` to `level` + 1, in the curve's single precision.
    static std::int64_t GetCurrentLevelExpToLevelUp(int level);
};
