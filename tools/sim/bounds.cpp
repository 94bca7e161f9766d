// Currency and land bounds over run summaries.
#include "sim/bounds.h"

#include <cstdio>
#include <ostream>

namespace sim {
namespace {

// A land counts as reached once the hero has explored it this long: a careful player stays at
// least one look (ten minutes) where it arrives.
constexpr double kReachedSeconds = 5 * 60;

// Takes seconds, so 5400 comes out as "1.50 h".
std::string Hours(double seconds) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f h", seconds / 3600.0);
    return b;
}

// Prints the range of each currency for each run, after a line for each one that dipped below
// zero. `broken` counts pairs of run and currency: gold negative in two runs counts as two.
int Currency(const std::vector<RunResult>& runs, std::ostream& out) {
    int broken = 0;
    for (const auto& r : runs) {
        const RunSummary& s = r.summary;
        std::string line = s.Stem() + ":";
        for (const auto& c : s.currencies) {
            line += " " + c.name + " " + std::to_string(c.min) + ".." + std::to_string(c.max);
            // A negative `firstNegative` means the currency never dipped; 0 is a real time and
            // counts as broken.
            if (c.firstNegative >= 0) {
                ++broken;
                out << s.Stem() << ": " << c.name << " went negative (lowest " << c.min << ") at "
                    << Hours(c.firstNegative) << '\n';
            }
        }
        out << line << '\n';
    }
    if (broken > 0) {
        out << "bound currency failed: " << broken << " currencies went negative in " << runs.size()
            << " runs\n";
        return 1;
    }
    out << "bound currency holds: no currency went negative in " << runs.size() << " runs\n";
    return 0;
}

int LandKills(const std::vector<RunResult>& runs, const std::string& strategy, std::ostream& out) {
    int checked = 0;
    std::string failures;
    for (const auto& r : runs) {
        const RunSummary& s = r.summary;
        if (s.strategy != strategy) continue;
        ++checked;
        for (const auto& l : s.lands) {
            // Lands merely passed through are not judged: 299 seconds without a win is skipped,
            // 300 seconds without one fails.
            if (l.seconds < kReachedSeconds) continue;
            out << s.Stem() << ": " << l.name << " " << l.kills << " wins, " << l.deaths << " defeats in "
                << Hours(l.seconds) << (l.kills > 0 ? "" : "  <- no win") << '\n';
            // Collects instead of returning, so one check names every failing land with its run.
            if (l.kills == 0) failures += (failures.empty() ? "" : ", ") + l.name + " (" + s.Stem() + ")";
        }
    }
    // A strategy name that matches no run ends here with 2; otherwise the empty `failures` would
    // read as a bound that holds.
    if (checked == 0) {
        out << "no runs of the strategy \"" << strategy << "\" to check\n";
        return 2;
    }
    if (!failures.empty()) {
        out << "bound land-kills failed: no win in " << failures << '\n';
        return 1;
    }
    out << "bound land-kills holds: every land reached in " << checked << " runs of " << strategy
        << " saw wins\n";
    return 0;
}

}  // namespace

int CheckBound(const std::string& bound, const std::vector<RunResult>& runs, const std::string& strategy,
               std::ostream& out) {
    // Names match exactly. `strategy` matters only to land-kills; the currency bound looks at the
    // runs of all strategies.
    if (bound == "currency") return Currency(runs, out);
    if (bound == "land-kills") return LandKills(runs, strategy, out);
    out << "no bound \"" << bound << "\" (currency, land-kills)\n";
    return 2;
}

}  // namespace sim
