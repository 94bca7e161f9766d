// Crash reports written from a signal handler or the terminate handler. The signal path only
// formats into fixed buffers and calls write/openat/backtrace_symbols_fd: nothing allocates or
// locks there, as the heap or a lock may be what broke.
#include "platform/local_crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>

#include "engine/file_text.h"
#include "engine/log.h"

namespace platform {
namespace {

// Turns a fatal signal or an unhandled exception into one text file per process, and tells which
// of these files have not been marked as shown. StartReporting puts the folder's descriptor and
// the version into the process-wide handler state, then installs OnSignal and OnTerminate, which
// both lead to WriteReport. The folder must exist by then: CheckDependencies makes it,
// StartReporting only opens it. Unshown compares report names with the one kept in a marker file,
// and MarkShown moves that marker to the newest report.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Lacks the "crash-" prefix, so Unshown does not take the marker for a report.
constexpr const char* kShownFile = ".shown";

// Process-wide: there is one set of handlers however many games a process runs.
struct HandlerState {
    // Negative until StartReporting has opened the folder; WriteReport does nothing till then. It
    // stays open so that the handler can create a file without building a full path.
    int folderFd = -1;
    char version[64] = "";
    std::atomic<bool> installed{false};
    std::atomic<bool> reported{false};  // one report per process: a crash in the handler's wake adds none
};
HandlerState handler;

// A small fixed buffer that the signal path formats into.
struct Text {
    char data[512];
    std::size_t size = 0;
    // Text that does not fit is cut off: one byte is kept for the terminator, so at most 511
    // characters are held and `data` is a C string after each call.
    void Add(const char* s) {
        while (*s && size + 1 < sizeof data) data[size++] = *s++;
        data[size] = '\0';
    }
    // Digits are collected last one first, padded with zeros up to `width`, then added in reverse:
    // 7 with width 2 collects '7', '0' and gives "07". The minus sign is not counted in the width.
    void AddNumber(long long v, int width = 0) {
        char digits[24];
        int n = 0;
        const bool negative = v < 0;
        // Subtracting as unsigned also gives the right magnitude for the smallest long long, whose
        // plain negation would overflow.
        unsigned long long u =
            negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 23);
        while (n < width && n < 23) digits[n++] = '0';
        if (negative) Add("-");
        while (n > 0) {
            const char c[2] = {digits[--n], '\0'};
            Add(c);
        }
    }
};

// write may take only part of the bytes, so the loop carries on behind them. An error drops the
// rest, as a crashing process has no one to tell.
void WriteAll(int fd, const char* s, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}
void WriteAll(int fd, const Text& t) {
    WriteAll(fd, t.data, t.size);
}
void WriteAll(int fd, const char* s) {
    WriteAll(fd, s, std::strlen(s));
}

// UTC fields of a Unix time, by the civil-from-days rule (gmtime is not async-signal-safe).
struct Civil {
    long long year;
    int month, day, hour, minute, second;
};
// Splits seconds into days and time of day, then finds the date in years that begin on 1 March, so
// that a leap day falls at the end of its year. For t = 0, `doe` is 135080, `yoe` 369, `doy` 306
// and `mp` 10, which gives 1 January 1970.
Civil ToCivil(long long t) {
    long long days = t / 86400, rest = t % 86400;
    // Division rounds towards zero, so a time before 1970 needs a day borrowed: -1 becomes day -1
    // with 86399 seconds, that is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Moves day 0 from 1 January 1970 to 1 March of year 0; 146097 is the number of days in a
    // 400-year era.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the one added for them.
    return {
        yoe + era * 400 + (m <= 2), m, d, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
        static_cast<int>(rest % 60)};
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "a fatal signal";
    }
}

