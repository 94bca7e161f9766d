// Wall clocks and the process-wide clock in use.
#include "engine/clock.h"

#include <chrono>

namespace engine {
namespace {

// Ticks between 0001-01-01 and the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10'000'000LL;

// The clock is created on first use, so code that runs during static initialisation can already
// ask for the time.
std::shared_ptr<WallClock>& current() {
    static std::shared_ptr<WallClock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

std::int64_t SystemClock::UtcTicks() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns: a second after the epoch is 1,000,000,000 ns, which adds 10,000,000
    // ticks.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

FakeClock::FakeClock(DateTime utc) : ticks_(utc.ToUniversalTime().ticks) {}

void FakeClock::SetUtc(DateTime utc) {
    ticks_ = utc.ToUniversalTime().ticks;
}

void FakeClock::SetLocal(DateTime local) {
    // Overrides whatever kind the caller's value carried, so the conversion reads it as local
    // time.
    local.kind = DateTimeKind::Local;
    ticks_ = local.ToUniversalTime().ticks;
}

void FakeClock::AdvanceSeconds(double seconds) {
    // A fraction of a tick is cut off; 0.5 adds 5,000,000 ticks and a negative value moves the
    // clock back.
    ticks_ += static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
}

void SetWallClock(std::shared_ptr<WallClock> clock) {
    // Null brings back the device clock, so there is a clock at all times.
    current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

WallClock& GetWallClock() {
    return *current();
}

DateTime UtcNow() {
    return DateTime{GetWallClock().UtcTicks(), DateTimeKind::Utc};
}

DateTime LocalNow() {
    return UtcNow().ToLocalTime();
}

}  // namespace engine
