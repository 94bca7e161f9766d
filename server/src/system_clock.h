// SystemClock: the real UTC time of the machine.
#pragma once

#include "clock.h"

namespace backend {

class SystemClock : public Clock {
  public:
    std::int64_t now() const override;
};

}  // namespace backend
