// Hero -> Stats: below the hero's statistics, the totals of the play (kills, items, steps,
// missions, deaths, time played, best level per land, currencies earned and spent) and two charts
// of the last 24 hours (experience and kills per hour), read from the state and the play history
// whenever the page is shown and every few seconds while it stays open.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/label.h"
#include "engine/node.h"

class PlayStatistics;

class StatsPage : public engine::Component {
  public:
    static constexpr float kChartHeight = 80;
    static constexpr double kRefreshSeconds = 5;

    void OnEnable() override;
    void Update() override;
    void Populate();

    struct Chart {
        std::vector<engine::Node*> bars;  // oldest hour first
        engine::Label* peak = nullptr;
    };
    Chart expChart, killChart;
    engine::Label *kills = nullptr, *items = nullptr, *steps = nullptr, *missions = nullptr,
                  *deaths = nullptr, *played = nullptr, *goldEarned = nullptr, *goldSpent = nullptr,
                  *silverEarned = nullptr, *silverSpent = nullptr;
    engine::Node* lands = nullptr;  // a row per land
    PlayStatistics* statistics = nullptr;

    std::string kindName() const override { return "StatsPage"; }

  private:
    double sinceRefresh_ = 0;
};

namespace StatsPageBuilder {
// Adds the totals and the charts to the hero statistics page.
void Build(engine::Node& page);
}  // namespace StatsPageBuilder
