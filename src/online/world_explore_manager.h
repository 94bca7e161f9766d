// The world map's sliding panel with the board of the best players ("Best Players", top 10).
#pragma once

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/label.h"
#include "engine/node.h"
#include "online/backend_types.h"
#include "online/online_status_line.h"

class WorldExploreManager : public engine::Component {
  public:
    enum class State { isFullSize = 0, isSmall = 1 };

    void RequestLeaderboard(const std::string& name);
    void DisplayLeaderboard(const online::GetLeaderboardResult& result);
    void ClearTable();
    void RefreshFameLeader() { RequestLeaderboard("Best Players"); }

    // Slides the panel open (to kOpenHeight) or closed (to kClosedHeight) in kSlideSeconds.
    void Show();
    void Hide();
    void Move();
    void HideButton() { Hide(); }
    static constexpr int kRows = 10;
    static constexpr float kOpenHeight = 470, kClosedHeight = 64;
    static constexpr double kSlideSeconds = 0.5;

    engine::Node* PanelParent = nullptr;
    engine::Node* PanelBody = nullptr;  // everything below the header, shown while open
    engine::Button* MainClose = nullptr;
    engine::Node* fameHeroParent = nullptr;
    engine::Template FamePlayerPrefab;
    OnlineStatusLine status;  // what the service state means for this screen
    std::vector<engine::Node*> Scores;
    State state = State::isSmall;
    bool isLogBig = false;

    void Update() override;
    void OnDestroy() override;
    std::string kindName() const override { return "WorldExploreManager"; }

  private:
    void Slide(float to);
    bool requestFailed_ = false;
};
