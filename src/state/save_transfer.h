// Save export and import as text a player can paste anywhere: a header line naming the game and
// the format, the save file's own Base64 text in lines of 76, and an end marker, so a paste that
// lost its end is told apart from a whole one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/date_time.h"
#include "state/player_save.h"
#include "state/save_cipher.h"

namespace SaveTransfer {

inline constexpr std::string_view kHeader = "-----BEGIN WAYFARER SAVE v1-----";
inline constexpr std::string_view kHeaderStem = "-----BEGIN WAYFARER SAVE v";
inline constexpr std::string_view kEndMarker = "-----END WAYFARER SAVE-----";
inline constexpr int kFormatVersion = 1;
inline constexpr std::size_t kLineLength = 76;

// The save file text (Base64 of the cipher text) as export text.
std::string Export(std::string_view saveFileText);

// Why a text cannot be imported; the term tells the player, the detail goes to the log.
struct Refusal {
    std::string term;
    std::string detail;
};

// What an importable text holds.
struct Summary {
    int32_t heroLevel = 0;
    std::string land;
    int32_t kills = 0;
    engine::DateTime savedAt;  // when the game that made it last left
};

struct Imported {
    std::string saveFileText;  // ready to be written as the save file
    Summary summary;
};

// Checks the header, the end marker and the Base64, then deciphers and reads the save as the game
// would. A text from another game, a newer format, a cut-off paste or a damaged body is refused.
// The result is either the save or the refusal.
struct ImportResult {
    std::optional<Imported> save;
    Refusal refusal;
};
ImportResult Import(std::string_view text, const SaveCipher& cipher);

// Reads a save file text (as on disk) into a summary; the refusal when it is not a save.
ImportResult Inspect(std::string_view saveFileText, const SaveCipher& cipher);

}  // namespace SaveTransfer
