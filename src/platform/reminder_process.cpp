// The detached reminder process: start, wait, show, end.
#include "platform/reminder_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "platform/file_notifications.h"

extern char** environ;

namespace fs = std::filesystem;

namespace platform {
namespace {

// The file is read again at least this often, so a cancel is seen even without inotify.
constexpr auto kLongestSleep = std::chrono::seconds(60);
// A reminder further ahead than this is none the game made (its longest is three days and some
// hours); the process does not wait for it, so it can never run for ever.
constexpr auto kFurthestReminder = std::chrono::hours(24 * 30);
// How long a show command may take before it is given up.
constexpr auto kShowPatience = std::chrono::seconds(10);
// The record is started afresh (the old one kept as .old) past this size.
constexpr off_t kRecordLimit = 64 * 1024;

// The folder's lock for the reminder process at work; it holds that process's id.
class RunLock {
  public:
    // Only the game creates the lock (`create`), before it starts the process: a folder removed
    // after the game left never gets a new file from the process.
    RunLock(const fs::path& folder, bool create) {
        const auto path = folder / kReminderLockName;
        fd_ =
            ::open(path.c_str(), O_RDWR | (create ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat info {};
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RunLock() {
        if (held_) Release();
        if (fd_ >= 0) ::close(fd_);
    }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    bool Take() {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
        held_ = true;
        const std::string pid = std::to_string(::getpid()) + '\n';
        if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
            // The id is for people and tests; the lock is what counts.
        }
        return true;
    }
    void Release() {
        if (::ftruncate(fd_, 0) != 0) {
            // As above.
        }
        ::flock(fd_, LOCK_UN);
        held_ = false;
    }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// Wakes the process when the notifications file changes or the folder goes.
class FolderWatch {
  public:
    explicit FolderWatch(const fs::path& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) return;
        if (::inotify_add_watch(fd_, folder.c_str(),
                                IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE |
                                    IN_DELETE_SELF | IN_MOVE_SELF) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Sleeps for `span` or until the notifications file changes, whichever comes first.
    void Wait(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        for (;;) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            if (fd_ < 0) {
                std::this_thread::sleep_for(left);
                return;
            }
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR) {
                std::this_thread::sleep_for(left);
                return;
            }
            if (ready > 0 && Relevant()) return;
        }
    }

  private:
    // Reads the waiting events: true when one is about the notifications file or the folder itself
    // (the process's own lock and record change too, and must not wake it).
    bool Relevant() {
        alignas(inotify_event) char buffer[4096];
        bool relevant = false;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return relevant;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) ||
                    (e->len > 0 && std::strcmp(e->name, FileNotifications::kFileName) == 0))
                    relevant = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    int fd_ = -1;
};

std::string Key(const engine::LocalNotification& n) {
    return std::to_string(n.dueUtc.ToUniversalTime().ticks) + '\n' + n.title + '\n' + n.text;
}

// Control characters of a reminder's text would break the record's lines.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

void Record(const fs::path& folder, const engine::LocalNotification& n, const std::string& how) {
    const fs::path path = folder / kReminderRecordName;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kRecordLimit) {
        std::error_code ec;
        fs::rename(path, path.string() + ".old", ec);
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const std::string line = engine::UtcNow().ToIsoString() + '\t' + how + '\t' + OneLine(n.title) +
                                 '\t' + OneLine(n.text) + '\n';
        if (::write(fd, line.data(), line.size()) < 0) {
            // Nothing more to do about a record that cannot be written.
        }
    }
    ::close(fd);
}

// The earliest reminder still to show, not further ahead than a reminder of the game can be.
std::optional<engine::DateTime> NextToShow(const FileNotifications& notes, const std::set<std::string>& shown,
                                           engine::DateTime now) {
    const auto furthest = now.AddSeconds(std::chrono::duration<double>(kFurthestReminder).count());
    std::optional<engine::DateTime> next;
    for (const auto& n : notes.Pending()) {
        const auto due = n.dueUtc.ToUniversalTime();
        if (due > furthest || shown.contains(Key(n))) continue;
        if (!next || due < *next) next = due;
    }
    return next;
}

// Closes every descriptor from 3 up but `keep`; only async-signal-safe calls (after fork).
void CloseInherited(int keep, long maxFd) {
    const auto closeRange = [maxFd](unsigned from, unsigned to) {
        if (from > to) return;
        if (::close_range(from, to, 0) == 0) return;
        for (long fd = from; fd <= std::min<long>(to, maxFd); ++fd) ::close(static_cast<int>(fd));
    };
    closeRange(3, static_cast<unsigned>(keep) - 1);
    closeRange(static_cast<unsigned>(keep) + 1, ~0U);
}

}  // namespace

std::string StartReminderProcess(const fs::path& dataFolder, const fs::path& program) {
    std::error_code ec;
    const fs::path folder = fs::absolute(dataFolder, ec);
    if (ec) return "cannot start the reminder process: " + ec.message();
    if (FileNotifications(folder).Pending().empty()) return {};
    {
        const RunLock made(folder, true);  // the process only opens it
    }

    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<std::string> args{program.string(), "--remind", "--data-dir", folder.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const long maxFd = std::max(::sysconf(_SC_OPEN_MAX), 1024L);
    int report[2];  // the grandchild writes errno here when exec fails; exec closes it
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::string("cannot start the reminder process: ") + std::strerror(errno);

    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return std::string("cannot start the reminder process: ") + std::strerror(err);
    }
    if (child == 0) {
        // A session of its own, and a second fork so that it is no session leader and no child of
        // the game: it can never take a terminal, and no one has to wait for it.
        ::close(report[0]);
        if (::setsid() < 0) ::_exit(1);
        const pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        CloseInherited(report[1], maxFd);
        if (::chdir("/") != 0) {
            // The folder is absolute; the working folder only must not keep a mount busy.
        }
        ::execv(argv[0], argv.data());
        const int err = errno;
        if (::write(report[1], &err, sizeof err) < 0) {
            // The game then sees no error; nothing more can be done.
        }
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n = 0;
    do {
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "cannot start the reminder process";
    if (n == static_cast<ssize_t>(sizeof err))
        return "cannot start the reminder process " + program.string() + ": " + std::strerror(err);
    return {};
}

int RunReminders(const fs::path& dataFolder) {
    std::error_code ec;
    const fs::path folder = fs::absolute(dataFolder, ec);
    if (ec || !fs::is_directory(folder, ec)) return 1;
    RunLock lock(folder, false);
    if (!lock.Take()) return 0;  // another one is at work for this folder, or the game made no lock
    FolderWatch watch(folder);
    FileNotifications notes(folder, false);
    std::set<std::string> shown;  // a reminder that cannot be removed from the file is shown once
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        const auto now = engine::UtcNow();
        for (const auto& n : notes.TakeDue(now))
            if (shown.insert(Key(n)).second) Record(folder, n, ShowOnDesktop(n));
        auto next = NextToShow(notes, shown, now);
        if (!next) {
            lock.Release();
            // A game that left just now may have found the lock still held and gone; its reminders
            // are then this process's.
            notes.Reload();
            if (NextToShow(notes, shown, now) && lock.Take()) continue;
            return 0;
        }
        if (std::chrono::steady_clock::now() - started > kFurthestReminder + kLongestSleep) return 0;
        const auto until =
            std::chrono::milliseconds(static_cast<long long>((*next - now).TotalMilliseconds()) + 1);
        watch.Wait(std::clamp<std::chrono::milliseconds>(
            until, std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(kLongestSleep)));
    }
}

std::string ShowOnDesktop(const engine::LocalNotification& n) {
    std::string program;
    if (const char* command = std::getenv(kShowCommandVariable); command && *command)
        program = command;
    else if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus)
        program = "notify-send";
    else
        return "recorded (no session bus)";
    std::string app = "--app-name=Wayfarer", title = n.title, text = n.text;
    char* argv[] = {program.data(), app.data(), title.data(), text.data(), nullptr};
    pid_t pid = 0;
    if (const int err = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); err != 0)
        return "not shown: cannot start " + program + ": " + std::strerror(err);
    const auto until = std::chrono::steady_clock::now() + kShowPatience;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return "not shown: " + program + " was lost";
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return "not shown: " + program + " did not finish";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "shown through " + program;
    return "not shown: " + program + " failed";
}

}  // namespace platform
