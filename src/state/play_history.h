// What this data folder's games have done beyond what the save keeps: experience and kills per
// hour of the last day (local clock hours) and running totals (time played, deaths, currencies
// earned and spent), in a small file of the data folder ("history.json").
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/date_time.h"

class PlayHistory {
  public:
    static constexpr const char* kFileName = "history.json";
    static constexpr int kHours = 24;

    struct Hour {
        int64_t exp = 0;
        int64_t kills = 0;
    };

    struct Totals {
        int64_t playSeconds = 0, deaths = 0, goldEarned = 0, goldSpent = 0, silverEarned = 0, silverSpent = 0;
    };
    Totals totals;

    void Add(engine::DateTime now, int64_t exp, int64_t kills);
    // The last 24 hours up to the one holding `now`, oldest first.
    std::array<Hour, kHours> LastDay(engine::DateTime now) const;

    // A missing or broken file gives an empty history (and a log line when broken).
    static PlayHistory Load(const std::filesystem::path& dataFolder);
    // Writes the hours of the last day before `now`; returns the fault, or empty.
    std::string Save(const std::filesystem::path& dataFolder, engine::DateTime now);

  private:
    static int64_t HourOf(engine::DateTime t);
    std::map<int64_t, Hour> hours_;  // by hours since 0001-01-01 (local)
};
