// Button listeners and the group rules that gate a press.
#include "engine/button.h"

#include <algorithm>

#include "engine/group.h"
#include "engine/node.h"
#include "engine/platform.h"

namespace engine {

ListenerId Button::AddListener(std::function<void()> fn) {
    const ListenerId id = next_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

bool Button::CanClick() const {
    return interactable && isActiveAndEnabled() && node() && ReceivesInput(*node());
}

bool Button::Click() {
    if (!CanClick()) return false;
    PlaySound(Sfx::Tap);
    Invoke();
    return true;
}

void Button::Invoke() {
    // A listener may add or remove listeners (or destroy this button's node at the end of the frame).
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

float EffectiveAlpha(const Node& node) {
    float a = 1.f;
    for (const Node* n = &node; n; n = n->parent())
        if (auto* g = n->Get<Group>()) a *= g->alpha;
    return a;
}

bool ReceivesInput(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (auto* g = n->Get<Group>())
            if (!g->interactable || !g->blocksRaycasts) return false;
    return true;
}

}  // namespace engine
