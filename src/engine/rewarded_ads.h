// The rewarded-video ads service: ready query, show, completion and end listeners, privacy consent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RewardedAds {
  public:
    // Raised on the main thread, between frames, when a rewarded ad was watched to the end.
    // An ad that is skipped, fails or is closed early raises nothing.
    using CompletedHandler = std::function<void(const std::string& network, const std::string& placement)>;
    // Raised on the main thread when an ad that was shown goes away, however it ended (watched,
    // closed early, failed); after the completion when there is one.
    using FinishedHandler = std::function<void()>;
    using SubscriptionId = std::uint64_t;

    virtual ~RewardedAds() = default;

    virtual bool IsRewardedAdReady() const = 0;
    // Shows an ad at the default placement; does nothing when none is ready. An ad that cannot
    // be shown after all raises its end at once.
    virtual void ShowRewardedAd() = 0;
    virtual void GrantDataPrivacyConsent() = 0;
    virtual bool HasDataPrivacyConsent() const = 0;

    SubscriptionId AddCompletedHandler(CompletedHandler handler) {
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    // Listeners that live shorter than the service (a scene component) must unsubscribe.
    void RemoveCompletedHandler(SubscriptionId id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    std::size_t CompletedHandlerCount() const { return handlers_.size(); }

    SubscriptionId AddFinishedHandler(FinishedHandler handler) {
        finishedHandlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    void RemoveFinishedHandler(SubscriptionId id) {
        std::erase_if(finishedHandlers_, [id](const auto& h) { return h.first == id; });
    }
    std::size_t FinishedHandlerCount() const { return finishedHandlers_.size(); }

  protected:
    // Calls a copy of the list, so a handler may unsubscribe (or subscribe) while it runs.
    void RaiseCompleted(const std::string& network, const std::string& placement) {
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers)
            if (handler) handler(network, placement);
    }
    void RaiseFinished() {
        const auto handlers = finishedHandlers_;
        for (const auto& [id, handler] : handlers)
            if (handler) handler();
    }

  private:
    std::vector<std::pair<SubscriptionId, CompletedHandler>> handlers_;
    std::vector<std::pair<SubscriptionId, FinishedHandler>> finishedHandlers_;
    SubscriptionId next_ = 1;
};

}  // namespace engine
