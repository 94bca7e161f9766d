// Popup creation and fade-in.
#include "ui/pop_up_manager.h"

#include "engine/group.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "ui/universal_popup.h"

// Makes popups in two stages: Create instantiates the template under parent, or under the scene
// root when parent is null, and a Show method then sets the kind and fills the window. The kind
// has to be set before show runs, because show switches on it. When the template yields no window,
// Create returns null and the Show methods pass that null on to their caller.
UniversalPopup* PopUpManager::Create(bool fade) {
    engine::Node* where = parent ? parent : &engine::Runtime::Current().root();
    engine::Node* window = where->Instantiate(UniversalPopupTemplate);
    if (!window) return nullptr;
    auto* popup = window->FindInChildren<UniversalPopup>();
    if (fade) {
        if (auto* g = window->Get<engine::Group>()) {
            // Zero at once, so the window is not at full opacity before the tween first calls
            // back.
            g->alpha = 0.f;
            engine::Runtime::Current().tweens().Add(g, kFadeSeconds, false, [g](float t) { g->alpha = t; });
        }
    }
    return popup;
}

UniversalPopup* PopUpManager::ShowNotEnoughGold() {
    if (!engine::Runtime::HasCurrent()) return nullptr;
    auto* manager = engine::Runtime::Current().FindObjectOfType<PopUpManager>();
    return manager ? manager->ShowUniversalText(kNotEnoughGold) : nullptr;
}

UniversalPopup* PopUpManager::ShowUniversalText(const std::string& key) {
    return ShowUniversalPopup(key, 0);
}

UniversalPopup* PopUpManager::ShowUniversalPopup(const std::string& key, int level) {
    auto* p = Create(true);
    if (!p) return nullptr;
    p->type = UniversalPopup::Type::popup;
    p->show(key, level);
    return p;
}

UniversalPopup* PopUpManager::ShowReward(const std::string& text, const std::string& sprite, long long reward,
                                         const std::string& descKey) {
    auto* p = Create(false);
    if (!p) return nullptr;
    p->type = UniversalPopup::Type::iconReward;
    // The popup takes the sprite before the title, the reverse of this method. Going past show
    // means Activate does not run, so just the reward panel is switched on here.
    p->ShowReward(sprite, text, reward, descKey);
    return p;
}

UniversalPopup* PopUpManager::ShowDailyReward() {
    auto* p = Create(true);
    if (!p) return nullptr;
    p->type = UniversalPopup::Type::dailyReward;
    // show reads its text and level for Type::popup alone, so these arguments change nothing for
    // this kind.
    p->show("Daily", 0);
    return p;
}

UniversalPopup* PopUpManager::ShowElixir() {
    auto* p = Create(true);
    if (!p) return nullptr;
    p->type = UniversalPopup::Type::elixir;
    p->show("Daily", 0);
    return p;
}

UniversalPopup* PopUpManager::ShowScrollOfWisdom() {
    auto* p = Create(true);
    if (!p) return nullptr;
    p->type = UniversalPopup::Type::scrollOfWisdom;
    p->show("Elixir", 0);
    return p;
}
