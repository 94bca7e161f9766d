// Reads and the first record of the first location.
#include "state/first_location.h"

#include "state/player.h"

namespace FirstLocation {
namespace {

// Reads the levels of the record kept under kFirstLocation in Player::locationData, and builds
// such a record from Player's single-location fields. Record gives null when the dictionary, the
// entry or its pointer is missing, which both readers turn into 0.
const LocationSaveData* Record() {
    if (!Player::locationData) return nullptr;
    const auto* record = Player::locationData->find(kFirstLocation);
    return record && *record ? record->get() : nullptr;
}

}  // namespace

int ExploredLevel() {
    const auto* record = Record();
    return record ? record->currentLocation : 0;
}

int UnlockedLevel() {
    const auto* record = Record();
    return record ? record->maxUnlockedLocation : 0;
}

// The record is only returned; Player::locationData stays unchanged.
std::shared_ptr<LocationSaveData> RecordFromPlayer(int64_t currentMaxPoints) {
    auto record = std::make_shared<LocationSaveData>();
    record->currentPoints = Player::CurrentLevelProgress;
    record->currentMaxPoints = currentMaxPoints;
    record->maxUnlockedLocation = Player::MaxUnlockedLevel;
    record->currentLocation = Player::CurrentLevel;
    return record;
}

}  // namespace FirstLocation
