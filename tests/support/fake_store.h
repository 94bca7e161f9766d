// A store for tests: records the purchases asked for, and the test says how each one ends.
#pragma once

#include <string>
#include <vector>

#include "engine/store.h"

namespace testing_support {

class FakeStore final : public engine::Store {
  public:
    bool CanPurchase() const override { return available; }
    void Purchase(const std::string& product) override { requested.push_back(product); }

    void Bought(const std::string& product, const std::string& transaction) {
        RaiseBought(product, transaction);
    }
    void Failed(const std::string& product, Failure failure = Failure::Error) {
        RaiseFailed(product, failure);
    }

    bool available = true;
    std::vector<std::string> requested;
};

}  // namespace testing_support
