// Notifications file, shared by the game and the reminder process.
#include "platform/file_notifications.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/clock.h"
#include "engine/file_text.h"
#include "engine/log.h"

namespace platform {
namespace {

// How long an edit waits for the other process to finish its own; the game must never hang on
// leaving, so after that it writes anyway.
constexpr auto kLockPatience = std::chrono::seconds(2);

// The edit lock of the folder, held while the object lives (when it could be taken).
class EditLock {
  public:
    // Without `create`, a missing lock file leaves the object holding nothing and the edit goes
    // ahead unlocked. Schedule and TakeDue keep the lock from their read to their write, so the
    // other process cannot change the file in between.
    EditLock(const std::filesystem::path& folder, bool create) {
        const auto path = folder / FileNotifications::kLockName;
        // O_NOFOLLOW refuses a link in place of the lock file, O_NONBLOCK keeps the open from
        // waiting on a special file, and O_CLOEXEC keeps a program started later from inheriting
        // the lock.
        fd_ =
            ::open(path.c_str(), O_RDWR | (create ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        // The steady clock is used so that a change of the system time neither shortens nor
        // stretches the wait.
        const auto until = std::chrono::steady_clock::now() + kLockPatience;
        // Tries without blocking about every 5 ms, because a blocking flock has no time limit. Any
        // other flock error is retried the same way until the time is up.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= until) {
                engine::Log::Warning(path.string() + " stays locked; the notifications are written anyway");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~EditLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

  private:
    int fd_ = -1;
};

// A name in the folder, even a link that leads nowhere.
bool Present(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

double DelayScale() {
    const char* text = std::getenv(FileNotifications::kDelayScaleVariable);
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    // The whole text must be a number above 0 and at most 1: "0.01" is taken, while "0", "2",
    // "nan" and "0.5x" leave delays unscaled.
    return *end == '\0' && scale > 0.0 && scale <= 1.0 ? scale : 1.0;
}

}  // namespace

FileNotifications::FileNotifications(std::filesystem::path dataFolder, bool createsLock)
    : folder_(std::move(dataFolder)), file_(folder_ / kFileName), createsLock_(createsLock) {
    Read();
}

void FileNotifications::Read() {
    // Cleared first, so each early return below ends with no reminders instead of stale ones.
    pending_.clear();
    const engine::FileText read = engine::ReadRegularFile(file_);
    if (read.status == engine::FileText::Status::Missing) return;
    // A broken file only loses reminders, never game state.
    if (!read.ok()) {
        engine::Log::Warning(read.fault + "; no reminders are pending");
        return;
    }
    try {
        const auto j = nlohmann::json::parse(read.text);
        for (const auto& e : j.at("pending")) {
            engine::LocalNotification n;
            n.title = e.at("title").get<std::string>();
            n.text = e.at("text").get<std::string>();
            const auto ticks = e.at("dueUtcTicks").get<std::int64_t>();
            // The throw lands in the handler below, so one entry out of range rejects the whole
            // file.
            if (ticks < 0 || ticks > engine::DateTime::MaxTicks)
                throw std::out_of_range("due time out of range");
            n.dueUtc = engine::DateTime{ticks, engine::DateTimeKind::Utc};
            pending_.push_back(n);
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(file_.string() + " is not a notifications file (" + e.what() +
                             "); no reminders are pending");
        // Entries read before the fault go too: the list is taken whole or not at all.
        pending_.clear();
    }
}

void FileNotifications::Write() const {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& n : pending_)
        arr.push_back(
            {{"title", n.title}, {"text", n.text}, {"dueUtcTicks", n.dueUtc.ToUniversalTime().ticks}});
    const std::string text = nlohmann::json{{"pending", arr}}.dump(2) + '\n';
    // A failed write is only logged, and the list in memory stays as it was.
    if (auto fault = engine::WriteFileAtomically(file_, text); !fault.empty())
        engine::Log::Warning(fault + "; the notifications are not kept");
}

void FileNotifications::Schedule(const engine::LocalNotification& n) {
    engine::LocalNotification note = n;
    if (const double scale = DelayScale(); scale != 1.0) {
        const auto now = engine::UtcNow();
        // Scales the time still left, not the date: with 0.01, a reminder due in 3600 s becomes
        // due in 36 s.
        note.dueUtc = now.AddSeconds((note.dueUtc.ToUniversalTime() - now).TotalSeconds() * scale);
    }
    EditLock lock(folder_, createsLock_);
    // Reading again under the lock picks up what the other process changed; writing the older list
    // would bring back reminders it has already taken.
    Read();
    pending_.push_back(note);
    Write();
}

void FileNotifications::CancelAll() {
    pending_.clear();
    if (!Present(file_)) return;
    EditLock lock(folder_, createsLock_);
    // The file stays, with an empty list. No read is needed first, since nothing in it is kept.
    Write();
}

std::vector<engine::LocalNotification> FileNotifications::Pending() const {
    return pending_;
}

void FileNotifications::Reload() {
    // Without a file there is nothing to lock, and a folder being removed gets no new lock file.
    if (!Present(file_)) {
        pending_.clear();
        return;
    }
    EditLock lock(folder_, createsLock_);
    Read();
}

std::vector<engine::LocalNotification> FileNotifications::TakeDue(engine::DateTime nowUtc) {
    if (!Present(file_)) {
        pending_.clear();
        return {};
    }
    EditLock lock(folder_, createsLock_);
    Read();
    std::vector<engine::LocalNotification> due;
    // The predicate both collects and removes: a due entry is copied out before it is erased. One
    // due at exactly nowUtc counts as due, and nowUtc is compared as it stands, so it must already
    // be in UTC.
    std::erase_if(pending_, [&](const engine::LocalNotification& n) {
        if (n.dueUtc.ToUniversalTime().ticks > nowUtc.ticks) return false;
        due.push_back(n);
        return true;
    });
    // Written while the lock is still held, so the next reader no longer finds what was taken.
    // With nothing due the file is left untouched.
    if (!due.empty()) Write();
    return due;
}

}  // namespace platform
