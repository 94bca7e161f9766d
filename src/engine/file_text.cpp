// Bounded, non-blocking reading of a regular file.
#include "engine/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// Reads a small file whole or says why not, and replaces one through a temporary file.
// ReadRegularFile tests the name first, then the opened descriptor, and counts the bytes as they
// arrive; a failed step ends in refuse, except that a missing name keeps the status Missing.
// WriteFileAtomically touches `path` only in its last step, the rename, and removes the temporary
// file when writing, closing or renaming fails.
FileText ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    FileText r;
    const auto refuse = [&](std::string why) {
        r.status = FileText::Status::Refused;
        // Drops what was already read, so a refused file never hands out a part.
        r.text.clear();
        r.fault = std::move(why);
        return r;
    };
    const auto tooLarge = [&] {
        return refuse(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Kept at once, as building the message may change errno.
        const int err = errno;
        r.fault = "cannot open " + path.string() + ": " + std::strerror(err);
        if (err == ENOENT) return r;  // Missing
        return refuse(r.fault);
    }
    if (!S_ISREG(info.st_mode)) return refuse(path.string() + " is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    // Non-blocking, in case the name was replaced by a FIFO since the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse("cannot open " + path.string() + ": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Tests what was really opened, as the name may have come to mean another file since stat.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(path.string() + " is not a regular file");
    r.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse("cannot read " + path.string() + ": " + std::strerror(errno));
        if (n == 0) break;
        if (r.text.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        r.text.append(buffer, static_cast<std::size_t>(n));
    }
    r.status = FileText::Status::Read;
    r.fault.clear();
    return r;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path temp = path.string() + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    // The removal's error is ignored above; O_EXCL makes this call fail if something still stands
    // under the name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string fault = "cannot write " + temp.string() + ": " + std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temp, ec);
            return fault;
        }
        // write may take only part of the bytes, so the next round starts after those.
        done += static_cast<std::size_t>(n);
    }
    // A delayed write error may first show here, so the rename waits for a good close.
    if (::close(fd) != 0) {
        const std::string fault = "cannot write " + temp.string() + ": " + std::strerror(errno);
        std::filesystem::remove(temp, ec);
        return fault;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A second code keeps the rename's fault in ec for the message.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot replace " + path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace engine
