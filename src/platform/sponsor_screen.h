// The sponsor screen of a desktop rewarded ad: picture, line, real-time countdown, close button.
#pragma once

#include <memory>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

namespace platform {

class SponsorAds;

// Node paths inside the screen (named "SponsorScreen"): Card/{Header/{Badge, Countdown}, Picture, Name,
// Line, Progress/Fill, Hint, Close}.
class SponsorScreen : public engine::Component {
  public:
    // Builds the screen under `popups` for sponsor `sponsor` (1-based) and starts its countdown.
    static SponsorScreen* Show(engine::Node& popups, std::weak_ptr<SponsorAds> ads, int sponsor,
                               double seconds);

    engine::Routine Countdown();
    // The close button: ends the ad early, without a reward.
    void Close();

    double secondsLeft() const;
    int sponsor() const { return sponsor_; }

    engine::Label* countdownLabel = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Button* closeButton = nullptr;

    void OnDestroy() override;
    std::string kindName() const override { return "SponsorScreen"; }

  private:
    void Refresh();
    void Finish(bool watchedToEnd);

    std::weak_ptr<SponsorAds> ads_;
    int sponsor_ = 1;
    double seconds_ = 0;
    double startedAt_ = 0;  // real time
    bool finished_ = false;
};

}  // namespace platform