// Writes one report; safe in a signal handler. `what` says what stopped the game.
void WriteReport(const char* what, const char* detail) {
    // The order matters: without a folder the flag is left untouched, so a report is still
    // possible once reporting has started.
    if (handler.folderFd < 0 || handler.reported.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const Civil c = ToCivil(now.tv_sec);
    // The zero-padded date and time make names sort by age, which Unshown relies on. The process
    // id keeps two processes that crash in the same second apart.
    Text name;
    name.Add("crash-");
    name.AddNumber(c.year, 4);
    name.AddNumber(c.month, 2);
    name.AddNumber(c.day, 2);
    name.Add("-");
    name.AddNumber(c.hour, 2);
    name.AddNumber(c.minute, 2);
    name.AddNumber(c.second, 2);
    name.Add("-");
    name.AddNumber(getpid());
    name.Add(".txt");
    // O_EXCL refuses a name already taken, so an earlier report is not overwritten; only the owner
    // may read the new one.
    const int fd = ::openat(handler.folderFd, name.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;

    Text head;
    head.Add("Wayfarer crash report\ntime: ");
    head.AddNumber(c.year, 4);
    head.Add("-");
    head.AddNumber(c.month, 2);
    head.Add("-");
    head.AddNumber(c.day, 2);
    head.Add("T");
    head.AddNumber(c.hour, 2);
    head.Add(":");
    head.AddNumber(c.minute, 2);
    head.Add(":");
    head.AddNumber(c.second, 2);
    head.Add("Z\nversion: ");
    head.Add(handler.version);
    head.Add("\nstopped by: ");
    WriteAll(fd, head);
    // The reason and the detail go straight to the file, so the size of `head` does not limit
    // them.
    WriteAll(fd, what);
    if (detail && *detail) {
        WriteAll(fd, ": ");
        WriteAll(fd, detail);
    }
    WriteAll(fd, "\n\nbacktrace (addr2line -Cfe <program> <offset> names a frame):\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    WriteAll(fd, "\nlast log lines:\n");
    engine::Log::WriteRecent(fd);
    ::fsync(fd);
    ::close(fd);

    Text notice;
    notice.Add("Wayfarer stopped unexpectedly; a report was written to ");
    notice.Add(LocalCrashReporter::kFolderName);
    notice.Add("/");
    notice.Add(name.data);
    notice.Add(" in the data folder.\n");
    WriteAll(STDERR_FILENO, notice);
}

// The signal is blocked while its handler runs, so the raised one is delivered only after this
// function returns.
void OnSignal(int sig, siginfo_t*, void*) {
    WriteReport(SignalName(sig), nullptr);
    // SA_RESETHAND put the default action back: raising again ends the process with this signal.
    ::raise(sig);
}

void OnTerminate() {
    // Only the first line of the message, cut short: enough to find the fault, too short to carry
    // a stored text along.
    char detail[200] = "";
    const char* what = "std::terminate without an exception";
    if (const std::exception_ptr error = std::current_exception()) {
        what = "uncaught exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // One byte less than the array is copied; the last one keeps its initial zero and ends
            // a message of 199 characters or more.
            std::strncpy(detail, e.what(), sizeof detail - 1);
        } catch (...) {
            std::strncpy(detail, "of an unknown type", sizeof detail - 1);
        }
        // Without a line break strcspn gives the full length, and the terminator is merely written
        // again.
        detail[std::strcspn(detail, "\n")] = '\0';
    }
    WriteReport(what, detail);
    // With the default action back, abort ends the process without going through OnSignal.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace

LocalCrashReporter::LocalCrashReporter(std::filesystem::path dataFolder, std::string version)
    : folder_(std::move(dataFolder) / kFolderName), version_(std::move(version)) {}

void LocalCrashReporter::CheckDependencies(std::function<void(bool, const std::string&)> answer) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // When creating failed, is_directory is not called, so `ec` still holds the reason for the
    // message below.
    const bool ok = !ec && std::filesystem::is_directory(folder_, ec);
    if (answer)
        answer(ok, ok ? "available"
                      : "the report folder " + folder_.string() + " cannot be made: " + ec.message());
}

void LocalCrashReporter::StartReporting() {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        engine::Log::Warning("crash reports are off: " + folder_.string() + " cannot be opened");
        return;
    }
    // The new descriptor is in place before the old one is closed, so a crash in between does not
    // meet a closed one.
    const int old = handler.folderFd;
    handler.folderFd = fd;
    if (old >= 0) ::close(old);
    std::strncpy(handler.version, version_.c_str(), sizeof handler.version - 1);
    reporting_ = true;
    if (debugLog_) engine::Log::Debug("crash reports go to " + folder_.string());
    // A later call gets this far, having changed folder and version, and leaves the installed
    // handlers alone.
    if (handler.installed.exchange(true)) return;

    // backtrace() loads its unwinder on first use, which allocates: do it now, not in the handler.
    void* warm[1];
    backtrace(warm, 1);
    // A stack of its own, so a stack overflow can still be reported.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = OnSignal;
    // SA_ONSTACK selects the stack set above. With SA_RESETHAND a second fault of the same kind
    // inside the handler ends the process instead of starting the handler again.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    std::set_terminate(OnTerminate);
}

// A report counts as unshown when its name sorts after the marker's. With no readable marker
// `shown` is empty and every report qualifies; a missing folder gives an empty list.
std::vector<std::filesystem::path> LocalCrashReporter::Unshown(const std::filesystem::path& dataFolder) {
    const std::filesystem::path folder = dataFolder / kFolderName;
    std::string shown;
    if (const auto file = engine::ReadRegularFile(folder / kShownFile, 4096); file.ok())
        shown = file.text.substr(0, file.text.find('\n'));
    std::vector<std::filesystem::path> reports;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt") && name > shown && entry.is_regular_file(ec))
            reports.push_back(entry.path());
    }
    std::sort(reports.begin(), reports.end());
    return reports;
}

// The list is sorted, so its last name covers all the reports before it. With nothing unshown the
// marker stays as it is.
void LocalCrashReporter::MarkShown(const std::filesystem::path& dataFolder) {
    const auto reports = Unshown(dataFolder);
    if (reports.empty()) return;
    const std::string fault = engine::WriteFileAtomically(dataFolder / kFolderName / kShownFile,
                                                          reports.back().filename().string() + "\n");
    if (!fault.empty()) engine::Log::Warning("the crash notice will show again: " + fault);
}

}  // namespace platform
