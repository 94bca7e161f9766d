/*
 * Turns crash reporting on once the service says its dependencies are available, and holds a
 * second component that throws on a countdown of updates.
 */
#include "diagnostics/crashlitics.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/platform.h"

void CrashliticsInit::Start() {
    const auto service = engine::Platform::Instance().crashReporting;
    if (!service) {
        engine::Log::Debug("Crash reporting is off for this run");
        return;
    }
    // The answer may come on another thread, so it touches only the service it was given.
    std::weak_ptr<engine::CrashReporting> weak = service;
    service->CheckDependencies([weak](bool available, const std::string& status) {
        const auto reporting = weak.lock();
        // The service may be gone when the answer arrives; the lock then gives null and the answer
        // is dropped.
        if (!reporting) return;
        if (!available) {
            engine::Log::Warning("Could not resolve the crash reporting dependencies: " + status);
            return;
        }
        reporting->StartReporting();
        reporting->SetDebugLogLevel();
    });
}

void CrashliticsTester::throwExceptionEvery60Updates() {
    if (updatesBeforeException <= 0) {
        // Reset before the throw, which leaves the method: at 0 the next update would throw again.
        updatesBeforeException = 60;
        throw std::runtime_error("test exception please ignore");
    }
    --updatesBeforeException;
}
