// Navigation button behaviour.
#include "ui/button_manager.h"

#include "engine/node.h"
#include "engine/runtime.h"

// Turns a press into one CanvasManager call, looked up at press time: ChangePanel with ThisPanel,
// or ChangeSubPanel when isSubPanel is set; a locked button or a missing manager does nothing.
void ButtonManager::Awake() {
    if (auto* b = node()->Get<engine::Button>()) b->AddListener([this] { Change(); });
}

void ButtonManager::Change() {
    if (isLocked) return;
    auto* canvas = engine::Runtime::Current().FindObjectOfType<CanvasManager>();
    if (!canvas) return;
    if (!isSubPanel) {
        canvas->ChangePanel(ThisPanel);
    } else {
        canvas->ChangeSubPanel(SubPanel);
    }
}
