// What one simulator run leaves behind besides its hourly table: milestones, lands, currencies and
// decisions, written as JSON and read back by the batch report and the bound checks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/observer.h"

namespace sim {

struct RunSummary {
    std::string strategy;
    std::uint64_t seed = 0;
    std::string start = "new";  // "new" or the name of the save the run started from
    double hours = 0;           // game hours played
    double wallSeconds = 0;
    int checkIns = 0;
    int presses = 0;
    int refusedPresses = 0;
    double firstSkill = -1;  // game seconds; -1: never
    double autoExplore = -1;
    std::map<int, double> heroLevelAt;  // hero level -> game seconds it was first reached
    std::vector<LandStats> lands;
    std::vector<CurrencyWatch> currencies;
    int longestDefeatStreak = 0;
    int pathfindingAtFloor = 0;
    std::int64_t kills = 0, deaths = 0;
    HourRow last;
    std::vector<std::pair<double, std::string>> events;

    std::string ToJson() const;
    // Empty on success, else why the text is no summary.
    static std::string FromJson(const std::string& text, RunSummary& out);
    // The file name stem of the run's files: "<strategy>-<start>-s<seed>".
    std::string Stem() const;
};

// The hourly table as CSV: a header line, then one line per row.
std::string CsvHeader();
std::string CsvLine(const HourRow& row);
// Reads a table that CsvHeader/CsvLine wrote; empty on success.
std::string ReadCsv(const std::string& text, std::vector<HourRow>& rows);

}  // namespace sim
