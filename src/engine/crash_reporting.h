// Crash and error reports of the running game, a platform service.
#pragma once

#include <functional>
#include <string>

namespace engine {

class CrashReporting {
  public:
    virtual ~CrashReporting() = default;
    // Checks (and fixes) what the service needs. `answer` may run on another thread: it may touch
    // only this service.
    virtual void CheckDependencies(std::function<void(bool available, const std::string& status)> answer) = 0;
    // Starts reporting for the rest of the run.
    virtual void StartReporting() = 0;
    virtual void SetDebugLogLevel() = 0;
    virtual bool Reporting() const = 0;
};

}  // namespace engine
