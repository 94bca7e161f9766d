// The test component's rhythm: the first frame raises, then one frame in 61.
#include "diagnostics/crashlitics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(CrashliticsTester, RaisesOnTheFirstFrameAndThenEvery61Frames) {
    CrashliticsTester tester;
    std::vector<int> raised;
    for (int frame = 1; frame <= 123; ++frame) {
        try {
            tester.throwExceptionEvery60Updates();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "test exception please ignore");
            raised.push_back(frame);
        }
    }
    EXPECT_EQ(raised, (std::vector<int>{1, 62, 123}));
}
