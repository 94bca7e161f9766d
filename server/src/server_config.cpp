// ServerConfig: statistic settings and limits, read from the --config JSON file.
#include "server_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "text_rules.h"

namespace backend {
namespace {

// Turns JSON text into a checked ServerConfig and maps a time to the number of its reset period.
// load reads the file and passes its text to parse, which starts from the defaults, overwrites the
// settings the text contains and checks limits that depend on each other last. The first bad
// setting ends parsing with an exception, so a caller gets either a complete configuration or
// none. period_index stands apart from this and uses only its arguments.
constexpr std::int64_t kSecondsPerDay = 86400;
// 1970-01-01 was a Thursday; shifting by 3 days puts week starts on Mondays.
constexpr std::int64_t kEpochToMondayDays = 3;

// Rounds down where C++ division rounds towards zero, so times before 1970 fall into the right
// day: -1 / 86400 is 0 in C++, but the second before the epoch belongs to day -1. The divisor must
// not be 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

Aggregation parse_aggregation(const std::string& name, const std::string& stat) {
    if (name == "last") return Aggregation::Last;
    if (name == "sum") return Aggregation::Sum;
    if (name == "max") return Aggregation::Max;
    if (name == "min") return Aggregation::Min;
    throw std::runtime_error("statistic \"" + stat + "\": unknown aggregation \"" + name +
                             "\" (last, sum, max, min)");
}

ResetPeriod parse_reset(const std::string& name, const std::string& stat) {
    if (name == "never") return ResetPeriod::Never;
    if (name == "daily") return ResetPeriod::Daily;
    if (name == "weekly") return ResetPeriod::Weekly;
    if (name == "monthly") return ResetPeriod::Monthly;
    throw std::runtime_error("statistic \"" + stat + "\": unknown reset \"" + name +
                             "\" (never, daily, weekly, monthly)");
}

RateLimit parse_limit(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + ": expected an object");
    RateLimit limit;
    limit.per_second = j.value("per_second", 0.0);
    // Without a burst the bucket holds one second's worth: a rate of 5 alone gives a burst of 5,
    // while 0.5 alone gives 0.5 and is refused below.
    limit.burst = j.value("burst", limit.per_second);
    if (limit.per_second < 0 || limit.burst < 0)
        throw std::runtime_error(std::string(what) + ": rates must not be negative");
    // A request costs a whole token, so a bucket smaller than 1 would never let one through. A
    // rate of 0 switches the limit off and needs no burst.
    if (limit.per_second > 0 && limit.burst < 1)
        throw std::runtime_error(std::string(what) + ": burst must be at least 1");
    return limit;
}

template <typename T>
T positive(const nlohmann::json& j, const char* key, T fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer() || j[key].get<long long>() <= 0)
        throw std::runtime_error(std::string(key) + ": expected a positive integer");
    return static_cast<T>(j[key].get<long long>());
}

// Unlike positive, this takes fractions such as 0.5.
double positive_seconds(const nlohmann::json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number() || j[key].get<double>() <= 0 || j[key].get<double>() > 86400)
        throw std::runtime_error(std::string(key) + ": expected a number of seconds above 0, at most 86400");
    return j[key].get<double>();
}

}  // namespace

ServerConfig ServerConfig::defaults() {
    ServerConfig config;
    config.statistics["MonsterKilled"] = {Aggregation::Last, ResetPeriod::Daily};
    config.statistics["Best Players"] = {Aggregation::Sum, ResetPeriod::Never};
    return config;
}

ServerConfig ServerConfig::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read config file " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return parse(text.str());
    } catch (const std::exception& e) {
        // Adds the path to whatever parse reported, so the final message names both the file and
        // the setting.
        throw std::runtime_error("config file " + path + ": " + e.what());
    }
}

