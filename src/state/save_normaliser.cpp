// Normalising a loaded save record: no null records or collections, no negative counters.
#include "state/save_normaliser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

void Normalise(ExplorerSkillPlayerData& skill);

template <class R>
void NormaliseRecord(R& record) {
    if constexpr (std::is_same_v<R, ExplorerSkillPlayerData>) Normalise(record);
}

template <class R>
void Fix(Ref<R>& record) {
    if (!record) record = std::make_shared<R>();
    NormaliseRecord(*record);
}

template <class R>
void Fix(List<Ref<R>>& list) {
    if (!list) list = NewList<Ref<R>>();
    std::erase_if(*list, [](const Ref<R>& r) { return !r; });
    for (auto& r : *list) NormaliseRecord(*r);
}

template <class T>
void Fix(HashSet<T>& set) {
    if (!set) set = NewSet<T>();
}

template <class R>
void Fix(Dictionary<Ref<R>>& dict) {
    if (!dict) dict = NewDict<Ref<R>>();
    std::vector<std::string> nulls;
    for (auto& [key, value] : *dict) {
        if (value)
            NormaliseRecord(*value);
        else
            nulls.push_back(key);
    }
    // A missing entry is one the loading sequence knows how to create.
    for (const auto& key : nulls) dict->erase(key);
}

// Numbers, flags, texts and dates need no repair of their shape.
template <class T>
void Fix(T&) {}

void Normalise(ExplorerSkillPlayerData& skill) {
    Fix(skill.Upgrades);
}

}  // namespace

void SaveNormaliser::NormaliseLoadedSave(PlayerSave& save) {
#define WAYFARER_FIX_MEMBER(type, name, ...) Fix(save.name);
    WAYFARER_SAVED_FIELDS(WAYFARER_FIX_MEMBER)
#undef WAYFARER_FIX_MEMBER

    // A currency that wrapped below zero in an older build comes back as none rather than a debt.
    for (int32_t* v : {&save.PlayerGold, &save.PlayerSilver, &save.PlayerCurrentWisdom, &save.Dust})
        *v = std::max(*v, 0);
    save.NumberOfSlotsInInventory = std::min(save.NumberOfSlotsInInventory, kMaxInventorySlots);
}
