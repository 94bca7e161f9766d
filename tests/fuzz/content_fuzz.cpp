// Fuzz target of the content files: each loader on a broken or hostile file, and the whole game
// built and played from a file its loader accepted.
//
// The input's first line names the content file ("locations.json", "lang/pl.items.json",
// "pictures.fight.json", ...; a name that is none picks one), the rest is its text. The file
// replaces its namesake in a copy of the content folder.
//
// Invariants: no crash, sanitizer report or hang; a refused file is refused with a message that
// names it; a file the loader takes either builds a game that plays every screen without a fault,
// or the game stops with messages that name a content file.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/content_dir.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/picture_map.h"
#include "exploration/drop_manager.h"
#include "exploration/location_data.h"
#include "fuzz_game.h"
#include "fuzz_support.h"
#include "missions/mission_database.h"
#include "progression/book_database.h"
#include "progression/orb_database.h"
#include "progression/portrait_database.h"
#include "progression/skill_content.h"
#include "scene/game_app.h"
#include "ui/daily_rewards_database.h"

namespace fs = std::filesystem;

namespace {

// The content folder as links to the real files, so one of them can be replaced per input.
struct ContentCopy {
    fs::path root;
    std::vector<std::string> files;  // relative names, sorted

    ContentCopy() {
        const fs::path source = WAYFARER_SOURCE_CONTENT_DIR;
        root = fuzz::FreshFolder("content");
        for (const auto& e : fs::recursive_directory_iterator(source)) {
            if (!e.is_regular_file()) continue;
            const fs::path rel = fs::relative(e.path(), source);
            fs::create_directories((root / rel).parent_path());
            fs::create_symlink(e.path(), root / rel);
            if (rel.extension() == ".json") files.push_back(rel.generic_string());
        }
        std::sort(files.begin(), files.end());
    }

    void Restore(const std::string& rel) {
        const fs::path target = root / rel;
        fs::remove(target);
        fs::create_symlink(fs::path(WAYFARER_SOURCE_CONTENT_DIR) / rel, target);
    }
};

ContentCopy& Copy() {
    static ContentCopy copy;
    return copy;
}

// The loader the game uses for a content file; empty when the file is read only by the scene.
std::function<std::string(const fs::path&)> LoaderOf(const std::string& name) {
    using Loader = std::function<std::string(const fs::path&)>;
    if (name.starts_with("lang/"))
        return [](const fs::path& file) {
            return engine::Localization::Instance().LoadFolder(file.parent_path());
        };
    if (name.starts_with("pictures"))
        return [](const fs::path& file) { return engine::PictureMap().Load(file); };
    const auto with = [](auto database) -> Loader {
        return [database](const fs::path& file) mutable { return database.Load(file.string()); };
    };
    if (name == "locations.json") return with(LocationDatabase{});
    if (name == "skills.json") return with(SkillContent{});
    if (name == "books.json") return with(BookDatabase{});
    if (name == "orb.json") return with(OrbDatabase{});
    if (name == "missions.json") return with(MissionDatabase{});
    if (name == "daily_rewards.json") return with(DailyRewardsDatabase{});
    if (name == "portraits.json") return with(PortraitDatabase{});
    if (name == "loot.json") return [](const fs::path& file) { return DropManager().Load(file.string()); };
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ContentCopy& copy = Copy();
    const auto [line, text] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    std::string name(line);
    if (!std::binary_search(copy.files.begin(), copy.files.end(), name))
        name = copy.files[std::hash<std::string_view>{}(line) % copy.files.size()];
    const fs::path file = copy.root / name;
    fs::remove(file);
    fuzz::WriteFile(file, text);
    engine::Log::Clear();

    bool taken = true;
    if (auto loader = LoaderOf(name)) {
        const std::string fault = loader(file);
        taken = fault.empty();
        FUZZ_CHECK(taken || fault.find(file.filename().string()) != std::string::npos,
                   "the message does not name " + name + ": " + fault);
    }
    if (taken) {
        const fs::path data = fuzz::FreshFolder("content-data");
        GameApp app(fuzz::RepeatableOptions(data, copy.root.string()));
        if (app.error().empty()) {
            app.Advance(6, fuzz::kFrameStep);
            fuzz::PressEveryScreen(app);
            const std::string failure = app.Quit();
            FUZZ_CHECK(failure.empty(), "the game did not save: " + failure);
            const auto logged = fuzz::FaultInLog();
            FUZZ_CHECK(!logged, logged.value_or(""));
        } else {
            FUZZ_CHECK(app.error().find(".json") != std::string::npos,
                       "the game stopped without naming a content file: " + app.error());
        }
    }
    copy.Restore(name);
    return 0;
}
