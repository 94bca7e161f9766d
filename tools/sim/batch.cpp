// The batch: child processes, their summaries, the table, the targets and the charts.
#include "sim/batch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "sim/strategy.h"

// Runs many simulations as child processes and turns the files they leave into a table, a list of
// targets and charts. RunBatch makes one job per strategy, start and seed, keeps a limited number
// of children going and collects their exit codes. Results come back only through the folder: each
// child is told to write a JSON summary and an hourly CSV, which ReadRuns loads. PrintTable,
// TargetsMarkdown and DrawCharts then group those runs through ByStrategy. The groups hold
// pointers into the vector of runs, so it must stay alive and unchanged while they are used.
extern char** environ;

namespace sim {
namespace {

namespace fs = std::filesystem;

// Pacing targets (docs/balance.md).
constexpr double kFirstSkillTarget = 60;       // seconds of play
constexpr double kAutoExploreTarget = 60;      // seconds of play
constexpr double kHeroLevel2Target = 30 * 60;  // seconds
// Both ends are inclusive. The bounds printed by TargetsMarkdown are separate text, so a change to
// one of these constants needs the same change there.
constexpr double kSecondLandEarliest = 3 * 3600;
constexpr double kSecondLandLatest = 6 * 3600;
// A land counts as reached once the hero has explored it this long.
constexpr double kReachedSeconds = 5 * 60;
// The longest defeat streak of a player who goes back after defeats: the hint comes at five, a
// look within minutes, and a few more defeats while the hero rests and walks back.
constexpr int kHeededStreak = 25;

// One planned child: the stem names its files and its progress line, and the log takes its output,
// which is shown if it fails.
struct Job {
    std::string stem;
    std::vector<std::string> args;
    std::string log;
};

// A file that cannot be opened gives an empty string and no error, so it looks the same as an
// empty file to the caller.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts `program args...` (looked up in PATH when `search`) with its output into `log`; returns
// the process id, or -1.
pid_t Spawn(const std::string& program, std::vector<std::string> args, const std::string& log, bool search) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions are carried out in order: stdout must already be the log when stderr is made a
    // copy of it, or errors would still go to the parent's output.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // argv needs writable, null-terminated strings. That is why the name is copied and the
    // arguments come by value; neither may change between here and the spawn, as argv only points
    // into them.
    std::string name = program;
    std::vector<char*> argv{name.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // A program that cannot be executed may be reported here or, as POSIX allows, by a child that
    // exits with 127, so callers have to check the exit status as well.
    const int rc = search ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                          : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// A number as text that reads back as the same double.
std::string Exact(double v) {
    // Seventeen significant digits identify any double; 0.1 is written as 0.10000000000000001. The
    // child therefore simulates exactly the hours and frame length asked for.
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Any negative time stands for an event that did not happen; the functions below use -1 for it.
std::string Hours(double seconds) {
    if (seconds < 0) return "never";
    char b[32];
    // Seconds are kept up to ten minutes, so 95 prints as "95 s" where minutes would round it to
    // 2. 1800 gives "30 min" and 5400 gives "1.5 h".
    if (seconds < 600)
        std::snprintf(b, sizeof b, "%.0f s", seconds);
    else if (seconds < 3600)
        std::snprintf(b, sizeof b, "%.0f min", seconds / 60);
    else
        std::snprintf(b, sizeof b, "%.1f h", seconds / 3600);
    return b;
}

std::string Number(double v) {
    char b[32];
    // The scale is picked by size without the sign: 2500000 gives "2.5M", -20000 gives "-20k".
    // Below 100 only fractions keep a decimal, so 7 stays "7" and 3.14 becomes "3.1".
    const double a = std::fabs(v);
    if (a >= 1e9)
        std::snprintf(b, sizeof b, "%.1fG", v / 1e9);
    else if (a >= 1e6)
        std::snprintf(b, sizeof b, "%.1fM", v / 1e6);
    else if (a >= 1e4)
        std::snprintf(b, sizeof b, "%.0fk", v / 1e3);
    else if (a >= 100 || v == std::floor(v))
        std::snprintf(b, sizeof b, "%.0f", v);
    else
        std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

double Mean(const std::vector<double>& v) {
    // Without this an empty list would divide zero by zero and put a NaN into the report.
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

// Runs grouped by strategy and start, in the order of the strategy list.
using Group = std::vector<const RunResult*>;
std::vector<std::pair<std::string, Group>> ByStrategy(const std::vector<RunResult>& runs, bool newGamesOnly) {
    std::vector<std::pair<std::string, Group>> groups;
    // Ranks a strategy by its place in the list; a name that is not there ranks after all of them.
    auto order = [](const std::string& name) {
        const auto& all = AllStrategies();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name) return i;
        return all.size();
    };
    std::vector<const RunResult*> sorted;
    for (const auto& r : runs)
        if (!newGamesOnly || r.summary.start == "new") sorted.push_back(&r);
    // Brings the runs of a listed strategy and start next to each other, which the grouping below
    // depends on. Being stable, it leaves the runs within a group in the order they were read.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const RunResult* a, const RunResult* b) {
        const auto oa = order(a->summary.strategy), ob = order(b->summary.strategy);
        return oa != ob ? oa < ob : a->summary.start < b->summary.start;
    });
    for (const RunResult* r : sorted) {
        const std::string key = r->summary.strategy + (newGamesOnly ? "" : " " + r->summary.start);
        // Only the last group is compared, so a key opens a new group whenever it differs from the
        // one before.
        if (groups.empty() || groups.back().first != key) groups.emplace_back(key, Group{});
        groups.back().second.push_back(r);
    }
    return groups;
}

// The worst (largest) of the runs' values, or -1 when one of them never got there.
double Latest(const Group& g, const std::function<double(const RunSummary&)>& at) {
    double worst = 0;
    for (const RunResult* r : g) {
        const double v = at(r->summary);
        // Has to return at once, since the maximum would swallow the -1: values of 40, -1 and 70
        // would come out as 70 and hide the seed that never got there.
        if (v < 0) return -1;
        worst = std::max(worst, v);
    }
    return worst;
}

// Searches by the land's own index, not by its position in the vector. Null means the run has no
// entry for that land, which callers treat as not reached.
const LandStats* Land(const RunSummary& s, int index) {
    for (const auto& l : s.lands)
        if (l.index == index) return &l;
    return nullptr;
}

std::string Mark(bool holds) {
    return holds ? " ✓" : " ✗";
}

}  // namespace

// Returns 2 when the request cannot be carried out as given, 1 when a run or a report failed, and
// 0 when everything was written.
int RunBatch(const BatchOptions& o, const std::string& program, std::ostream& out, std::ostream& err) {
    std::vector<std::string> strategies = o.strategies;
    if (strategies.empty())
        for (const auto& s : AllStrategies()) strategies.push_back(s.name);
    // Names are checked before the folder is touched, so a mistyped strategy does not cost the
    // results of an earlier batch.
    for (const auto& s : strategies)
        if (!FindStrategy(s)) {
            err << "no strategy \"" << s << "\"\n";
            return 2;
        }
    if (o.out.empty()) {
        err << "the batch needs a folder for its runs (--out)\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        err << "cannot make " << o.out << ": " << ec.message() << '\n';
        return 2;
    }
    // Files of an earlier batch in the same folder would join this one's report.
    for (const auto& entry : fs::directory_iterator(o.out, ec))
        if (entry.path().extension() == ".json" || entry.path().extension() == ".csv")
            fs::remove(entry.path(), ec);

    std::vector<Job> jobs;
    for (const auto& strategy : strategies)
        for (const auto& start : o.starts)
            for (int i = 0; i < o.seeds; ++i) {
                // Filled with no more than the run's identity, so that Stem() can name its files
                // before there are any results.
                RunSummary id;
                id.strategy = strategy;
                // Seeds are consecutive: a first seed of 10 with three seeds gives 10, 11 and 12,
                // the same ones for each strategy and start.
                id.seed = o.firstSeed + static_cast<std::uint64_t>(i);
                // A save is known in the report by its file name without folder and extension; the
                // child still gets the full path through --from-save.
                id.start = start == "new" ? "new" : fs::path(start).stem().string();
                const std::string base = (fs::path(o.out) / id.Stem()).string();
                // The CSV and the summary must share one base path, because ReadRuns finds a table
                // by swapping the extension of its summary.
                Job job{id.Stem(),
                        {"run", "--strategy", strategy, "--seed", std::to_string(id.seed), "--hours",
                         Exact(o.hours), "--frame", Exact(o.frameSeconds), "--csv", base + ".csv",
                         "--summary", base + ".json"},
                        base + ".log"};
                if (start != "new") {
                    job.args.push_back("--from-save");
                    job.args.push_back(start);
                }
                if (!o.contentDir.empty()) {
                    job.args.push_back("--content-dir");
                    job.args.push_back(o.contentDir);
                }
                jobs.push_back(std::move(job));
            }

    // hardware_concurrency may return 0 when the count is unknown; with no slot at all the loop
    // below could start nothing.
    const int parallel =
        o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    out << "wayfarer-sim: " << jobs.size() << " runs of " << o.hours << " game hours, " << parallel
        << " at a time, into " << o.out << std::endl;
    // Keyed by process id, since that is all waitpid gives back; the value is the job's index and
    // its start time.
    std::map<pid_t, std::pair<std::size_t, std::chrono::steady_clock::time_point>> running;
    std::size_t next = 0;
    int failed = 0;
    while (next < jobs.size() || !running.empty()) {
        // Fills each free slot before waiting, so a new child starts as soon as another one ends.
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            const pid_t pid = Spawn(program, jobs[next].args, jobs[next].log, false);
            if (pid < 0) {
                err << "cannot start " << program << " for " << jobs[next].stem << '\n';
                ++failed;
            } else {
                running[pid] = {next, std::chrono::steady_clock::now()};
            }
            // Moves on after a failed start too; otherwise the same job would be tried again
            // without end.
            ++next;
        }
        // Happens when the last jobs could not be started: there is no child left to wait for.
        if (running.empty()) break;
        int status = 0;
        // Waits for whichever child ends first, so a long run does not hold up the slots of
        // shorter ones.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        const Job& job = jobs[it->second.first];
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second.second).count();
        // The job and the start time are read through the iterator above; erasing makes it
        // invalid.
        running.erase(it);
        // A child ended by a signal has no exit code and counts as failed as well.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        out << (ok ? "  done   " : "  FAILED ") << job.stem << " (" << std::fixed << std::setprecision(1)
            << wall << " s)" << std::defaultfloat << std::endl;
        if (!ok) {
            ++failed;
            err << job.stem << " failed; its log " << job.log << ":\n" << ReadText(job.log);
        }
    }
    // One failed run stops the batch before any report, as means and worst seeds over an
    // incomplete set would not be comparable between strategies.
    if (failed > 0) {
        err << failed << " of " << jobs.size() << " runs failed\n";
        return 1;
    }

