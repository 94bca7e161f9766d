// Fuzz target of the save loader: Base64, the cipher, the JSON text, populating the record,
// normalising it and the copy into the game state.
//
// The input is the file as stored (Base64 of the cipher text) or, when it starts like JSON, the
// plain text, which is enciphered with the game's passphrase first so the fuzzer reaches the
// parser. An input of odd length is loaded beside a good backup.
//
// Invariants: no crash or sanitizer report; the file is either loaded and left as it was, or kept
// aside byte for byte and never overwritten by the next save; a loaded record written and read
// again gives the same text (encode(decode(x)) is stable), and so does its copy into the game
// state and back.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "state/player.h"
#include "state/save_cipher.h"
#include "state/save_file.h"
#include "state/save_json.h"
#include "state/save_mapping.h"
#include "state/save_normaliser.h"

namespace fs = std::filesystem;

namespace {

bool LooksLikeJson(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

const std::string& BackupText() {
    static const std::string text = [] {
        PlayerSave save;
        save.PlayerGold = 12345;
        return SaveCipher().Encrypt(SaveJson::Write(save)).text;
    }();
    return text;
}

void CheckStableText(const PlayerSave& loaded) {
    const std::string once = SaveJson::Write(loaded);
    PlayerSave again;
    const auto fault = SaveJson::Populate(once, again);
    FUZZ_CHECK(!fault, "the game's own text does not read back: " + fault.value_or(""));
    const std::string twice = SaveJson::Write(again);
    FUZZ_CHECK(once == twice,
               "written, read and written again the text changes:\n" + once + "\n---\n" + twice);

    const SaveCipher cipher;
    const SaveCipherResult sealed = cipher.Encrypt(once);
    FUZZ_CHECK(sealed.ok, "the game's own text cannot be enciphered: " + sealed.error);
    const SaveCipherResult opened = cipher.Decrypt(sealed.text);
    FUZZ_CHECK(opened.ok && opened.text == once, "enciphered and deciphered the text changes");
}

void CheckMapping(const PlayerSave& loaded) {
    Player::ResetToStart();
    CopySaveToPlayer(loaded);
    PlayerSave copied;
    CopyPlayerToSave(copied);
    FUZZ_CHECK(SaveJson::Write(copied) == SaveJson::Write(loaded),
               "the copy into the game state and back changes the record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    std::string fileText(input);
    if (LooksLikeJson(input)) {
        SaveCipherResult sealed = SaveCipher().Encrypt(input);
        if (!sealed.ok) return 0;  // not UTF-8: the game never writes such a text
        fileText = std::move(sealed.text);
    }
    const bool withBackup = size % 2 == 1;

    const fs::path folder = fuzz::FreshFolder("save");
    SaveFile file(folder);
    fuzz::WriteFile(file.Path(), fileText);
    if (withBackup) fuzz::WriteFile(file.BackupPath(), BackupText());

    SaveLoadReport report = file.Load();
    switch (report.outcome) {
        case SaveLoadOutcome::Loaded:
            FUZZ_CHECK(report.save != nullptr, "loaded without a record");
            FUZZ_CHECK(fuzz::ReadFile(file.Path()) == fileText, "loading changed the file");
            FUZZ_CHECK(fuzz::CountFiles(folder, ".unreadable-") == 0, "a loaded file was also kept aside");
            break;
        case SaveLoadOutcome::RecoveredFromBackup:
        case SaveLoadOutcome::UnreadableStartedNew: {
            FUZZ_CHECK(withBackup == (report.outcome == SaveLoadOutcome::RecoveredFromBackup),
                       "the good backup was not loaded: " + report.message);
            FUZZ_CHECK(!fs::exists(file.Path()), "an unreadable file stayed where the next save goes");
            FUZZ_CHECK(!report.keptAsidePath.empty() && fuzz::ReadFile(report.keptAsidePath) == fileText,
                       "the unreadable file was not kept as it was: " + report.message);
            FUZZ_CHECK(!report.message.empty(), "nothing to tell the player");
            // The game goes on and saves: the kept file stays untouched.
            const PlayerSave played = report.save ? *report.save : PlayerSave{};
            FUZZ_CHECK(file.SaveNow(SaveJson::Write(played)), "saving after keeping the file aside failed");
            FUZZ_CHECK(fuzz::ReadFile(report.keptAsidePath) == fileText, "the kept file was overwritten");
            break;
        }
        case SaveLoadOutcome::NewGame:
            fuzz::Fail("outcome == NewGame", "a present file was taken for no file");
    }
    if (!report.save) return 0;

    SaveNormaliser::NormaliseLoadedSave(*report.save);
    CheckStableText(*report.save);
    CheckMapping(*report.save);
    return 0;
}
