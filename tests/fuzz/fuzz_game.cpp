// Game helpers of the fuzz targets.
#include "fuzz_game.h"

#include <iterator>
#include <memory>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/node.h"
#include "support/press_step.h"

namespace fuzz {
namespace {

// "A//B" is the first button named B under A that can be pressed.
const char* const kPresses[] = {"MainCanvas/Screen/WorldCanvas/SkillDrawer//LevelUpButton",
                                "MainCanvas/NavBar/Hero",
                                "MainCanvas/Screen/HeroCanvas/Tabs/HeroEquipment",
                                "MainCanvas/Screen/HeroCanvas//Slot",
                                "Popups//Upgrade",
                                "Popups//Close",
                                "MainCanvas/NavBar/Inventory",
                                "MainCanvas/Screen/Inventory/InventoryGroup/Scroll/Grid/Slot0",
                                "Popups//Use",
                                "Popups//Close",
                                "MainCanvas/NavBar/Missions",
                                "MainCanvas/Screen/MissionsCanvas//Start",
                                "MainCanvas/Screen/MissionsCanvas//TakeReward",
                                "MainCanvas/TopBar/Row/DailyReward",
                                "Popups//Claim",
                                "Popups//Close",
                                "MainCanvas/NavBar/Shop",
                                "MainCanvas/NavBar/Explore",
                                "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton",
                                "MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton"};

// Looks the step up from the root as it is at this moment, so a button created by an earlier press
// can be found.
void Press(GameApp& app, const std::string& step) {
    testing_support::PressStep(app.root(), step);
}

}  // namespace

// Whatever could differ between two runs is pinned here, so an input that once broke an invariant
// breaks it again when replayed. An empty contentDir is passed on as it is.
GameOptions RepeatableOptions(const std::filesystem::path& dataDir, const std::string& contentDir) {
    GameOptions o;
    o.dataDir = dataDir.string();
    o.contentDir = contentDir;
    o.language = "en";
    o.seed = 7;
    o.offline = true;
    o.clock = std::make_shared<engine::FakeClock>(engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL));
    return o;
}

// The order of the table matters: a "Popups//" step acts on whatever popup the presses before it
// left open, and the NavBar steps bring up the screen that the next paths name.
void PressEveryScreen(GameApp& app) {
    for (const char* step : kPresses) {
        Press(app, step);
        // The wait equals one kFrameStep, so the 20 presses of the table take 5 seconds of game
        // time.
        app.Advance(0.25, kFrameStep);
    }
}

// Searches the whole log, not just the lines of the latest run, so the caller has to clear the log
// before each input, as the content target does; otherwise an old fault would be blamed on the
// present input. The search text must match the wording the engine logs.
std::optional<std::string> FaultInLog() {
    for (const auto& line : engine::Log::Lines())
        if (line.find("routine ended by an error") != std::string::npos) return line;
    return std::nullopt;
}

}  // namespace fuzz
