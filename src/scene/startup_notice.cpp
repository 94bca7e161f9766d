// Start-up notice about an unreadable save file.
#include "scene/startup_notice.h"

#include "engine/node.h"
#include "state/save_load_data.h"

void StartupNotice::Start() {
    // SaveLoadData was created first, so its Start (which loads) has already run.
    if (saveLoadData && !saveLoadData->loadNotice.empty()) {
        if (message) {
            message->SetTerm("SAVE_UNREADABLE_NOTICE");
            message->SetParameter("DETAILS", saveLoadData->loadNotice);
        }
        node()->Show();
    } else {
        node()->Hide();
    }
}

void StartupNotice::Close() { node()->Hide(); }
