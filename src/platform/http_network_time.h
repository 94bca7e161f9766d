// Network time from the "date" header of a configured web server; off when no address is set.
#pragma once

#include <string>

#include "engine/platform.h"

namespace platform {

class HttpNetworkTime final : public engine::NetworkTime {
  public:
    explicit HttpNetworkTime(std::string address) : address_(std::move(address)) {}
    std::string FetchDateHeader() override;

  private:
    std::string address_;
};

}  // namespace platform
