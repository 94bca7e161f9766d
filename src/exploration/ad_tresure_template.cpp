// Treasure log entries.
#include "exploration/ad_tresure_template.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "exploration/explore_log.h"
#include "exploration/explore_manager.h"
#include "exploration/explore_tresure_manager.h"

void AdTresureTemplate::OnEnable() {
    if (!manager && engine::Runtime::HasCurrent())
        manager = engine::Runtime::Current().FindObjectOfType<ExploreManager>();
    if (!manager || !manager->CurrentLocation()) return;
    const auto& texts = manager->CurrentLocation()->ExploreTresuresFoundTexts;
    if (texts.empty()) return;
    // The last story of a longer list is never drawn, as in every pick of the log.
    StepText = texts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(texts.size()) - 1))];
    if (Desc) Desc->SetTerm(StepText);
}

void AdTresureTemplate::OnDestroy() {
    if (log) log->ForgetEntry(node());
}

ExploreTresureManager* AdTresureTemplate::TresureManager() {
    if (!tresureManager && engine::Runtime::HasCurrent())
        tresureManager = engine::Runtime::Current().FindObjectOfType<ExploreTresureManager>();
    if (!tresureManager) engine::Log::Warning("AdTresureTemplate: no ExploreTresureManager in the scene");
    return tresureManager;
}

void AdTresureTemplate::OpenTresure() {
    if (btnOpen) btnOpen->interactable = false;
    if (log) log->ForgetTreasure(node());
    if (auto* m = TresureManager()) m->OpenTresure();
    // An opened ad treasure at the waiting place would otherwise stay there, dead, until the next one.
    Check();
}

void AdTresureTemplate::OpenItemTresure() {
    if (btnOpen) btnOpen->interactable = false;
    if (log) log->ForgetTreasure(node());
    if (auto* m = TresureManager()) m->OpenItemTresure();
    Check();
}

void AdTresureTemplate::Check() {
    if (isWaiting && node()) node()->Destroy();
}
