// The top bar as the game rules see it: they redraw it after changing what it shows.
// SceneStartManager, above the game folders, draws it.
#pragma once

class PlayerMainPanel;

class TopBar {
  public:
    virtual void RefreshData() = 0;
    virtual void RefreshCurrentExp() = 0;
    virtual void RefreshCurrentGold() = 0;
    virtual void RefreshCurrentSilver() = 0;
    virtual void RefreshPlayerLevelExperience() = 0;

    PlayerMainPanel* playerMainPanel = nullptr;

  protected:
    TopBar() = default;
    TopBar(const TopBar&) = default;
    TopBar& operator=(const TopBar&) = default;
    ~TopBar() = default;
};
