// Clock: the service's source of the current UTC time, injectable for tests.
#pragma once

#include <cstdint>

namespace backend {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t now() const = 0;
};

}  // namespace backend
