// ServerConfig: reset periods and the parsing of the configuration file.
#include "server_config.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

TEST(ServerConfig, PeriodsChangeExactlyAtUtcBoundaries) {
    // 2031-03-31 23:59:59 UTC (a Monday) and the second after it.
    constexpr std::int64_t kLastSecond = 1932767999;
    struct Case {
        ResetPeriod reset;
        std::int64_t a, b;
        bool same;
    };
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
    ASSERT_EQ(custom.statistics.size(), 1u);
    EXPECT_EQ(custom.statistics.at("Kills").reset, ResetPeriod::Weekly);
    EXPECT_EQ(custom.per_session.burst, 5);
    EXPECT_EQ(custom.per_address.per_second, defaults.per_address.per_second);
    EXPECT_EQ(custom.threads, 4);
    EXPECT_THROW(ServerConfig::parse(R"({"statistics": {"K": {"reset": "hourly"}}})"), std::runtime_error);
    EXPECT_THROW(ServerConfig::parse(R"({"rate_limits": {"per_address": {"per_second": -1}}})"),
                 std::runtime_error);
}

}  // namespace
}  // namespace backend
