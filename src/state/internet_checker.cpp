// Connectivity test through the platform service.
#include "state/internet_checker.h"

#include "engine/log.h"
#include "engine/platform.h"

// Asks the platform's connectivity service; a missing service counts as offline, and a negative
// answer is logged.
bool InternetChecker::isInternetConnected() {
    const auto& c = engine::Platform::Instance().connectivity;
    if (c && c->Reachable()) return true;
    engine::Log::Debug("Error. Check internet connection!");
    return false;
}
