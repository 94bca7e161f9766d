// FileClock: test-only clock whose time is the Unix time written in a file.
#pragma once

#include <string>

#include "clock.h"
#include "system_clock.h"

namespace backend {

// Enabled only by --fake-clock-file, so tests can move the service across a UTC
// midnight. The file is read on every call; while it is missing or unreadable
// the real time is used.
class FileClock : public Clock {
  public:
    explicit FileClock(std::string path);
    std::int64_t now() const override;

  private:
    std::string path_;
    SystemClock fallback_;
};

}  // namespace backend
