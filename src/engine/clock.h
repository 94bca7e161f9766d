// The wall clock: local time and UTC of the device, injectable so tests can set and move the date.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/date_time.h"

namespace engine {

class WallClock {
  public:
    virtual ~WallClock() = default;
    // Current UTC time in ticks of 100 ns since 0001-01-01.
    virtual std::int64_t UtcTicks() const = 0;
};

// The device clock.
class SystemClock final : public WallClock {
  public:
    std::int64_t UtcTicks() const override;
};

// A clock that stands still until a test or a script moves it (forwards or back).
class FakeClock final : public WallClock {
  public:
    explicit FakeClock(DateTime utc);
    std::int64_t UtcTicks() const override { return ticks_; }
    void SetUtc(DateTime utc);
    // Sets the clock so that the local time (in the current zone) reads `local`.
    void SetLocal(DateTime local);
    void AdvanceSeconds(double seconds);

  private:
    std::int64_t ticks_;
};

// The clock in use; a SystemClock unless replaced.
void SetWallClock(std::shared_ptr<WallClock> clock);
WallClock& GetWallClock();

DateTime UtcNow();
// Local time of the device, in the current time zone, with kind Local.
DateTime LocalNow();

}  // namespace engine