    std::vector<RunResult> runs;
    if (auto fault = ReadRuns(o.out, runs); !fault.empty()) {
        err << fault << '\n';
        return 1;
    }
    out << '\n';
    PrintTable(runs, out);
    const std::string targets = (fs::path(o.out) / "targets.md").string();
    {
        std::ofstream t(targets, std::ios::binary | std::ios::trunc);
        t << TargetsMarkdown(runs);
        if (!t) {
            err << "cannot write " << targets << '\n';
            return 1;
        }
    }
    out << "\npacing targets against the measured values: " << targets << '\n';
    // Charts come last and only on request, so if drawing fails the table and the targets are
    // already there.
    if (!o.charts.empty()) {
        if (auto fault = DrawCharts(runs, o.out, o.charts); !fault.empty()) {
            err << fault << '\n';
            return 1;
        }
        out << "charts: " << (fs::path(o.charts) / "sim-charts.png").string() << '\n';
    }
    return 0;
}

// Returns the fault as text, or an empty string on success. The caller's vector is replaced only
// when every file was read, so a fault leaves it as it was.
std::string ReadRuns(const std::string& folder, std::vector<RunResult>& runs) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) return "cannot read " + folder + ": " + ec.message();
    // Directory order is unspecified; sorting makes the same folder give the same report each
    // time.
    std::sort(files.begin(), files.end());
    std::vector<RunResult> out;
    for (const auto& file : files) {
        RunResult r;
        if (auto fault = RunSummary::FromJson(ReadText(file), r.summary); !fault.empty())
            return file.string() + ": " + fault;
        fs::path csv = file;
        csv.replace_extension(".csv");
        // The table is optional: a run without one keeps empty rows, which still serve the table
        // and targets but not the charts.
        if (fs::exists(csv))
            if (auto fault = ReadCsv(ReadText(csv), r.rows); !fault.empty())
                return csv.string() + ": " + fault;
        out.push_back(std::move(r));
    }
    if (out.empty()) return "no run summaries in " + folder;
    runs = std::move(out);
    return {};
}

