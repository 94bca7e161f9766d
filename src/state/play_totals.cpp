// Totals in the saved free list.
#include "state/play_totals.h"

#include <algorithm>
#include <limits>
#include <string>

namespace PlayTotals {
namespace {

// Totals live as ordinary quest entries told apart by title: Add changes or appends one, and Get
// returns its counter, 0 when there is none.
constexpr std::string_view kPrefix = "Stats|";

// Compares with prefix plus name without building a string; "Stats|Deaths" needs size 6 + 6. The
// size check rules out extra text between the two parts.
bool IsTotal(const Ref<Quest>& q, std::string_view name) {
    if (!q || !q->Title) return false;
    const std::string& t = *q->Title;
    return t.size() == kPrefix.size() + name.size() && t.starts_with(kPrefix) && t.ends_with(name);
}

}  // namespace

int32_t Get(const List<Ref<Quest>>& quests, std::string_view name) {
    if (!quests) return 0;
    for (const auto& q : *quests)
        if (IsTotal(q, name)) return std::max<int32_t>(0, q->counter);
    return 0;
}

void Add(List<Ref<Quest>>& quests, std::string_view name, int64_t amount) {
    if (amount <= 0) return;
    if (!quests) quests = NewList<Ref<Quest>>();
    for (auto& q : *quests)
        if (IsTotal(q, name)) {
            // Summed in 64 bits so the cap works: 2147483000 + 1000 becomes 2147483647 instead of
            // wrapping negative.
            const int64_t sum = std::max<int64_t>(0, q->counter) + amount;
            q->counter = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
            return;
        }
    auto q = std::make_shared<Quest>();
    q->Title = std::string(kPrefix) + std::string(name);
    q->counter = static_cast<int32_t>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max()));
    quests->push_back(std::move(q));
}

}  // namespace PlayTotals
