// The collections panel: the mount and avatar lists, their entries and detail windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/layout.h"
#include "engine/node.h"
#include "items/mount_database.h"

struct PortraitDatabase;
class CollectionPrefab;
class CollectionWindowPrefab;

class CollectionsManager : public engine::Component {
  public:
    enum class type : int { mount = 0, avatar = 1 };
    enum class buyType : int { gold = 0, cash = 1 };
    static constexpr int kEntriesPerRow = 5;

    // Each time the panel is shown and after every purchase: builds the lists the first time,
    // then refreshes every entry.
    void populateAll();
    void PopulateMount();
    void PopulateAvatars();

    MountDatabase moutdatabase;
    const PortraitDatabase* avatardatabase = nullptr;

    // An entry under a row; a row under a list's container; a detail window under DetailParent.
    std::function<CollectionPrefab*(engine::Node& row, int index)> EntryTemplate;
    std::function<engine::Node*(engine::Node& list, int index)> Content;
    std::function<CollectionWindowPrefab*(engine::Node& parent)> DetailTemplate;
    engine::Node* Parent = nullptr;        // the mount list
    engine::Node* AvatarParent = nullptr;  // the avatar list
    engine::Node* DetailParent = nullptr;  // where detail windows open

    bool populateCreated = false;
    std::vector<CollectionPrefab*> current;
    engine::Color Common{1, 1, 1, 1}, Rare{0, 1, 0, 1}, Epic{0.35f, 0.55f, 1, 1},
        Legendary{1, 235.f / 255, 4.f / 255, 1};

    std::string kindName() const override { return "CollectionsManager"; }

  private:
    template <class Record, class Fill>
    void PopulateList(engine::Node* list, const std::vector<Record>& records, Fill fill);
};
