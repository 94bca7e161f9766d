// Notices about the save file: unreadable at start, failing saves.
#include "scene/startup_notice.h"

#include "session/save_load_data.h"
#include "ui/pop_up_manager.h"
#include "ui/universal_popup.h"

void StartupNotice::Start() {
    // SaveLoadData was created first, so its Start (which loads) has already run.
    if (!saveLoadData || saveLoadData->loadNotice.empty() || !popUpManager) return;
    if (auto* popup = popUpManager->ShowUniversalText(saveLoadData->loadNotice); popup && popup->textLabel)
        popup->textLabel->SetParameter("DETAILS", saveLoadData->loadNoticePath);
}

void StartupNotice::Update() {
    if (!saveLoadData || !popUpManager) return;
    const auto failure = saveLoadData->SaveFailure();
    if (!failure) {
        failureTold_ = false;  // saving works again; a later failure is news
        return;
    }
    if (failureTold_) return;
    failureTold_ = true;
    if (auto* popup = popUpManager->ShowUniversalText("SAVE_FAILED_NOTICE"); popup && popup->textLabel)
        popup->textLabel->SetParameter("DETAILS", *failure);
}
