// Trap log entry.
#include "exploration/trap_template_parent.h"

#include "exploration/explore_manager.h"

void TrapTemplateParent::OnDestroy() {
    if (manager) manager->ForgetEntry(node());
}
