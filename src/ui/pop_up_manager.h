// Creates popup windows from the one window template and fades them in.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/node.h"

class UniversalPopup;

class PopUpManager : public engine::Component {
  public:
    // Fade-in length of a new window, in seconds.
    static constexpr double kFadeSeconds = 0.3;

    UniversalPopup* ShowUniversalText(const std::string& key);
    UniversalPopup* ShowUniversalPopup(const std::string& key, int level);
    UniversalPopup* ShowReward(const std::string& text, const std::string& sprite, long long reward,
                               const std::string& descKey);
    UniversalPopup* ShowDailyReward();
    UniversalPopup* ShowElixir();
    UniversalPopup* ShowScrollOfWisdom();

    // What a gold button says when the gold is short: one message for all of them.
    static constexpr const char* kNotEnoughGold = "NOT_ENOUGH_GOLD";
    // Shows it through the scene's popup manager (nothing when the scene has none).
    static UniversalPopup* ShowNotEnoughGold();

    // The window template and where windows are made.
    engine::Template UniversalPopupTemplate;
    engine::Node* parent = nullptr;

    std::string kindName() const override { return "PopUpManager"; }

  private:
    UniversalPopup* Create(bool fade);
};
