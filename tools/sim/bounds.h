// The pacing bounds a content change must not break, checked on the runs of a batch.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "sim/batch.h"

namespace sim {

// The bounds by name:
//   currency    no currency of any run ever went negative (a wrapped sum shows as one)
//   land-kills  every land that a run of `strategy` explored for five minutes or more saw a win
// Writes what it found and a last line "bound NAME holds ..." or "bound NAME failed ...".
// Returns 0 when it holds, 1 when it fails, 2 when the bound or the runs are unusable.
int CheckBound(const std::string& bound, const std::vector<RunResult>& runs, const std::string& strategy,
               std::ostream& out);

}  // namespace sim
