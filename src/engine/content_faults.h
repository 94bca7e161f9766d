// Faults found while loading content files. Screens report them while the scene is built;
// the game stops with all of them (naming file, entry and field) rather than play on bad data.
#pragma once

#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {

class ContentFaults {
  public:
    static void Report(std::string fault) {
        Log::Warning(fault);
        list().push_back(std::move(fault));
    }
    static const std::vector<std::string>& All() { return list(); }
    static void Clear() { list().clear(); }

  private:
    static std::vector<std::string>& list() {
        static std::vector<std::string> faults;
        return faults;
    }
};

}  // namespace engine
