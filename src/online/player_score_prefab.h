// One row of a leaderboard: place, portrait, name, score and the fame it earns.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"

class PlayerScorePrefab : public engine::Component {
  public:
    void Populate(const std::string& name, const std::string& score, const std::string& ID,
                  const std::string& place, const std::string& reward);

    engine::Label* PlayerName = nullptr;
    engine::Label* PlayerScore = nullptr;
    engine::Label* PlayerPlace = nullptr;
    engine::Image* PlayerProfileImage = nullptr;
    engine::Label* PlayerReward = nullptr;  // parameter "FAME"
    bool isWithReward = false;
    // The portrait list: the picture of a portrait index, empty for an index outside it.
    std::function<std::string(int)> portraitOf;

    std::string kindName() const override { return "PlayerScorePrefab"; }
};