void PrintTable(const std::vector<RunResult>& runs, std::ostream& out) {
    // Means over the seeds; "land" is the furthest land any seed explored for a while.
    out << std::left << std::setw(22) << "strategy" << std::right << std::setw(5) << "runs" << std::setw(7)
        << "hours" << std::setw(6) << "hero" << std::setw(11) << "land" << std::setw(9) << "kills"
        << std::setw(8) << "deaths" << std::setw(9) << "silver" << std::setw(7) << "gold" << std::setw(8)
        << "damage" << std::setw(10) << "hero lv 2" << std::setw(10) << "2nd land" << '\n';
    // Runs from a save get rows of their own, with the start added to the strategy's name.
    for (const auto& [name, group] : ByStrategy(runs, false)) {
        std::vector<double> hours, hero, kills, deaths, silver, gold, damage;
        const LandStats* furthest = nullptr;
        for (const RunResult* r : group) {
            const RunSummary& s = r->summary;
            hours.push_back(s.hours);
            hero.push_back(s.last.heroLevel);
            kills.push_back(static_cast<double>(s.kills));
            deaths.push_back(static_cast<double>(s.deaths));
            silver.push_back(static_cast<double>(s.last.silver));
            gold.push_back(static_cast<double>(s.last.gold));
            damage.push_back(s.last.damage);
            for (const auto& l : s.lands)
                if (l.seconds >= kReachedSeconds && (!furthest || l.index > furthest->index)) furthest = &l;
        }
        const std::string furthestName = furthest ? furthest->name : "-";
        // Unlike the mean columns, this and the next take the slowest seed, and a single seed that
        // never got there makes the cell "never".
        const double level2 = Latest(group, [](const RunSummary& s) {
            const auto it = s.heroLevelAt.find(2);
            return it == s.heroLevelAt.end() ? -1.0 : it->second;
        });
        // Lands count from 0, so index 1 is the second. The arrival alone counts here, without the
        // five minutes that the "land" column asks for.
        const double land2 = Latest(group, [](const RunSummary& s) {
            const LandStats* l = Land(s, 1);
            return l ? l->arrival : -1.0;
        });
        // These widths have to match those of the heading above, or the columns shift.
        out << std::left << std::setw(22) << name << std::right << std::setw(5) << group.size()
            << std::setw(7) << Number(Mean(hours)) << std::setw(6) << Number(Mean(hero)) << std::setw(11)
            << furthestName << std::setw(9) << Number(Mean(kills)) << std::setw(8) << Number(Mean(deaths))
            << std::setw(9) << Number(Mean(silver)) << std::setw(7) << Number(Mean(gold)) << std::setw(8)
            << Number(Mean(damage)) << std::setw(10) << Hours(level2) << std::setw(10) << Hours(land2)
            << '\n';
    }
}

