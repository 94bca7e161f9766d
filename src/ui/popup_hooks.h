// Calls the popup window makes into components built separately (the ad service, the scroll of
// wisdom, the top bar). Each installs its function when the scene is built; empty ones do nothing.
#pragma once

#include <functional>

class UniversalPopup;

struct PopupHooks {
    static inline std::function<void(UniversalPopup&)> requestDoubleDailyAd;
    static inline std::function<void(UniversalPopup&)> scrollSetIncome;
    static inline std::function<void()> refreshTopBar;
    // A window is going away (so nothing keeps pointing at it).
    static inline std::function<void(UniversalPopup&)> popupClosed;

    template <class F, class... A>
    static void Call(const F& f, A&... args) {
        if (f) f(args...);
    }
    static void Clear() {
        requestDoubleDailyAd = nullptr;
        scrollSetIncome = nullptr;
        refreshTopBar = nullptr;
        popupClosed = nullptr;
    }
};