ServerConfig ServerConfig::parse(const std::string& text) {
    // The false argument makes malformed JSON come back as a discarded value instead of an
    // exception, so the next line can report both cases alike.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a JSON object");
    ServerConfig config = defaults();
    if (j.contains("statistics")) {
        const auto& stats = j["statistics"];
        if (!stats.is_object()) throw std::runtime_error("statistics: expected an object");
        // A statistics object replaces the default statistics instead of adding to them; an empty
        // one leaves none.
        config.statistics.clear();
        for (const auto& [name, entry] : stats.items()) {
            if (!is_valid_statistic_name(name))
                throw std::runtime_error("statistic name \"" + name + "\" is not allowed");
            if (!entry.is_object())
                throw std::runtime_error("statistic \"" + name + "\": expected an object");
            StatisticSettings settings;
            // An entry without these fields gets "last" and "never", so {} is a valid entry.
            settings.aggregation = parse_aggregation(entry.value("aggregation", "last"), name);
            settings.reset = parse_reset(entry.value("reset", "never"), name);
            config.statistics[name] = settings;
        }
    }
    if (j.contains("rate_limits")) {
        const auto& limits = j["rate_limits"];
        if (!limits.is_object()) throw std::runtime_error("rate_limits: expected an object");
        // Each limit is replaced as a whole: giving only a rate for per_address does not keep the
        // default burst of 400.
        if (limits.contains("per_address"))
            config.per_address = parse_limit(limits["per_address"], "rate_limits.per_address");
        if (limits.contains("per_session"))
            config.per_session = parse_limit(limits["per_session"], "rate_limits.per_session");
    }
    config.session_seconds = positive<std::int64_t>(j, "session_seconds", config.session_seconds);
    config.max_body_bytes = positive<std::size_t>(j, "max_body_bytes", config.max_body_bytes);
    config.threads = positive<int>(j, "threads", config.threads);
    config.io_threads = positive<int>(j, "io_threads", config.io_threads);
    config.db_connections = positive<int>(j, "db_connections", config.db_connections);
    config.max_data_keys = positive<int>(j, "max_data_keys", config.max_data_keys);
    if (j.contains("trust_forwarded_for")) {
        if (!j["trust_forwarded_for"].is_boolean())
            throw std::runtime_error("trust_forwarded_for: expected true or false");
        config.trust_forwarded_for = j["trust_forwarded_for"].get<bool>();
    }
    config.max_header_count = positive<int>(j, "max_header_count", config.max_header_count);
    config.max_header_bytes = positive<std::size_t>(j, "max_header_bytes", config.max_header_bytes);
    config.max_request_line_bytes =
        positive<std::size_t>(j, "max_request_line_bytes", config.max_request_line_bytes);
    config.request_timeout_seconds =
        positive_seconds(j, "request_timeout_seconds", config.request_timeout_seconds);
    config.idle_timeout_seconds = positive_seconds(j, "idle_timeout_seconds", config.idle_timeout_seconds);
    config.max_connections = positive<int>(j, "max_connections", config.max_connections);
    if (j.contains("max_connections_per_address")) {
        const auto& v = j["max_connections_per_address"];
        // Read separately from the other counts because 0 is allowed here.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
            throw std::runtime_error("max_connections_per_address: expected a whole number, 0 for no cap");
        config.max_connections_per_address = v.get<int>();
    }
    // Checked after both values are final, defaults included: setting only max_header_bytes to
    // 2048 fails, because the request line limit is still 4096.
    if (config.max_request_line_bytes > config.max_header_bytes)
        throw std::runtime_error("max_request_line_bytes: must not exceed max_header_bytes");
    if (config.max_header_bytes > 1024 * 1024 || config.max_header_count > 10000)
        throw std::runtime_error("max_header_bytes / max_header_count: at most 1 MiB / 10000");
    if (config.max_body_bytes > 64 * 1024 * 1024) throw std::runtime_error("max_body_bytes: at most 64 MiB");
    return config;
}

// Gives the same number to all times in one period and a higher one to later periods, in UTC.
// Numbers are comparable only under the same reset setting: 2024-01-01 is day 19723, week 2818 and
// month 24288.
std::int64_t period_index(ResetPeriod reset, std::int64_t now) {
    const std::int64_t day = floor_div(now, kSecondsPerDay);
    switch (reset) {
        case ResetPeriod::Never:
            return 0;
        case ResetPeriod::Daily:
            return day;
        case ResetPeriod::Weekly:
            // Day 19723, a Monday, gives 19726 / 7 = 2818, and the Sunday before it gives 19725 /
            // 7 = 2817.
            return floor_div(day + kEpochToMondayDays, 7);
        case ResetPeriod::Monthly: {
            // Civil-from-days (Howard Hinnant's algorithm), only year and month needed.
            const std::int64_t z = day + 719468;
            // z counts days from 1 March of year 0, and the calendar repeats every 400 years, or
            // 146097 days. Day 19723 gives z = 739191, era 5 and doe 8706.
            const std::int64_t era = floor_div(z, 146097);
            const std::int64_t doe = z - era * 146097;
            // The corrections take out leap days so that dividing by 365 gives the year within the
            // era, 0 to 399; here 8701 / 365 = 23.
            const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            // Years start in March here, which puts the leap day at the very end; doy is 306 in
            // the example.
            const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
            // Five months from March on span 153 days, which yields the month without a table:
            // 1532 / 153 = 10, where 0 is March, so 10 is January.
            const std::int64_t mp = (5 * doy + 2) / 153;
            const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
            // January and February still count to the March-based year before, so they need one
            // more: 23 + 2000 + 1 = 2024.
            const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
            // Months run on across the new year: December 2023 is 24287 and January 2024 is 24288.
            return year * 12 + (month - 1);
        }
    }
    // Reached only for a value outside the enum.
    return 0;
}

}  // namespace backend
