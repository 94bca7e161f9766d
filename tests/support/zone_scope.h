// Pins the device time zone to a fixed offset for the scope's lifetime.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/date_time.h"

namespace testing_support {

class ZoneScope {
  public:
    explicit ZoneScope(int64_t offsetSeconds) {
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(offsetSeconds));
    }
    ~ZoneScope() { engine::SetTimeZone(nullptr); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
};

}  // namespace testing_support
