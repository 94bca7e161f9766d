// Many runs side by side: one process per run (the game state is process-wide), then the report of
// all of them: a short table, the pacing targets against the measured values and the charts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "sim/run_summary.h"

namespace sim {

struct BatchOptions {
    double hours = 48;
    std::vector<std::string> strategies;  // names; empty: all
    int seeds = 3;
    std::uint64_t firstSeed = 1;
    // "new" for a new game, or save files to start from; every strategy plays every start.
    std::vector<std::string> starts{"new"};
    int jobs = 0;        // processes at once; 0: one per processor
    std::string out;     // folder for the hourly tables, summaries and logs of the runs
    std::string charts;  // folder for the chart pictures; empty: none
    std::string contentDir;
    double frameSeconds = engine::Runtime::kDefaultFrameStep;
};

// Runs every strategy x start x seed as `program run ...` (this very program), `jobs` at a time,
// then reports on `out`. Returns 0 when every run succeeded.
int RunBatch(const BatchOptions& options, const std::string& program, std::ostream& out, std::ostream& err);

// The summaries and hourly tables in `folder`, read back.
struct RunResult {
    RunSummary summary;
    std::vector<HourRow> rows;
};
std::string ReadRuns(const std::string& folder, std::vector<RunResult>& runs);

// The report parts, from runs already made.
void PrintTable(const std::vector<RunResult>& runs, std::ostream& out);
std::string TargetsMarkdown(const std::vector<RunResult>& runs);
// Writes the chart data and the gnuplot script into `work` and draws the charts into `charts` by
// running gnuplot; returns the fault, or empty.
std::string DrawCharts(const std::vector<RunResult>& runs, const std::string& work,
                       const std::string& charts);

}  // namespace sim
