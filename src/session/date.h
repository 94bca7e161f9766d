// Network time and the daily "Best Players" check.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/date_time.h"

class Date : public engine::Component {
  public:
    // Local time from the "date" header of the configured web server; nothing when unreachable.
    static std::optional<engine::DateTime> GetNetTime();
    // Parses "ddd, dd MMM yyyy HH:mm:ss 'GMT'" as UTC.
    static std::optional<engine::DateTime> ParseHttpDate(const std::string& text);

    void leaderboardSaver();
    engine::Routine checkSendScore();
    // The scene starts the daily check so the day's kill count restarts at midnight UTC.
    void Start() override { StartCoroutine(checkSendScore()); }

    std::string kindName() const override { return "Date"; }
};
