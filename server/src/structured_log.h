// StructuredLog: one JSON object per line on standard error.
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace backend {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class StructuredLog {
  public:
    explicit StructuredLog(LogLevel min_level = LogLevel::Info) : min_level_(min_level) {}

    bool enabled(LogLevel level) const { return level >= min_level_; }
    // Writes {"ts":..., "level":..., "event":..., ...fields}. Fields are JSON
    // values, so client-supplied text can never break a line.
    void write(LogLevel level, const std::string& event, nlohmann::json fields = nlohmann::json::object());

    static LogLevel parse_level(const std::string& name);

  private:
    LogLevel min_level_;
    std::mutex mutex_;
};

}  // namespace backend
