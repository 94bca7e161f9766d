// Running totals the save format has no member for (time played, deaths, currencies earned and
// spent), kept as "Stats|<name>" entries of the saved free list Player.Quests, so the save carries
// them and older builds read and keep them unread.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/collections.h"
#include "state/records.h"

namespace PlayTotals {

inline constexpr std::string_view kPlaySeconds = "PlaySeconds";
inline constexpr std::string_view kDeaths = "Deaths";
inline constexpr std::string_view kGoldEarned = "GoldEarned";
inline constexpr std::string_view kGoldSpent = "GoldSpent";
inline constexpr std::string_view kSilverEarned = "SilverEarned";
inline constexpr std::string_view kSilverSpent = "SilverSpent";

int32_t Get(const List<Ref<Quest>>& quests, std::string_view name);
// Adds a non-negative amount; the total stops at the 32-bit end.
void Add(List<Ref<Quest>>& quests, std::string_view name, int64_t amount);

}  // namespace PlayTotals
