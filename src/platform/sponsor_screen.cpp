// The sponsor screen: widgets, countdown in real time, early close.
#include "platform/sponsor_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime.h"
#include "kit/widgets.h"
#include "platform/sponsor_ads.h"

namespace platform {
namespace {

using engine::FontRole;
using engine::Layout;
using engine::TextAlign;

constexpr float kCardWidth = 460;

double RealNow() {
    return engine::Runtime::Current().time().realtime();
}

}  // namespace

// The component is attached before the card is built, so the close listener and the widget fields
// can refer to it. Refresh uses the label and the bar without a null check, so both must be set
// before its first call.
SponsorScreen* SponsorScreen::Show(engine::Node& popups, std::weak_ptr<SponsorAds> ads, int sponsor,
                                   double seconds) {
    // A full-screen layer that dims the game and takes all input, with the card in its middle.
    auto* layer = kit::Box(popups, "SponsorScreen", Layout::Kind::Vertical);
    layer->layout.popup = true;
    layer->layout.align = Layout::Align::Center;
    layer->layout.justify = Layout::Align::Center;
    kit::AddGroup(*layer, true);
    auto* screen = layer->Add<SponsorScreen>();
    // Held weakly: the screen does not keep the ads object alive, and its report is dropped once
    // that object is gone.
    screen->ads_ = std::move(ads);
    screen->sponsor_ = sponsor;
    screen->seconds_ = seconds;

    auto* window = kit::Box(*layer, "Card", Layout::Kind::Vertical, "popup");
    window->layout.width = kCardWidth;
    window->layout.padding = 22;
    window->layout.spacing = 14;
    window->layout.align = Layout::Align::Center;

    auto* header = kit::Box(*window, "Header", Layout::Kind::Horizontal);
    header->layout.spacing = 8;
    header->layout.align = Layout::Align::Center;
    header->layout.justify = Layout::Align::Center;
    auto* badge = kit::Box(*header, "Badge", Layout::Kind::Horizontal, "badge");
    badge->layout.spacing = 4;
    kit::Icon(*badge, "Icon", "UI/Sponsor/Badge", 18);
    kit::Term(*badge, "Label", "SPONSOR_BADGE", FontRole::Small, kit::colors::Muted);
    auto* chip = kit::Box(*header, "Countdown", Layout::Kind::Horizontal, "chip");
    chip->layout.spacing = 4;
    kit::Icon(*chip, "Icon", "UI/Sponsor/Timer", 18);
    screen->countdownLabel =
        kit::Term(*chip, "Label", "SPONSOR_COUNTDOWN", FontRole::Number, kit::colors::Gold);

    const std::string id = std::to_string(sponsor);
    auto* picture = kit::Icon(*window, "Picture", "UI/Sponsor/" + id, 150);
    picture->node()->layout.style = "portrait";
    kit::Term(*window, "Name", "SPONSOR_" + id + "_NAME", FontRole::Title, kit::colors::Gold,
              TextAlign::Center);
    kit::Term(*window, "Line", "SPONSOR_" + id + "_LINE", FontRole::Body, kit::colors::Text,
              TextAlign::Center);
    screen->progressFill = kit::Bar(*window, "Progress", kit::colors::Gold, 12);
    screen->progressFill->node()->parent()->layout.width = kCardWidth - 80;
    kit::Term(*window, "Hint", "SPONSOR_HINT", FontRole::Small, kit::colors::Muted, TextAlign::Center);
    screen->closeButton = kit::TermButton(*window, "Close", "SPONSOR_CLOSE", "UI/Sponsor/Close", "secondary");
    screen->closeButton->AddListener([screen] { screen->Close(); });

    // Must be set before the first Refresh, because secondsLeft counts from it; from the default 0
    // the ad would look finished as soon as the engine had run longer than the ad lasts.
    screen->startedAt_ = RealNow();
    screen->Refresh();
    screen->StartCoroutine(screen->Countdown());
    return screen;
}

engine::Routine SponsorScreen::Countdown() {
    // Every frame, so the seconds and the bar move smoothly and the end is not overshot.
    while (secondsLeft() > 0) {
        Refresh();
        co_await engine::next_frame();
    }
    // The loop ends without drawing the last state, so this shows 0 and a full bar.
    Refresh();
    Finish(true);
}

void SponsorScreen::Close() {
    Finish(false);
}

double SponsorScreen::secondsLeft() const {
    // Taken from the clock on each call, not summed per frame, so a slow frame loses no time. Six
    // seconds into a 5 second ad gives 0, not -1.
    return std::max(0.0, seconds_ - (RealNow() - startedAt_));
}

// Reports only a screen that goes without Finish, such as with its scene. The ad then ends with
// neither reward nor cool-down.
void SponsorScreen::OnDestroy() {
    if (finished_) return;
    finished_ = true;
    if (auto ads = ads_.lock()) ads->ScreenGone(this);
}

void SponsorScreen::Refresh() {
    const double left = secondsLeft();
    // Rounded up, so 0 appears only when the time is over: 1.2 seconds into a 5 second ad 3.8 are
    // left, the label gets 4 and the bar 0.24.
    countdownLabel->SetParameter("SEC", std::to_string(static_cast<int>(std::ceil(left))));
    progressFill->SetFill(seconds_ > 0 ? static_cast<float>(1.0 - left / seconds_) : 1.f);
}

void SponsorScreen::Finish(bool watchedToEnd) {
    if (finished_) return;
    // Set before Destroy so that OnDestroy stays silent. A ScreenGone sent first would clear the
    // pointer in SponsorAds, which would then ignore ScreenClosed and its reward.
    finished_ = true;
    StopAllCoroutines();
    node()->Destroy();
    // Told last: a completion handler may already ask for the next ad.
    if (auto ads = ads_.lock()) ads->ScreenClosed(this, watchedToEnd);
}

}  // namespace platform
