// RateLimiter: token buckets keyed by address or session, refilled at a configured rate.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server_config.h"

namespace backend {

// Buckets live in this instance's memory: with several instances behind a load
// balancer each enforces its own share, like any per-node cache.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit, std::size_t max_buckets = 200000);

    // Takes one token for `key`; false when the bucket is empty. Always true
    // when the limit is off (rate 0).
    bool allow(const std::string& key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };

    void prune(Clock::time_point now);

    RateLimit limit_;
    std::size_t max_buckets_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
