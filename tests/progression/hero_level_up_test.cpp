// Required-experience curve of the hero level.
#include "progression/hero_level_up.h"

#include <gtest/gtest.h>

TEST(HeroLevelUP, CurveMatchesSinglePrecisionValues) {
    const struct {
        int level;
        std::int64_t expected;
    } cases[] = {
        {1, 5933},           {2, 46266},          {3, 155000},         {4, 366333},
        {5, 714466},         {10, 5704133},       {20, 45608464},      {30, 153912800},
        {49, 670620352},     {50, 712521472},     {100, 5700043264LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeroLevelUP::GetCurrentLevelExpToLevelUp(c.level), c.expected) << "level " << c.level;
}
