// The artifact grid.
#include "items/artifact_controller.h"

#include "engine/runtime.h"
#include "items/artifact_template.h"
#include "progression/explorer_skill_manager.h"
#include "state/player.h"

// Rebuilds the artifact grid from scratch: old entries are destroyed, then the database is walked
// and each new entry gets its data and a picture. The skills component is looked up first because
// every entry is handed that pointer. Entries point into the database's list, so they are valid
// only as long as it is unchanged.
void ArtifactController::Populate() {
    manager = engine::Runtime::Current().FindObjectOfType<ExplorerSkillManager>();
    Create();
}

void ArtifactController::Create() {
    for (ArtifactTemplate* entry : objects) entry->node()->Destroy();
    objects.clear();
    if (!parent || !entryTemplate) return;
    int index = 0;
    for (const ArtifactData& artifact : database.Artifacts) {
        ArtifactTemplate* entry = entryTemplate(*parent, index++);
        if (!entry) continue;
        Change(artifact, *entry);
        objects.push_back(entry);
    }
}

void ArtifactController::Change(const ArtifactData& item, ArtifactTemplate& data) {
    data.data = &item;
    data.controller = this;
    data.manager = manager;
    if (!data.currentImage) return;
    // Ownership is tested before level, so a bought artifact keeps its own icon. Unbought with
    // playerLevel 10, it shows lockIcon at hero level 9 and toBuyIcon at 10.
    if (Player::Unlocked_Artifacts && Player::Unlocked_Artifacts->contains(item.nameKey))
        data.currentImage->picture = item.Icon;
    else
        data.currentImage->picture = Player::PlayerLevel < item.playerLevel ? lockIcon : toBuyIcon;
}
