// The desktop store and its answers.
#include "platform/desktop_store.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/store_window.h"

namespace platform {
namespace {

// Puts a purchase to the player in a single window and turns the window's report into a bought or
// failed result. Purchase keeps the window and the product; WindowClosed and WindowGone ignore
// reports from a window that is not the current one. Both clear that state before raising the
// result, so a handler can start another purchase straight away.
constexpr const char* kPopupsNode = "Popups";

engine::Node* PopupsNode() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    return engine::Runtime::Current().root().Child(kPopupsNode);
}

}  // namespace

void DesktopStore::Purchase(const std::string& product) {
    engine::Node* popups = PopupsNode();
    // One question at a time; a purchase that cannot be asked about fails at once.
    if (!popups || window_) {
        engine::Log::Debug("Desktop store: cannot show the store for " + product);
        RaiseFailed(product, Failure::Error);
        return;
    }
    product_ = product;
    window_ = StoreWindow::Show(*popups, weak_from_this(), mode_ == Mode::Demo, product);
}

void DesktopStore::WindowClosed(const StoreWindow* window, bool confirmed) {
    if (window != window_) return;
    window_ = nullptr;
    const std::string product = std::move(product_);
    product_.clear();
    if (mode_ == Mode::Demo && confirmed) {
        // The counter gives each grant of this store object its own text: "demo-1", then "demo-2".
        RaiseBought(product, "demo-" + std::to_string(++demoGrants_));
        return;
    }
    RaiseFailed(product, mode_ == Mode::Demo ? Failure::Cancelled : Failure::Unavailable);
}

void DesktopStore::WindowGone(const StoreWindow* window) {
    if (window != window_) return;
    window_ = nullptr;
    const std::string product = std::move(product_);
    product_.clear();
    RaiseFailed(product, Failure::Cancelled);
}

}  // namespace platform
