// Hourly play history.
#include "state/play_history.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/file_text.h"
#include "engine/log.h"

// Collects experience and kills in buckets keyed by whole hours since tick zero, next to running
// totals. Add fills the current hour's bucket, LastDay reads the latest kHours of them, and Save
// drops older ones before writing, while the totals are kept. Load gives an empty history when the
// file is missing, unreadable or malformed, and logs a warning in the last two cases.
int64_t PlayHistory::HourOf(engine::DateTime t) {
    return t.ticks / engine::TimeSpan::TicksPerHour;
}

void PlayHistory::Add(engine::DateTime now, int64_t exp, int64_t kills) {
    // Returns before hours_[...] would create an empty bucket.
    if (exp <= 0 && kills <= 0) return;
    Hour& h = hours_[HourOf(now)];
    // A negative amount counts as zero, so it can't lower the hour when the other amount is
    // positive.
    h.exp += std::max<int64_t>(0, exp);
    h.kills += std::max<int64_t>(0, kills);
}

std::array<PlayHistory::Hour, PlayHistory::kHours> PlayHistory::LastDay(engine::DateTime now) const {
    std::array<Hour, kHours> out{};
    const int64_t last = HourOf(now);
    // Oldest first: the last slot is the current hour, and hours without a bucket keep their
    // default.
    for (int i = 0; i < kHours; ++i)
        if (auto it = hours_.find(last - (kHours - 1) + i); it != hours_.end()) out[i] = it->second;
    return out;
}

PlayHistory PlayHistory::Load(const std::filesystem::path& dataFolder) {
    PlayHistory h;
    const auto file = dataFolder / kFileName;
    const engine::FileText read = engine::ReadRegularFile(file);
    if (read.status == engine::FileText::Status::Missing) return h;
    if (!read.ok()) {
        engine::Log::Warning(read.fault + "; the play history starts empty");
        return h;
    }
    try {
        const auto j = nlohmann::json::parse(read.text);
        // Totals are optional, whereas a missing "hours" makes at() throw and the whole file is
        // rejected.
        if (const auto t = j.find("totals"); t != j.end()) {
            const auto total = [&t](const char* key, int64_t& out) {
                out = std::max<int64_t>(0, t->value(key, int64_t{0}));
            };
            total("playSeconds", h.totals.playSeconds);
            total("deaths", h.totals.deaths);
            total("goldEarned", h.totals.goldEarned);
            total("goldSpent", h.totals.goldSpent);
            total("silverEarned", h.totals.silverEarned);
            total("silverSpent", h.totals.silverSpent);
        }
        for (const auto& e : j.at("hours")) {
            const auto at = engine::DateTime::ParseIso(e.at("hour").get<std::string>());
            // An unreadable hour costs only its own entry, not the rest of the history.
            if (!at) continue;
            // Two entries in the same hour share a bucket, and the later one replaces the earlier.
            Hour& hour = h.hours_[HourOf(*at)];
            hour.exp = std::max<int64_t>(0, e.at("exp").get<int64_t>());
            hour.kills = std::max<int64_t>(0, e.at("kills").get<int64_t>());
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(file.string() + " is not a play history (" + e.what() + "); it starts empty");
        // The exception may come halfway through, so totals and hours already read are discarded
        // too.
        h = PlayHistory{};
    }
    return h;
}

std::string PlayHistory::Save(const std::filesystem::path& dataFolder, engine::DateTime now) {
    // The current hour counts as one of the kHours, hence the minus one.
    const int64_t first = HourOf(now) - (kHours - 1);
    std::erase_if(hours_, [first](const auto& e) { return e.first < first; });
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [hour, v] : hours_)
        list.push_back(
            {{"hour", engine::DateTime::FromTicks(hour * engine::TimeSpan::TicksPerHour).ToIsoString()},
             {"exp", v.exp},
             {"kills", v.kills}});
    const nlohmann::json totalsJson = {
        {"playSeconds", totals.playSeconds},   {"deaths", totals.deaths},
        {"goldEarned", totals.goldEarned},     {"goldSpent", totals.goldSpent},
        {"silverEarned", totals.silverEarned}, {"silverSpent", totals.silverSpent}};
    return engine::WriteFileAtomically(dataFolder / kFileName,
                                       nlohmann::json{{"totals", totalsJson}, {"hours", list}}.dump() + '\n');
}
