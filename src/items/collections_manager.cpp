// The collections panel: building and refreshing the two lists.
#include "items/collections_manager.h"

#include "items/collection_prefab.h"
#include "progression/portrait_database.h"

// Lays out the mount and avatar records as rows of entries. One shared template builds both lists,
// and a small fill function sets what differs between the two record types. Entries of both lists
// collect in current, mounts first, and populateCreated turns later calls into a refresh of those
// entries. Each entry keeps a pointer to its record, so the vectors of records must stay in place
// while entries use them.
void CollectionsManager::populateAll() {
    if (!populateCreated) {
        PopulateMount();
        PopulateAvatars();
        populateCreated = true;
        return;
    }
    for (CollectionPrefab* entry : current) entry->OnShow();
}

template <class Record, class Fill>
void CollectionsManager::PopulateList(engine::Node* list, const std::vector<Record>& records, Fill fill) {
    if (!list || !EntryTemplate || !Content) return;
    int rowIndex = 0;
    engine::Node* row = Content(*list, rowIndex++);
    int inRow = 0;
    int index = 0;
    for (const Record& record : records) {
        // A new row opens only when another record is waiting: the sixth record starts row 1, and
        // ten records fill two rows without leaving an empty third.
        if (inRow == kEntriesPerRow) {
            row = Content(*list, rowIndex++);
            inRow = 0;
        }
        CollectionPrefab* entry = EntryTemplate(*row, index++);
        ++inRow;
        entry->manager = this;
        fill(*entry, record);
        entry->OnShow();
        current.push_back(entry);
    }
}

void CollectionsManager::PopulateMount() {
    PopulateList(Parent, moutdatabase.Mounts, [](CollectionPrefab& entry, const MountData& mount) {
        entry.type = type::mount;
        entry.item = &mount;
        entry.ID = mount.nameKey.value_or("");
        entry.nameKey = entry.ID;
        if (entry.image) entry.image->picture = mount.icon;
    });
}

void CollectionsManager::PopulateAvatars() {
    if (!avatardatabase) return;
    PopulateList(AvatarParent, avatardatabase->Avatars, [](CollectionPrefab& entry, const Portraits& avatar) {
        entry.type = type::avatar;
        entry.portrait = &avatar;
        entry.nameKey = avatar.id;
        if (entry.image) entry.image->picture = avatar.Portrait;
    });
}
