// The save record as a flat list of values, taken on the main thread and turned into the file's
// text on the writer thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/date_time.h"
#include "state/player_save.h"
#include "state/records.h"

// Every value of a record in the order the file writes it, with copies of its texts: it shares
// nothing with the record, so another thread may write it while the game goes on changing the
// state. Taking one costs a walk over the members and two buffers, not a copy of every record.
class SaveSnapshot {
  public:
    enum class Kind : std::uint8_t {
        Object,  // a record or dictionary opens
        Array,   // a list or set opens
        Close,
        Key,  // dictionary key, a text; its value follows
        Integer,
        Boolean,
        Float,
        Text,
        Null,
        Date,  // `integer` ticks, `dateKind`
    };
    // Plain data, so the buffer is never cleared before it is filled.
    struct Token {
        Kind kind;
        std::uint8_t dateKind;     // engine::DateTimeKind of a Date
        std::uint16_t nameLength;  // of `name`
        std::uint32_t length;      // of a text
        // The member a value belongs to (a literal of the member lists: letters, digits and
        // underscores, never escaped), or null.
        const char* name;
        union {
            std::int64_t integer;  // also a text's offset
            float number;
            bool flag;
        };
    };
    struct Size {
        std::size_t tokens = 0;
        std::size_t text = 0;
    };

    SaveSnapshot() = default;
    SaveSnapshot(SaveSnapshot&& other) noexcept;
    SaveSnapshot& operator=(SaveSnapshot&& other) noexcept;

    static SaveSnapshot Of(const PlayerSave& save);
    // Fills the buffers of a snapshot already written: an autosave then neither allocates nor
    // touches fresh pages.
    static SaveSnapshot Of(const PlayerSave& save, SaveSnapshot reuse);
    static SaveSnapshot Of(const InventoryItem& item);
    static SaveSnapshot Of(const ExplorerSkillPlayerData& skill);
    static SaveSnapshot Of(const BookSaveData& book);
    static SaveSnapshot Of(const PlayerMissionData& mission);

    std::span<const Token> tokens() const { return {tokens_.get(), count_}; }
    std::string_view TextOf(const Token& token) const {
        return std::string_view(text_).substr(static_cast<std::size_t>(token.integer), token.length);
    }
    Size size() const { return {count_, text_.size()}; }
    Size capacity() const { return {capacity_, text_.capacity()}; }

  private:
    friend class SaveSnapshotBuilder;
    std::unique_ptr<Token[]> tokens_;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
    std::string text_;  // every text and key, one after the other
};