// Builds a Markdown table with a row per target and a column per strategy, from runs of a new game
// only.
std::string TargetsMarkdown(const std::vector<RunResult>& runs) {
    const auto groups = ByStrategy(runs, true);
    std::ostringstream md;
    if (groups.empty()) return "No runs from a new game.\n";
    std::size_t seeds = 0;
    double hours = 0;
    for (const auto& [name, g] : groups) {
        seeds = std::max(seeds, g.size());
        for (const RunResult* r : g) hours = std::max(hours, r->summary.hours);
    }
    md << "Measured from a new game, " << Number(hours) << " game hours, " << seeds
       << " seeds per strategy; the worst seed counts. ✓ the target holds, ✗ it does not.\n\n";
    md << "| Target | Bound |";
    for (const auto& [name, g] : groups) md << ' ' << name << " |";
    md << "\n|---|---|";
    // Adds one separator per strategy to the two fixed ones; Markdown needs as many as the heading
    // has cells.
    for (std::size_t i = 0; i < groups.size(); ++i) md << "---|";
    md << '\n';

    // Calls the cell function once per group, in the order of the heading, so each value lands
    // under its own strategy.
    auto row = [&](const std::string& target, const std::string& bound,
                   const std::function<std::string(const Group&)>& cell) {
        md << "| " << target << " | " << bound << " |";
        for (const auto& [name, g] : groups) md << ' ' << cell(g) << " |";
        md << '\n';
    };
    // The check for a negative time is needed, because -1 lies below every limit and "never" would
    // pass. Against a limit of 60, 45 gives "45 s ✓" and 75 gives "75 s ✗".
    auto timed = [](double at, double limit) { return Hours(at) + Mark(at >= 0 && at <= limit); };
    row("First skill bought", "≤ 1 min", [&](const Group& g) {
        return timed(Latest(g, [](const RunSummary& s) { return s.firstSkill; }), kFirstSkillTarget);
    });
    row("Automatic exploring", "≤ 1 min", [&](const Group& g) {
        return timed(Latest(g, [](const RunSummary& s) { return s.autoExplore; }), kAutoExploreTarget);
    });
    row("Hero level 2", "≤ 30 min", [&](const Group& g) {
        return timed(Latest(g,
                            [](const RunSummary& s) {
                                const auto it = s.heroLevelAt.find(2);
                                return it == s.heroLevelAt.end() ? -1.0 : it->second;
                            }),
                     kHeroLevel2Target);
    });
    // Needs the fastest seed as well as the slowest, so Latest is not enough. Arrivals at 10000 s
    // and 14400 s print as "2.8 h–4.0 h ✗", since the first lies below three hours.
    row("Second land reached", "3–6 h", [&](const Group& g) {
        double earliest = -1, latest = 0;
        for (const RunResult* r : g) {
            const LandStats* l = Land(r->summary, 1);
            const double at = l ? l->arrival : -1;
            if (at < 0) return std::string("never ✗");
            // -1 marks that no seed has been taken yet; a start at 0 would stay the minimum.
            earliest = earliest < 0 ? at : std::min(earliest, at);
            latest = std::max(latest, at);
        }
        const std::string range = earliest == latest ? Hours(latest) : Hours(earliest) + "–" + Hours(latest);
        return range + Mark(earliest >= kSecondLandEarliest && latest <= kSecondLandLatest);
    });
    // Per land: the fewest kills of any seed in a land it reached, and kills per hour.
    std::size_t landCount = 0;
    // Counted over all runs, saves included, so a land seen only from a save still gets its rows,
    // with "not reached" under the new games.
    for (const auto& r : runs) landCount = std::max(landCount, r.summary.lands.size());
    for (std::size_t li = 0; li < landCount; ++li) {
        std::string landName;
        for (const auto& r : runs)
            if (const LandStats* l = Land(r.summary, static_cast<int>(li))) landName = l->name;
        row("Wins in " + landName, "> 0 once reached", [&](const Group& g) {
            bool reached = false;
            std::int64_t fewest = -1;
            for (const RunResult* r : g) {
                const LandStats* l = Land(r->summary, static_cast<int>(li));
                // A seed that only looked in for less than five minutes is left out, so that its
                // lack of kills does not fail the target.
                if (!l || l->seconds < kReachedSeconds) continue;
                reached = true;
                fewest = fewest < 0 ? l->kills : std::min(fewest, l->kills);
            }
            if (!reached) return std::string("not reached");
            return Number(static_cast<double>(fewest)) + Mark(fewest > 0);
        });
        // The first land has no land before it to be compared with.
        if (li == 0) continue;
        row("Kills/h in " + landName, "≥ ½ of the land before", [&](const Group& g) {
            std::vector<double> here, before;
            for (const RunResult* r : g) {
                const LandStats* l = Land(r->summary, static_cast<int>(li));
                const LandStats* p = Land(r->summary, static_cast<int>(li) - 1);
                // Both lands must have been explored long enough by the same seed, so the two
                // means below cover the same runs.
                if (!l || !p || l->seconds < kReachedSeconds || p->seconds < kReachedSeconds) continue;
                here.push_back(l->killsPerHour());
                before.push_back(p->killsPerHour());
            }
            if (here.empty()) return std::string("not reached");
            const double h = Mean(here), b = Mean(before);
            // Half is tested by doubling: 40 against 80 holds, 39 does not.
            return Number(h) + " vs " + Number(b) + Mark(h * 2 >= b);
        });
    }
    row("Longest defeat streak", "the hint at 5; ≤ " + Number(kHeededStreak) + " where it is heeded",
        [&](const Group& g) {
            int longest = 0;
            for (const RunResult* r : g) longest = std::max(longest, r->summary.longestDefeatStreak);
            // Only players who go back after defeats are held to the bound; idle ones never do.
            const StrategyKind* kind = g.empty() ? nullptr : FindStrategy(g.front()->summary.strategy);
            // A strategy that is not in the list has no known persona, so its cell shows the
            // number without a mark.
            const bool heeds = kind && (kind->persona == Persona::Eager || kind->persona == Persona::Careful);
            return Number(longest) + (heeds ? Mark(longest <= kHeededStreak) : std::string{});
        });
    row("Pathfinding bought at the step floor", "0", [&](const Group& g) {
        int most = 0;
        // The worst seed decides, so one such purchase in any run fails the target.
        for (const RunResult* r : g) most = std::max(most, r->summary.pathfindingAtFloor);
        return Number(most) + Mark(most == 0);
    });
    row("Currencies never negative", "all ≥ 0", [&](const Group& g) {
        // A set, so a currency that went negative in several seeds is named once, and the names
        // come out sorted.
        std::set<std::string> negative;
        for (const RunResult* r : g)
            for (const auto& c : r->summary.currencies)
                if (c.firstNegative >= 0) negative.insert(c.name);
        if (negative.empty()) return std::string("✓");
        std::string names;
        for (const auto& n : negative) names += (names.empty() ? "" : ", ") + n;
        return names + " ✗";
    });
    return md.str();
}

