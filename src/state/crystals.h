// The four crystal currencies of the lands and their counters in Player::CrystalsData.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "state/player.h"

namespace Crystals {

// In the order of LocationData::CrystalType.
inline constexpr std::array<const char*, 4> Names = {"Frylite", "Inum", "Uldar", "Errote"};

// The counter of crystal `name`, made (with 0 collected) when the state has none yet.
inline CrystalData& Record(const std::string& name) {
    if (!Player::CrystalsData) Player::CrystalsData = NewDict<Ref<CrystalData>>();
    auto& record = (*Player::CrystalsData)[name];
    if (!record) {
        record = std::make_shared<CrystalData>();
        record->NameKey = name;
    }
    return *record;
}

inline int Collected(const std::string& name) {
    return Record(name).collected;
}

}  // namespace Crystals
