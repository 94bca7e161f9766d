// StructuredLog: one JSON object per line on standard error.
#include "structured_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace backend {
namespace {

// Turns an event and its fields into one JSON line on standard error, dropping events below the
// minimum level. The line is built before the lock is taken, so threads wait for one another only
// during the output itself, and lines can land slightly out of timestamp order.
const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string utc_timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps the part below one second: 1700000000123 ms leaves 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
    return buffer;
}

}  // namespace

void StructuredLog::write(LogLevel level, const std::string& event, nlohmann::json fields) {
    if (!enabled(level)) return;
    nlohmann::json line = {{"ts", utc_timestamp()}, {"level", level_name(level)}, {"event", event}};
    if (fields.is_object()) {
        // A field named ts, level or event replaces the value set above.
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    // Invalid UTF-8 becomes U+FFFD here; the default error handler would throw and the line would
    // be lost.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Matches exact lower case only, so "INFO" throws.
LogLevel StructuredLog::parse_level(const std::string& name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "info") return LogLevel::Info;
    if (name == "warn") return LogLevel::Warn;
    if (name == "error") return LogLevel::Error;
    throw std::invalid_argument("unknown log level " + name);
}

}  // namespace backend
