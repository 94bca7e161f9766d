// JSON text of the save record: the exact writer and the populating reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/player_save.h"
#include "state/records.h"
#include "state/save_snapshot.h"

class SaveJson {
  public:
    // Indented text, two spaces per level, LF line ends, members in declaration order, no final
    // line end.
    static std::string Write(const PlayerSave& save);
    // The same text from a snapshot taken earlier (on another thread, say).
    static std::string Write(const SaveSnapshot& snapshot);
    static std::string Write(const InventoryItem& item);
    static std::string Write(const ExplorerSkillPlayerData& skill);
    static std::string Write(const BookSaveData& book);
    static std::string Write(const PlayerMissionData& mission);

    // Reads the text into `save` by populating it: members absent from the text keep what `save`
    // holds, nested records are filled in place, collections receive the elements, unknown members
    // are ignored. Returns the fault, naming the member, when the text is not JSON or a value has
    // the wrong type; `save` may then be partly filled, so callers populate a fresh record.
    static std::optional<std::string> Populate(std::string_view text, PlayerSave& save);

    // Float text: 7 significant digits, 9 when 7 do not read back to the same float; fixed
    // notation when the decimal exponent e of the value satisfies -5 < e < digits used, else
    // d.dddE+XX (capital E, sign, at least two exponent digits); ".0" appended when there is
    // neither a point nor an exponent; zero (either sign) is "0.0". NaN and the infinities are
    // the strings "NaN", "Infinity", "-Infinity" (quoted in the file).
    static std::string FormatFloat(float value);
};
