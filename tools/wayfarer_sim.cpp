// wayfarer-sim: plays the game headless with named strategies, in parallel processes, and reports.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "sim/batch.h"
#include "sim/bounds.h"
#include "sim/sim_run.h"
#include "sim/strategy.h"

namespace {

// Turns the command line into options for the simulation library and its result into an exit code.
// A single run plays in this process, a batch is handed this program's own path along with its
// options, and report and check work on results read back from a batch's folder. Options are bound
// to local variables first and read only after parsing. Exactly one subcommand is accepted, so the
// branches return in turn and what falls through to the end is report.
std::string StrategyHelp() {
    std::string text = "Strategies:\n";
    // Pads names to ten columns so the summaries line up: "careful" has 7 letters and gets 3
    // spaces. This relies on names of at most ten characters.
    for (const auto& s : sim::AllStrategies())
        text += "  " + s.name + std::string(10 - s.name.size(), ' ') + s.summary + "\n";
    return text;
}

int Run(int argc, char** argv) {
    CLI::App app{"Plays Wayfarer headless with named strategies and reports the pacing (docs/balance.md)."};
    app.footer(StrategyHelp());
    app.require_subcommand(1);

    sim::RunOptions one;
    CLI::App* run = app.add_subcommand("run", "One run in this process");
    run->add_option("--strategy", one.strategy, "Strategy name")->required();
    run->add_option("--seed", one.seed, "Random seed");
    run->add_option("--hours", one.hours, "Game hours to play");
    run->add_option("--from-save", one.fromSave, "Start from this save file instead of a new game");
    run->add_option("--until-arrive", one.untilArrive, "End the run once the hero explores this land");
    run->add_option("--csv", one.csvFile, "Hourly table to write");
    run->add_option("--summary", one.summaryFile, "Run summary (JSON) to write");
    run->add_option("--save-out", one.saveOut, "Where to copy the save at the end");
    run->add_option("--content-dir", one.contentDir, "Content folder (default: the game's)");
    run->add_option("--frame", one.frameSeconds, "Game seconds a frame");

    sim::BatchOptions batch;
    std::string strategies;
    CLI::App* many =
        app.add_subcommand("batch", "Every strategy x start x seed in parallel processes, then the report");
    many->add_option("--hours", batch.hours, "Game hours a run")->capture_default_str();
    many->add_option("--strategies", strategies, "Comma-separated strategy names (default: all)");
    many->add_option("--seeds", batch.seeds, "Seeds a strategy")->capture_default_str();
    many->add_option("--first-seed", batch.firstSeed, "First seed")->capture_default_str();
    many->add_option("--start", batch.starts, "\"new\" or a save file; repeat for several (default: new)");
    many->add_option("--jobs", batch.jobs, "Runs at once (default: one per processor)");
    many->add_option("--out", batch.out, "Folder for the runs' tables, summaries and logs")->required();
    many->add_option("--charts", batch.charts, "Folder for the chart picture (default: none)");
    many->add_option("--content-dir", batch.contentDir, "Content folder (default: the game's)");
    many->add_option("--frame", batch.frameSeconds, "Game seconds a frame")->capture_default_str();

    // The strategy is initialised here because capture_default_str copies the value into the help
    // text at the moment it is called. The runs and charts folders can be shared, as only one
    // subcommand is parsed.
    std::string runsFolder, chartsFolder, bound, boundStrategy = "careful";
    CLI::App* report = app.add_subcommand("report", "The table, targets and charts of runs already made");
    report->add_option("--runs", runsFolder, "Folder of a batch")->required();
    report->add_option("--charts", chartsFolder, "Folder for the chart picture (default: none)");
    CLI::App* check = app.add_subcommand("check", "Checks a pacing bound on the runs of a batch");
    check->add_option("--runs", runsFolder, "Folder of a batch")->required();
    check->add_option("--bound", bound, "currency or land-kills")->required();
    check->add_option("--strategy", boundStrategy, "Strategy the land bound is about")->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (run->parsed()) {
        sim::RunSummary summary;
        return sim::RunOne(one, summary, std::cerr);
    }
    if (many->parsed()) {
        // Splits at commas and skips empty parts. With "a,,b" it takes "a" at 0, finds nothing
        // between the commas at 2, takes "b" at 3, then from becomes 5, past the size of 4, and
        // the loop ends. Without the option the list stays empty.
        for (std::size_t from = 0; !strategies.empty() && from <= strategies.size();) {
            const auto comma = strategies.find(',', from);
            const auto to = comma == std::string::npos ? strategies.size() : comma;
            if (to > from) batch.strategies.push_back(strategies.substr(from, to - from));
            from = to + 1;
        }
        // The word "new" is a keyword and must stay as it is. Other starts are paths, resolved
        // against the current folder now so that they don't depend on the folder they are later
        // opened from.
        for (auto& start : batch.starts)
            if (start != "new") start = std::filesystem::absolute(start).string();
        std::error_code ec;
        // On Linux this link leads to the running executable, however it was called, which argv[0]
        // would not guarantee.
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) {
            std::cerr << "cannot find this program's own file: " << ec.message() << '\n';
            return 2;
        }
        return sim::RunBatch(batch, self.string(), std::cout, std::cerr);
    }
    std::vector<sim::RunResult> runs;
    // An empty string means success here, as it does for DrawCharts below.
    if (auto fault = sim::ReadRuns(runsFolder, runs); !fault.empty()) {
        std::cerr << fault << '\n';
        return 2;
    }
    if (check->parsed()) return sim::CheckBound(bound, runs, boundStrategy, std::cout);
    // Table and targets are printed before any drawing, so they are still there when the charts
    // fail and the exit code is 1.
    sim::PrintTable(runs, std::cout);
    std::cout << '\n' << sim::TargetsMarkdown(runs);
    if (!chartsFolder.empty()) {
        if (auto fault = sim::DrawCharts(runs, runsFolder, chartsFolder); !fault.empty()) {
            std::cerr << fault << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return Run(argc, argv);
}
