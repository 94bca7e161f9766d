// Fuzz target of a save file played: the game starts from the file headless, plays a few seconds
// with every screen opened, leaves, and starts again from what it wrote.
//
// The input is the JSON text of a save (anything that does not read as a save record is left to
// save_fuzz, which checks that such a file is kept aside). Invariants: no crash, sanitizer report
// or routine ended by an error; the file is played, not replaced by a new game; the game's own
// save loads again and its text is stable.
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "fuzz_game.h"
#include "fuzz_support.h"
#include "session/save_load_data.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "state/save_json.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    {
        PlayerSave probe;
        if (SaveJson::Populate(text, probe)) return 0;
    }
    const SaveCipherResult sealed = SaveCipher().Encrypt(text);
    if (!sealed.ok) return 0;
    const fs::path folder = fuzz::FreshFolder("play");
    fuzz::WriteFile(folder / SaveFile::kFileName, sealed.text);
    engine::Log::Clear();

    {
        GameApp app(fuzz::RepeatableOptions(folder));
        FUZZ_CHECK(app.error().empty(), app.error());
        app.Advance(6, fuzz::kFrameStep);
        auto* load = app.runtime().FindObjectOfType<SaveLoadData>();
        FUZZ_CHECK(load && load->loadOutcome == SaveLoadOutcome::Loaded,
                   "a save record that reads was not played: " + (load ? load->loadNotice : std::string()));
        fuzz::PressEveryScreen(app);
        app.Focus(false);
        app.Focus(true);
        app.Advance(2, fuzz::kFrameStep);
        const std::string failure = app.Quit();
        FUZZ_CHECK(failure.empty(), "leaving did not save: " + failure);
    }
    const auto logged = fuzz::FaultInLog();
    FUZZ_CHECK(!logged, logged.value_or(""));

    SaveLoadReport again = SaveFile(folder).Load();
    FUZZ_CHECK(again.outcome == SaveLoadOutcome::Loaded,
               "the game's own save does not load: " + again.message);
    const std::string once = SaveJson::Write(*again.save);
    PlayerSave reread;
    FUZZ_CHECK(!SaveJson::Populate(once, reread), "the game's own text does not read back");
    FUZZ_CHECK(SaveJson::Write(reread) == once, "the game's own text is not stable");
    return 0;
}
