// ServerConfig: statistic settings and limits, read from the --config JSON file.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace backend {

enum class Aggregation { Last, Sum, Max, Min };
enum class ResetPeriod { Never, Daily, Weekly, Monthly };

struct StatisticSettings {
    Aggregation aggregation = Aggregation::Last;
    ResetPeriod reset = ResetPeriod::Never;
};

struct RateLimit {
    double per_second = 0;  // refill rate; 0 switches the limit off
    double burst = 0;       // bucket size
};

struct ServerConfig {
    std::map<std::string, StatisticSettings> statistics;
    RateLimit per_address{100, 400};
    RateLimit per_session{30, 120};
    std::int64_t session_seconds = 24 * 3600;
    std::size_t max_body_bytes = 64 * 1024;
    int threads = 32;    // workers that run the handlers (and wait on the database)
    int io_threads = 4;  // event loops that accept, read and write every connection
    int db_connections = 8;
    int max_data_keys = 50;  // keys one player may hold
    // Behind a load balancer every request comes from its address: then the
    // per-address limit keys on the last X-Forwarded-For entry, which the
    // balancer appends. Off by default, since a direct client could forge it.
    bool trust_forwarded_for = false;

    // Checked by the connection layer before any handler runs.
    int max_header_count = 64;
    std::size_t max_header_bytes = 16 * 1024;  // request line and every header together
    std::size_t max_request_line_bytes = 4096;
    double request_timeout_seconds = 10;  // from the first byte of a request to its last
    double idle_timeout_seconds = 15;     // a kept-alive connection waiting for its next request
    int max_connections = 10000;
    int max_connections_per_address = 256;  // 0: no cap per address (behind a load balancer)

    // The game's two statistics: the daily kill count keeps the last value and
    // starts over at 00:00 UTC; fame points add up and never reset.
    static ServerConfig defaults();
    // Reads a JSON file over the defaults; throws std::runtime_error naming the fault.
    static ServerConfig load(const std::string& path);
    // Same, from JSON text (used by load and by tests).
    static ServerConfig parse(const std::string& text);
};

// The period index a value belongs to at time `now`; values of older periods
// are left out of the leaderboard and replaced by the next update.
std::int64_t period_index(ResetPeriod reset, std::int64_t now);

}  // namespace backend
