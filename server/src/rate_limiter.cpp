// RateLimiter: token buckets keyed by address or session, refilled at a configured rate.
#include "rate_limiter.h"

#include <algorithm>

namespace backend {

RateLimiter::RateLimiter(RateLimit limit, std::size_t max_buckets)
    : limit_(limit), max_buckets_(max_buckets) {}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    if (limit_.per_second <= 0) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= max_buckets_) prune(now);
        it = buckets_.emplace(key, Bucket{limit_.burst, now}).first;
    }
    Bucket& bucket = it->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    bucket.tokens = std::min(limit_.burst, bucket.tokens + std::max(0.0, elapsed) * limit_.per_second);
    bucket.updated = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::prune(Clock::time_point now) {
    // A bucket that has refilled completely carries no information; dropping it
    // keeps memory bounded when many addresses or sessions pass by.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + elapsed * limit_.per_second >= limit_.burst)
            it = buckets_.erase(it);
        else
            ++it;
    }
    // Under a flood of fresh keys every bucket may still be draining; start over
    // rather than grow without bound.
    if (buckets_.size() >= max_buckets_) buckets_.clear();
}

}  // namespace backend
