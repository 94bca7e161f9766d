// Start-up notice about an unreadable save file.
#include "scene/startup_notice.h"

#include "session/save_load_data.h"
#include "ui/pop_up_manager.h"
#include "ui/universal_popup.h"

void StartupNotice::Start() {
    // SaveLoadData was created first, so its Start (which loads) has already run.
    if (!saveLoadData || saveLoadData->loadNotice.empty() || !popUpManager) return;
    if (auto* popup = popUpManager->ShowUniversalText("SAVE_UNREADABLE_NOTICE"); popup && popup->textLabel)
        popup->textLabel->SetParameter("DETAILS", saveLoadData->loadNotice);
}
