// The store that sells packs for money: a purchase request per product, and the bought and failed
// notifications it raises later on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Store {
  public:
    enum class Failure {
        Cancelled,    // the player backed out; nothing was asked of them
        Unavailable,  // this store sells nothing (the player has been told so)
        Error,        // the purchase was attempted and went wrong
    };
    // `transaction` names one purchase; a store may report the same one more than once (a
    // restart, a retry), and the game must grant it only once.
    using BoughtHandler = std::function<void(const std::string& product, const std::string& transaction)>;
    using FailedHandler = std::function<void(const std::string& product, Failure failure)>;
    using SubscriptionId = std::uint64_t;

    virtual ~Store() = default;

    // False when nothing can be bought for money at all.
    virtual bool CanPurchase() const = 0;
    // Starts a purchase of `product`; the answer comes later as bought or failed.
    virtual void Purchase(const std::string& product) = 0;

    SubscriptionId AddBoughtHandler(BoughtHandler handler) {
        bought_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    SubscriptionId AddFailedHandler(FailedHandler handler) {
        failed_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    // Listeners that live shorter than the service (a scene component) must unsubscribe.
    void RemoveHandler(SubscriptionId id) {
        std::erase_if(bought_, [id](const auto& h) { return h.first == id; });
        std::erase_if(failed_, [id](const auto& h) { return h.first == id; });
    }
    std::size_t HandlerCount() const { return bought_.size() + failed_.size(); }

  protected:
    // Calls copies of the lists, so a handler may unsubscribe while it runs.
    void RaiseBought(const std::string& product, const std::string& transaction) {
        const auto handlers = bought_;
        for (const auto& [id, handler] : handlers)
            if (handler) handler(product, transaction);
    }
    void RaiseFailed(const std::string& product, Failure failure) {
        const auto handlers = failed_;
        for (const auto& [id, handler] : handlers)
            if (handler) handler(product, failure);
    }

  private:
    std::vector<std::pair<SubscriptionId, BoughtHandler>> bought_;
    std::vector<std::pair<SubscriptionId, FailedHandler>> failed_;
    SubscriptionId next_ = 1;
};

}  // namespace engine
