// The run loop: frames of game time, the wall clock moving with them, the watch and the strategy.
#include "sim/sim_run.h"

#include <chrono>
#include <fstream>
#include <ostream>
#include <random>

#include "engine/clock.h"
#include "engine/date_time.h"
#include "scene/game_app.h"
#include "session/save_load_data.h"
#include "sim/observer.h"
#include "sim/strategy.h"
#include "state/player_save.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "state/save_json.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

// The player comes back to a saved game this long after leaving it.
constexpr double kBackAfterSeconds = 60;
// Loading a save takes a few seconds of game time; a run that is still loading after this failed.
constexpr double kLoadingLimitSeconds = 60;

// The quit time a save holds, read as the game reads the file.
std::string SavedQuitTime(const std::string& file, engine::DateTime& quit) {
    // Three steps in a row: read the file, decrypt its text, fill a PlayerSave from the plain
    // JSON. The first one that fails ends the read with a message led by the file name, and `quit`
    // keeps its old value.
    std::string text;
    if (auto fault = SaveFile::ReadFileText(file, text)) return file + ": " + *fault;
    const SaveCipherResult plain = SaveCipher().Decrypt(text);
    if (!plain.ok) return file + ": " + plain.error;
    PlayerSave save;
    if (auto fault = SaveJson::Populate(plain.text, save)) return file + ": " + *fault;
    quit = save.SessionQuitTime;
    return {};
}

// Closing before the test matters: buffered text may reach the disk only then, and a failure to
// write it shows in the stream state afterwards. Binary mode keeps each "\n" as it is on every
// platform.
std::string WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out ? std::string{} : "cannot write " + file;
}

}  // namespace

// A fixed date, not the machine's clock, so that two new games with the same options see the same
// wall time.
std::int64_t NewGameClockMillis() {
    return engine::DateTime::FromParts(2027, 1, 4, 8, 0, 0, 0, engine::DateTimeKind::Utc)
        .ToUnixMilliseconds();
}

