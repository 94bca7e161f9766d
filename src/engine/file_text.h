// Reading the small files of the data folder without trusting what stands there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileText {
    enum class Status {
        Read,     // `text` holds the whole file
        Missing,  // no file by that name (or a link that leads nowhere)
        Refused,  // something stands there that is not a readable regular file of a sane size
    };
    Status status = Status::Missing;
    std::string text;
    std::string fault;  // why it was not read, naming the file; empty when read
    bool ok() const { return status == Status::Read; }
};

// The size limit of a settings-like file: far above any the game writes, far below what hurts.
inline constexpr std::uintmax_t kSmallFileBytes = std::uintmax_t{1} << 20;

// Reads a whole regular file of at most `maxBytes` without ever blocking: a FIFO, a device or a
// link to one is refused unopened, and a file that grows while read is refused when it passes the
// limit.
FileText ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kSmallFileBytes);

// Replaces `path` with a regular file holding `text`: written beside it as "<name>.tmp" (whatever
// stood under that name is removed first, so a FIFO there cannot block) and renamed over it, so a
// reader sees the old file or the new one, never a part. Returns the fault, or empty.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace engine
