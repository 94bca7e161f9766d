// Keeps the totals the save format lacks (time played, deaths, currencies earned and spent) and
// the hourly history of experience and kills in the data folder's history file, by watching
// Player from frame to frame: no rule has to report anything. The history goes to its file every minute and
// when the player leaves.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "state/play_history.h"

class SaveLoadData;

class PlayStatistics : public engine::Component {
  public:
    static constexpr double kHistorySaveSeconds = 60;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    // Also a run that ends without the player leaving (a new save put in place).
    void OnDestroy() override;

    const PlayHistory& history() const { return history_; }
    SaveLoadData* saveLoadData = nullptr;

    std::string kindName() const override { return "PlayStatistics"; }

  private:
    struct Seen {
        int64_t exp = 0;
        int32_t kills = 0, gold = 0, silver = 0, health = 0;
    };
    void SaveHistory();

    PlayHistory history_;
    std::optional<Seen> seen_;
    double unsavedPlay_ = 0;  // game seconds not yet added to the total
    double sinceHistorySave_ = 0;
};
