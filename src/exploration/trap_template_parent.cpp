// Trap log entry.
#include "exploration/trap_template_parent.h"

#include "engine/runtime.h"

void TrapTemplateParent::OnDestroy() {
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().tweens().CancelAll(this);
}