// Writes a data file per strategy and a script into the work folder, which must exist, then has
// gnuplot draw the picture into the charts folder. Returns the fault, or an empty string.
std::string DrawCharts(const std::vector<RunResult>& runs, const std::string& work,
                       const std::string& charts) {
    const auto groups = ByStrategy(runs, true);
    if (groups.empty()) return "no runs from a new game to chart";
    std::error_code ec;
    fs::create_directories(charts, ec);
    if (ec) return "cannot make " + charts + ": " + ec.message();

    // One data file per strategy: the mean of its seeds at every hour, per-hour rates from the
    // difference to the hour before.
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t seeds = 0;
    for (const auto& [name, g] : groups) {
        seeds = std::max(seeds, g.size());
        std::size_t rows = SIZE_MAX;
        // The shortest run sets the length, so each mean covers every seed: tables of 24, 24 and
        // 20 rows give 20. One seed without rows takes its whole strategy off the charts.
        for (const RunResult* r : g) rows = std::min(rows, r->rows.size());
        if (rows == 0 || rows == SIZE_MAX) continue;
        const fs::path data = fs::path(work) / ("chart-" + name + ".dat");
        std::ofstream d(data, std::ios::binary | std::ios::trunc);
        d << "# hours hero_level world kills_per_h deaths_per_h silver gold experience damage max_health "
             "rest_share\n";
        for (std::size_t i = 0; i < rows; ++i) {
            // Sums in the order of the heading line. Gnuplot counts columns from 1, so v[k] is
            // column k + 1 in the panels below.
            std::vector<double> v(11, 0.0);
            for (const RunResult* r : g) {
                const HourRow& row = r->rows[i];
                // The first row is its own predecessor, so its span is zero; the floor on the next
                // line keeps that from dividing by zero, and its rates are entered as 0.
                const HourRow& prev = r->rows[i == 0 ? 0 : i - 1];
                const double span = std::max(1e-9, row.hours - prev.hours);
                v[0] += row.hours;
                v[1] += row.heroLevel;
                // Level 3 of land 2 gives 2.6. The cap at 4 keeps the fraction at 0.8 or less, so
                // even a high level stays below the next land.
                v[2] += row.landIndex + std::min(row.level, 4) / 5.0;
                v[3] += i == 0 ? 0 : static_cast<double>(row.kills - prev.kills) / span;
                v[4] += i == 0 ? 0 : static_cast<double>(row.deaths - prev.deaths) / span;
                v[5] += static_cast<double>(row.silver);
                v[6] += static_cast<double>(row.gold);
                v[7] += static_cast<double>(row.experience);
                v[8] += row.damage;
                v[9] += row.maxHealth;
                // The span is in hours and the rest in seconds: 900 s of rest within one hour
                // gives 0.25.
                v[10] += i == 0 ? 0 : (row.restSeconds - prev.restSeconds) / (span * 3600.0);
            }
            for (double& x : v) x /= static_cast<double>(g.size());
            for (std::size_t k = 0; k < v.size(); ++k) d << (k ? " " : "") << v[k];
            d << '\n';
        }
        if (!d) return "cannot write " + data.string();
        files.emplace_back(name, data.string());
    }
    if (files.empty()) return "the runs have no hourly tables to chart";

    const fs::path script = fs::path(work) / "charts.gp";
    const fs::path picture = fs::path(charts) / "sim-charts.png";
    std::ofstream gp(script, std::ios::binary | std::ios::trunc);
    // Within single quotes gnuplot takes a doubled quote as a literal one, so it's becomes
    // 'it''s'.
    auto quoted = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
        return q + "'";
    };
    double hours = 0;
    for (const auto& r : runs) hours = std::max(hours, r.summary.hours);
    // The layout of 5 by 2 has exactly the ten places that the panels below fill; another panel
    // needs a larger one.
    gp << "set terminal pngcairo size 1400,1900 font 'DejaVu Sans,11'\n"
       << "set output " << quoted(picture.string()) << "\n"
       << "set multiplot layout 5,2 title 'Wayfarer: " << Number(hours) << " game hours by strategy (mean of "
       << seeds << " seeds)' font ',14'\n"
       << "set key top left font ',9'\nset grid\nset xlabel 'game hours'\nset xrange [0:" << hours << "]\n";
    // The column is gnuplot's number, one more than the index in v: damage is v[8] and so column
    // 9.
    const struct {
        int column;
        const char* title;
        bool log;
    } panels[] = {{2, "hero level", false},
                  {3, "world progress (land 0-3, a fifth a level)", false},
                  {4, "kills per hour", false},
                  {5, "defeats per hour", false},
                  {9, "damage (attack)", false},
                  {10, "maximum health", false},
                  {6, "silver", true},
                  {7, "gold", true},
                  {8, "experience in the bank", true},
                  {11, "share of time resting", false}};
    for (const auto& p : panels) {
        // The scale is set or unset for each panel, because gnuplot keeps a setting for the plots
        // that follow.
        gp << "set title '" << p.title << "'\n"
           << (p.log ? "set logscale y\n" : "unset logscale y\n") << "plot ";
        for (std::size_t i = 0; i < files.size(); ++i)
            gp << (i ? ", " : "") << quoted(files[i].second) << " using 1:" << p.column
               << " with lines lw 2 title " << quoted(files[i].first);
        gp << '\n';
    }
    gp << "unset multiplot\n";
    // Closed before the check and before gnuplot starts, so the whole script is on disk and a
    // failed last write is noticed.
    gp.close();
    if (!gp) return "cannot write " + script.string();

    const std::string log = (fs::path(work) / "gnuplot.log").string();
    // Searched for in PATH, unlike the simulation runs, which start the program at the path given.
    const pid_t pid = Spawn("gnuplot", {script.string()}, log, true);
    if (pid < 0)
        return "cannot run gnuplot (Debian package gnuplot-nox); the chart script is " + script.string();
    int status = 0;
    waitpid(pid, &status, 0);
    // Gnuplot's own messages went to the log, so they are added to the fault.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "gnuplot failed on " + script.string() + ": " + ReadText(log);
    return {};
}

}  // namespace sim