// The order counts: the time zone, the clock and the copied save must be in place before GameApp
// is built, and the state must be loaded before the observer and the strategy are.
std::unique_ptr<SimGame> SimGame::Start(const RunOptions& o, std::string& fault) {
    const StrategyKind* kind = FindStrategy(o.strategy);
    if (!kind) {
        fault = "no strategy \"" + o.strategy + "\"";
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused too. The upper limit of 1 s is far
    // below the hour between two rows, so no frame can step over a row.
    if (!(o.frameSeconds > 0) || o.frameSeconds > 1) {
        fault = "a frame must last more than 0 and at most 1 s of game time";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it. From here on each failing
    // return destroys `g`, and with it the data folder and the time zone setting.
    std::unique_ptr<SimGame> g(new SimGame);
    g->frameSeconds_ = o.frameSeconds;
    // Random numbers only for the folder name, so that runs side by side do not share one. What
    // the game gets as its seed is o.seed.
    std::random_device rd;
    g->folder_ = fs::temp_directory_path() / ("wayfarer-sim-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    fs::create_directories(g->folder_, ec);
    if (ec) {
        fault = "cannot make a data folder in " + fs::temp_directory_path().string() + ": " + ec.message();
        return nullptr;
    }
    // Local time is UTC in every run, so a run repeats on any machine.
    engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(0));
    g->clock_ =
        std::make_shared<engine::FakeClock>(engine::DateTime::FromUnixMillisecondsUtc(NewGameClockMillis()));
    if (!o.fromSave.empty()) {
        engine::DateTime quit;
        if (fault = SavedQuitTime(o.fromSave, quit); !fault.empty()) return nullptr;
        // The copy takes the name under which the game looks for its save, so GameApp finds it as
        // its own. The run then plays on the copy, not on the file it was given.
        fs::copy_file(o.fromSave, g->saveFile(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fault = "cannot copy " + o.fromSave + ": " + ec.message();
            return nullptr;
        }
        // Replaces the new-game date: a save left at 20:15:00 starts at 20:16:00.
        g->clock_->SetLocal(quit.AddSeconds(kBackAfterSeconds));
    }

    GameOptions game;
    game.dataDir = g->folder_.string();
    game.contentDir = o.contentDir;
    game.language = "en";
    game.seed = o.seed;
    // The network counts as there (the daily reward asks for it); no strategy watches an ad, and
    // the backend and network time stay off unless configured.
    game.clock = g->clock_;
    g->app_ = std::make_unique<GameApp>(game);
    if (!g->app_->error().empty()) {
        fault = g->app_->error();
        return nullptr;
    }
    // The watch starts from the loaded state; the strategy's hand waits for the loading screen too.
    while (!SaveLoadData::isDataLoaded && g->now_ < kLoadingLimitSeconds) g->Frame();
    // The loop above ends for either of two reasons, so the flag is asked again to tell a loaded
    // game from one that ran out of time.
    if (!SaveLoadData::isDataLoaded) {
        fault = "the game was still loading after " + std::to_string(kLoadingLimitSeconds) + " s";
        return nullptr;
    }
    // Neither exists during the loading frames, and Frame skips them while they are null. Begin
    // comes first because the strategy holds a reference to the observer.
    g->observer_ = std::make_unique<Observer>();
    g->observer_->Begin(g->app_->runtime());
    g->strategy_ = std::make_unique<Strategy>(*kind, g->app_->runtime(), *g->observer_);
    return g;
}

// Torn down in the reverse of the building order: the strategy refers to the observer and the
// runtime, and the game must be gone before its folder is. The error code keeps remove_all from
// throwing out of a destructor.
SimGame::~SimGame() {
    strategy_.reset();
    observer_.reset();
    app_.reset();
    engine::SetTimeZone(nullptr);
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// The game runs the frame on the wall time at which it began; the clock moves after it. The
// observer goes before the strategy, so decisions rest on counts that include this frame, and what
// the strategy presses is seen by the observer one frame later.
double SimGame::Frame() {
    app_->Frame(frameSeconds_);
    clock_->AdvanceSeconds(frameSeconds_);
    now_ = app_->runtime().time().time();
    if (observer_) observer_->AfterFrame(now_);
    if (strategy_) strategy_->AfterFrame(now_);
    return now_;
}

void SimGame::Advance(double seconds) {
    // The small tolerance in the loop absorbs rounding: with frames of 0.25 s, one second is four
    // frames, not a fifth because the sum fell a hair short.
    const double end = now_ + seconds;
    while (now_ + 1e-9 < end) Frame();
}

fs::path SimGame::saveFile() const {
    return folder_ / SaveFile::kFileName;
}

std::string SimGame::Quit() {
    return app_->Quit();
}

int RunOne(const RunOptions& o, RunSummary& summary, std::ostream& err) {
    if (!(o.hours > 0)) {
        err << "the run needs a positive number of hours\n";
        return 1;
    }
    // Opened before the game is built, so a path that cannot be written ends the run at once and
    // not after hours of play.
    std::ofstream csv;
    if (!o.csvFile.empty()) {
        csv.open(o.csvFile, std::ios::binary | std::ios::trunc);
        if (!csv) {
            err << "cannot write " << o.csvFile << '\n';
            return 1;
        }
        csv << CsvHeader();
    }
    const auto wallStart = std::chrono::steady_clock::now();
    std::string fault;
    auto game = SimGame::Start(o, fault);
    if (!game) {
        err << fault << '\n';
        return 1;
    }
    Observer& observer = game->observer();
    const Strategy& strategy = game->strategy();

    double lastRow = 0;
    auto writeRow = [&](double at) {
        lastRow = at;
        // Written out at once, so a long run's table can be read while it plays.
        if (csv) csv << CsvLine(observer.Row(at)) << std::flush;
    };
    writeRow(game->now());
    // A reading of the same game clock as now(), so the seconds spent loading count towards the
    // hours.
    const double end = o.hours * 3600.0;
    double nextRow = 3600;
    bool arrived = false;
    while (game->now() + 1e-9 < end && !arrived) {
        const double now = game->Frame();
        // A row is written at the first frame at or after each full hour. nextRow moves by 3600
        // from its own value, not from `now`, so the small overshoot does not add up.
        if (now + 1e-9 >= nextRow) {
            writeRow(now);
            nextRow += 3600;
        }
        const LandStats* land = observer.currentLand();
        // Asked after each frame, so a save that already stands in the wanted land still plays one
        // frame.
        arrived = !o.untilArrive.empty() && land && land->name == o.untilArrive;
    }
    const double now = game->now();
    // Closes the table at the time the run ended, unless the last hourly row stands there already:
    // 1.5 hours end with an extra row, 2 hours usually do not.
    if (now - lastRow > 1e-6) writeRow(now);

    // Quitting writes the save, so it must come before the copy to o.saveOut further down.
    const std::string saveFault = game->Quit();
    summary = RunSummary{};
    summary.strategy = strategy.kind().name;
    summary.seed = o.seed;
    if (!o.fromSave.empty()) summary.start = fs::path(o.fromSave).stem().string();
    summary.hours = now / 3600.0;
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.checkIns = strategy.checkIns();
    summary.presses = strategy.hand().presses();
    summary.refusedPresses = strategy.hand().refusedPresses();
    summary.firstSkill = observer.firstSkill();
    summary.autoExplore = observer.autoExplore();
    // Levels that were not reached are left out of the map instead of being stored as -1, and
    // levels above 100 are not asked for.
    for (int level = 0; level <= 100; ++level)
        if (const double at = observer.heroLevelAt(level); at >= 0) summary.heroLevelAt[level] = at;
    summary.lands = observer.lands();
    summary.currencies = observer.currencies();
    summary.longestDefeatStreak = observer.longestDefeatStreak();
    summary.pathfindingAtFloor = observer.pathfindingAtFloor();
    summary.kills = observer.kills();
    summary.deaths = observer.deaths();
    summary.last = observer.Row(now);
    summary.events = strategy.events();

    // From here a fault sets the code but does not return: a run that missed its land still writes
    // its save and its summary.
    int code = 0;
    if (!o.untilArrive.empty() && !arrived) {
        err << "the hero never explored " << o.untilArrive << " in " << o.hours << " h\n";
        code = 1;
    }
    if (!saveFault.empty()) {
        err << saveFault << '\n';
        code = 1;
    }
    if (csv) {
        csv.close();
        if (!csv) {
            err << "cannot write " << o.csvFile << '\n';
            code = 1;
        }
    }
    if (!o.saveOut.empty() && saveFault.empty()) {
        std::error_code ec;
        fs::copy_file(game->saveFile(), o.saveOut, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            err << "cannot write " << o.saveOut << ": " << ec.message() << '\n';
            code = 1;
        }
    }
    if (!o.summaryFile.empty())
        if (auto f = WriteFile(o.summaryFile, summary.ToJson()); !f.empty()) {
            err << f << '\n';
            code = 1;
        }
    return code;
}

}  // namespace sim
