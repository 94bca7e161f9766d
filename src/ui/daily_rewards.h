// Holds the daily reward list of the content for the popup windows.
#pragma once

#include "engine/component.h"
#include "ui/daily_rewards_database.h"

class DailyRewards : public engine::Component {
  public:
    DailyRewardsDatabase database;
    std::string kindName() const override { return "DailyRewards"; }
};
