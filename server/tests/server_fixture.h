// ServerFixture: a fresh wayfarer-server per test and logged-in players to drive it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server_process.h"
#include "test_player.h"

namespace backend_test {

// The game's two statistics plus one of each other aggregation, generous rate
// limits (the rate-limit tests set their own) and a small key limit.
inline const char* kTestConfig = R"({
  "statistics": {
    "MonsterKilled": {"aggregation": "last", "reset": "daily"},
    "Best Players":  {"aggregation": "sum",  "reset": "never"},
    "DailyFame":     {"aggregation": "sum",  "reset": "daily"},
    "HighScore":     {"aggregation": "max",  "reset": "never"},
    "FastestRun":    {"aggregation": "min",  "reset": "never"}
  },
  "rate_limits": {"per_address": {"per_second": 100000, "burst": 100000},
                  "per_session": {"per_second": 100000, "burst": 100000}},
  "max_data_keys": 12,
  "session_seconds": 3600,
  "threads": 8,
  "db_connections": 4
})";

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override { server = std::make_unique<ServerProcess>(config()); }
    void TearDown() override { server.reset(); }
    virtual std::string config() const { return kTestConfig; }

    std::unique_ptr<TestPlayer> player(const std::string& device_id) {
        auto p = std::make_unique<TestPlayer>(server->address());
        p->login(device_id);
        return p;
    }

    std::unique_ptr<ServerProcess> server;
};

}  // namespace backend_test
