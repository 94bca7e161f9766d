// ServerConfig: reset periods and the parsing of the configuration file.
#include "server_config.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

// Checks the three things the configuration code decides: when a statistic's period changes, which
// defaults apply, and which files are refused. Periods are tested as pairs of instants whose
// period_index must match or differ, placed around a second that ends both a day and a month. The
// parsing tests feed JSON text to ServerConfig::parse and compare the result with literals or with
// ServerConfig::defaults(). Bad input must end in a std::runtime_error, and for the connection
// limits its message must name the offending key.
TEST(ServerConfig, PeriodsChangeExactlyAtUtcBoundaries) {
    // 2031-03-31 23:59:59 UTC (a Monday) and the second after it.
    constexpr std::int64_t kLastSecond = 1932767999;
    // One pair of Unix times, and whether both fall in the same period of the given kind.
    struct Case {
        ResetPeriod reset;
        std::int64_t a, b;
        bool same;
    };
    // kLastSecond + 1 is 1932768000, or 22370 whole days, the midnight that opens 1 April 2031.
    // Adding 86400 to kLastSecond gives the last second of that day, and going back 29 days gives
    // 2 March, still the same month. For the -1 row, truncating division would put both times in
    // day 0, while rounding down gives days -1 and 0.
    const Case cases[] = {
        {ResetPeriod::Daily, kLastSecond, kLastSecond + 1, false},
        {ResetPeriod::Daily, kLastSecond + 1, kLastSecond + 86400, true},
        {ResetPeriod::Monthly, kLastSecond, kLastSecond + 1, false},
        {ResetPeriod::Monthly, kLastSecond - 29 * 86400, kLastSecond, true},
        {ResetPeriod::Weekly, kLastSecond, kLastSecond + 1, true},                   // Monday into Tuesday
        {ResetPeriod::Weekly, kLastSecond - 86400, kLastSecond - 86400 + 1, false},  // Sunday into Monday
        {ResetPeriod::Never, 0, kLastSecond, true},
        {ResetPeriod::Daily, -1, 0, false},  // before 1970 still rounds down
    };
    for (const Case& c : cases)
        EXPECT_EQ(period_index(c.reset, c.a) == period_index(c.reset, c.b), c.same)
            << static_cast<int>(c.reset) << " " << c.a << " " << c.b;
    // The one absolute index checked here: January 1970 is 1970 * 12 + 0 = 23640, with months
    // counted from zero.
    EXPECT_EQ(period_index(ResetPeriod::Monthly, 0), 1970 * 12);
}

TEST(ServerConfig, DefaultsAndOverrides) {
    const ServerConfig defaults = ServerConfig::defaults();
    ASSERT_EQ(defaults.statistics.size(), 2u);
    EXPECT_EQ(defaults.statistics.at("MonsterKilled").aggregation, Aggregation::Last);
    EXPECT_EQ(defaults.statistics.at("MonsterKilled").reset, ResetPeriod::Daily);
    EXPECT_EQ(defaults.statistics.at("Best Players").aggregation, Aggregation::Sum);
    EXPECT_EQ(defaults.statistics.at("Best Players").reset, ResetPeriod::Never);

    const ServerConfig custom = ServerConfig::parse(
        R"({"statistics": {"Kills": {"aggregation": "max", "reset": "weekly"}},
            "rate_limits": {"per_session": {"per_second": 2, "burst": 5}}, "threads": 4})");
    // A statistics object in the file replaces the default set instead of adding to it, so the two
    // defaults are gone.
    ASSERT_EQ(custom.statistics.size(), 1u);
    EXPECT_EQ(custom.statistics.at("Kills").reset, ResetPeriod::Weekly);
    EXPECT_EQ(custom.per_session.burst, 5);
    // The file sets only per_session, and the sibling limit keeps its default. Comparing with
    // defaults leaves that number free to change.
    EXPECT_EQ(custom.per_address.per_second, defaults.per_address.per_second);
    EXPECT_EQ(custom.threads, 4);
    // An unknown reset name and a negative rate are errors, not values that fall back to a
    // default.
    EXPECT_THROW(ServerConfig::parse(R"({"statistics": {"K": {"reset": "hourly"}}})"), std::runtime_error);
    EXPECT_THROW(ServerConfig::parse(R"({"rate_limits": {"per_address": {"per_second": -1}}})"),
                 std::runtime_error);
}

TEST(ServerConfig, ConnectionLimits) {
    const ServerConfig defaults = ServerConfig::defaults();
    EXPECT_EQ(defaults.max_header_count, 64);
    EXPECT_EQ(defaults.max_header_bytes, 16384u);
    EXPECT_EQ(defaults.max_connections_per_address, 256);
    // Every value differs from the defaults checked above. The request line limit of 256 stays
    // below the header limit of 1024, as the parser requires.
    const ServerConfig custom = ServerConfig::parse(
        R"({"max_header_count": 8, "max_header_bytes": 1024, "max_request_line_bytes": 256,
            "request_timeout_seconds": 0.25, "idle_timeout_seconds": 3, "max_connections": 50,
            "max_connections_per_address": 0, "io_threads": 1})");
    EXPECT_EQ(custom.max_header_count, 8);
    EXPECT_EQ(custom.max_header_bytes, 1024u);
    EXPECT_EQ(custom.max_request_line_bytes, 256u);
    EXPECT_DOUBLE_EQ(custom.request_timeout_seconds, 0.25);
    EXPECT_DOUBLE_EQ(custom.idle_timeout_seconds, 3);
    EXPECT_EQ(custom.max_connections, 50);
    // Zero is accepted for this limit, while -1 is refused in the table below.
    EXPECT_EQ(custom.max_connections_per_address, 0);
    EXPECT_EQ(custom.io_threads, 1);
    struct Case {
        const char* text;
        const char* message;
    };
    // The byte limits are compared as unsigned numbers, so -5 has to be caught before conversion
    // or it would wrap to a huge limit. In the 1000 and 2000 row the fault lies in the pair: the
    // request line may not exceed the headers that contain it.
    const Case faults[] = {
        {R"({"max_header_count": 0})", "max_header_count"},
        {R"({"max_header_bytes": -5})", "max_header_bytes"},
        {R"({"request_timeout_seconds": 0})", "request_timeout_seconds"},
        {R"({"idle_timeout_seconds": "long"})", "idle_timeout_seconds"},
        {R"({"max_connections_per_address": -1})", "max_connections_per_address"},
        {R"({"max_header_bytes": 1000, "max_request_line_bytes": 2000})", "max_request_line_bytes"},
        {R"({"max_body_bytes": 1000000000})", "max_body_bytes"},
    };
    for (const Case& c : faults) {
        // EXPECT_THROW would not show the message, so the exception is caught by hand. Reaching
        // ADD_FAILURE means the parser took the bad text.
        try {
            ServerConfig::parse(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace backend
