// Crystal counters.
#include "items/crystal_manager.h"

#include "engine/runtime.h"
#include "items/crystal_parent.h"
#include "state/crystals.h"

void CrystalManager::Populate() {
    // Every record exists after the first refresh, whatever the scene shows.
    for (const char* name : ::Crystals::Names) ::Crystals::Record(name);
    Crystals = engine::Runtime::Current().FindObjectsOfType<CrystalParent>();
    for (CrystalParent* counter : Crystals) {
        const int collected = ::Crystals::Record(counter->NameKey).collected;
        if (counter->label) counter->label->SetParameter("VALUE", std::to_string(collected));
    }
}
