// Trap log entry.
#include "exploration/trap_template_parent.h"

#include "exploration/explore_log.h"

// Has the log, when one is set, forget this entry's node on destruction.
void TrapTemplateParent::OnDestroy() {
    if (log) log->ForgetEntry(node());
}
