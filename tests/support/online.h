// A connection that is always there: the machine running the tests may have none.
#pragma once

#include "engine/platform.h"

namespace testing_support {

class Online final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

}  // namespace testing_support
