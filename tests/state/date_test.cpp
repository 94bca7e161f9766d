// The web server's date header.
#include "state/date.h"

#include <gtest/gtest.h>

// Reads an HTTP date into UTC parts and expects no value for text that is empty, no date, or names
// an unknown month or an impossible day such as 31 Feb.
TEST(Date, ParsesTheHttpDateAsUtcAndRefusesOtherText) {
    auto d = Date::ParseHttpDate("Wed, 23 Dec 2026 07:28:01 GMT");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->kind, engine::DateTimeKind::Utc);
    EXPECT_EQ(d->Year(), 2026);
    EXPECT_EQ(d->Month(), 12);
    EXPECT_EQ(d->Day(), 23);
    EXPECT_EQ(d->Hour(), 7);
    EXPECT_EQ(d->Second(), 1);
    for (const char* bad :
         {"", "yesterday", "Wed, 23 Foo 2026 07:28:01 GMT", "Wed, 31 Feb 2026 07:28:01 GMT"})
        EXPECT_FALSE(Date::ParseHttpDate(bad).has_value()) << bad;
}
