// Treasure log entries.
#include "exploration/ad_tresure_template.h"

#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/node.h"
#include "exploration/explore_manager.h"

void AdTresureTemplate::OnEnable() {
    if (!manager && engine::Runtime::HasCurrent()) manager = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
    if (!manager || !manager->CurrentLocation) return;
    const auto& texts = manager->CurrentLocation->ExploreTresuresFoundTexts;
    if (texts.empty()) return;
    // The last story of a longer list is never drawn, as in every pick of the log.
    StepText = texts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(texts.size()) - 1))];
    if (Desc) Desc->SetTerm(StepText);
}

void AdTresureTemplate::OnDestroy() {
    if (manager) manager->ForgetEntry(node());
}

void AdTresureTemplate::OpenTresure() {
    if (btnOpen) btnOpen->interactable = false;
    OpenTresureScreen();
}

void AdTresureTemplate::OpenItemTresure() {
    if (btnOpen) btnOpen->interactable = false;
    OpenItemTresureScreen();
    Check();
}

void AdTresureTemplate::Check() {
    if (isWaiting && node()) node()->Destroy();
}
