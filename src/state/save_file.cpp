// Loading with recovery, atomic writing and the background writer of the save file.
#include "state/save_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>

#include "engine/file_text.h"
#include "state/save_json.h"

namespace fs = std::filesystem;

namespace {

// Keeps the player's record on disk as enciphered JSON, with the previous file as a backup. Load
// tries the main file, then the backup, and sets aside what it cannot read. A save is written
// directly by SaveNow, or waits in a single slot that a worker thread empties; both ways end in
// WriteSequenced, where sequence numbers stop an older state from replacing a newer one. mutex_
// guards the state shared with the worker and is released during file writes, while writeMutex_
// serialises the writes and guards writtenSequence_. Where both are held, writeMutex_ is taken
// first.
struct ReadResult {
    std::unique_ptr<PlayerSave> save;
    std::string error;
};

// A null save means failure, with the reason in error. The record is built here and handed out
// only when complete, so a half-filled one never reaches the caller.
ReadResult ReadSave(const fs::path& path, const SaveCipher& cipher) {
    try {
        std::string content;
        if (auto fault = SaveFile::ReadFileText(path, content)) return {nullptr, *fault};
        const SaveCipherResult plain = cipher.Decrypt(content);
        if (!plain.ok) return {nullptr, plain.error};
        auto save = std::make_unique<PlayerSave>();
        if (auto fault = SaveJson::Populate(plain.text, *save)) return {nullptr, *fault};
        return {std::move(save), {}};
    } catch (const std::exception& e) {
        // Whatever goes wrong, the file is one that cannot be read: the caller keeps it aside.
        return {nullptr, "cannot load " + path.string() + ": " + e.what()};
    }
}

// A name in the folder, even a link that leads nowhere, is a file that must not be overwritten.
bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, or be interrupted by a signal before taking any,
        // so the loop goes on from what is done. On failure errno is left for the caller.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder, so the folder needs its own fsync for the new name to outlast a
// power loss. Failure is ignored, as the new file is already in place by then.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> SaveFile::ReadFileText(const fs::path& path, std::string& out) {
    engine::FileText read = engine::ReadRegularFile(path, kMaxFileBytes);
    out = std::move(read.text);
    if (read.ok()) return std::nullopt;
    return read.fault;
}

SaveFile::SaveFile(fs::path dataFolder, std::string passphrase)
    : folder_(std::move(dataFolder)), cipher_(std::move(passphrase)) {}

SaveFile::~SaveFile() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep. A save still waiting is written before the join returns.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Renames the file, or copies it when the rename fails; an empty path means neither worked and
// error says why. A name already taken within the same second gets "-2", then "-3" and so on.
fs::path SaveFile::KeepAside(const fs::path& bad, std::string& error) {
    const std::string base = bad.string() + ".unreadable-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(bad, target, ec);
    if (!ec) return target;
    fs::copy_file(bad, target, ec);
    if (!ec) return target;
    error = "cannot keep " + bad.string() + " aside: " + ec.message();
    return {};
}

SaveLoadReport SaveFile::Load() {
    SaveLoadReport report;
    const fs::path main = Path();
    const fs::path backup = BackupPath();
    std::string mainFault;

    if (Present(main)) {
        ReadResult read = ReadSave(main, cipher_);
        if (read.save) {
            report.outcome = SaveLoadOutcome::Loaded;
            report.message = "Save loaded.";
            report.save = std::move(read.save);
            return report;
        }
        mainFault = read.error;
        std::string keepError;
        const fs::path kept = KeepAside(main, keepError);
        if (kept.empty()) {
            std::lock_guard<std::mutex> lock(mutex_);
            // The unreadable file is still in place with no copy, and the next save would replace
            // it, so from here on writes are refused, even if the backup loads.
            blocked_ = true;
            lastError_ = keepError;
        }
        report.keptAsidePath = kept.string();
        report.message =
            "The save file could not be read (" + mainFault + "). " +
            (kept.empty() ? "It could not be moved (" + keepError + "), so saving is off to keep it."
                          : "It was kept as " + kept.string() + ".");
    } else if (!Present(backup)) {
        // Only when both files are absent is this a plain new game; a missing main file with a
        // backup present goes on to recovery below.
        report.outcome = SaveLoadOutcome::NewGame;
        report.message = "No save file: a new game starts.";
        return report;
    } else {
        report.message = "The save file was missing.";
    }

    if (Present(backup)) {
        ReadResult read = ReadSave(backup, cipher_);
        if (read.save) {
            report.outcome = SaveLoadOutcome::RecoveredFromBackup;
            report.message += " The backup " + backup.string() + " was loaded instead.";
            report.save = std::move(read.save);
            return report;
        }
        std::string keepError;
        const fs::path kept = KeepAside(backup, keepError);
        report.message += " The backup could not be read either (" + read.error + ")" +
                          (kept.empty() ? "." : " and was kept as " + kept.string() + ".");
        if (report.keptAsidePath.empty()) report.keptAsidePath = kept.string();
    }
    report.outcome = SaveLoadOutcome::UnreadableStartedNew;
    report.message += " A new game starts.";
    std::cerr << "wayfarer: " << report.message << '\n';
    return report;
}

bool SaveFile::SaveNow(const std::string& jsonText) {
    uint64_t sequence = 0;
    std::optional<Pending> older;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sequence = nextSequence_++;
        // The waiting save is taken out in the same locked step that gives this text its number,
        // so the worker cannot pick it up afterwards. Its memory is freed when the function ends,
        // outside the lock.
        older = std::move(pending_);  // older than this text
        pending_.reset();
    }
    const bool ok = WriteSequenced(jsonText, sequence);
    // Flush may be waiting for the slot that was emptied above, so it has to be woken here too.
    idle_.notify_all();
    return ok;
}

void SaveFile::SaveAsync(std::string jsonText) {
    Pending next;
    next.text = std::move(jsonText);
    Hand(std::move(next));
}

void SaveFile::SaveAsync(SaveSnapshot snapshot) {
    Pending next;
    next.snapshot = std::move(snapshot);
    Hand(std::move(next));
}

void SaveFile::Hand(Pending next) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = std::move(next);
        // Numbered when handed over, not when written: a SaveNow that comes later gets a higher
        // number, even if it reaches the disk first.
        pendingSequence_ = nextSequence_++;
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
}

std::string SaveFile::Replace(const std::string& saveFileText) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
        if (blocked_) return "an unreadable save file could not be kept aside and must not be overwritten";
    }
    // Waits out a write the worker has already begun, so that it cannot land on top of the new
    // file.
    Flush();
    std::lock_guard<std::mutex> writeLock(writeMutex_);
    std::string error;
    if (!WriteAtomically(saveFileText, error)) return error;
    std::lock_guard<std::mutex> lock(mutex_);
    // Texts handed over before this one never reach the disk after it.
    writtenSequence_ = nextSequence_++;
    return {};
}

SaveSnapshot SaveFile::Spare() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(spare_);
}

void SaveFile::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ covers the time when the worker has emptied the slot but not yet finished writing.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void SaveFile::HoldWrites(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = hold;
    }
    wake_.notify_one();
}

std::optional<std::string> SaveFile::LastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
}

std::string SaveFile::LastText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastText_;
}

bool SaveFile::WriteSequenced(std::string jsonText, uint64_t sequence) {
    std::lock_guard<std::mutex> writeLock(writeMutex_);
    // Say the worker is still serialising save 5 when SaveNow takes number 6 and writes first.
    // Save 5 then finds 6 here and counts as done without touching the file.
    if (sequence < writtenSequence_) return true;  // a newer state is already on disk
    std::string error;
    bool blocked = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        blocked = blocked_;
    }
    bool ok = false;
    if (blocked) {
        error = "saving is off: an unreadable save file could not be kept aside and must not be overwritten";
    } else {
        const SaveCipherResult cipherText = cipher_.Encrypt(jsonText);
        if (!cipherText.ok)
            error = cipherText.error;
        else
            ok = WriteAtomically(cipherText.text, error);
    }
    if (ok) writtenSequence_ = sequence;
    std::lock_guard<std::mutex> lock(mutex_);
    lastText_ = std::move(jsonText);
    if (ok) {
        lastError_.reset();
    } else {
        lastError_ = "save failed: " + error;
        std::cerr << "wayfarer: " << *lastError_ << '\n';
    }
    return ok;
}

bool SaveFile::WriteAtomically(const std::string& fileText, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path main = Path();
    // The temporary file lies in the same folder because a rename is atomic only within one file
    // system.
    const fs::path temp = folder_ / (std::string(kFileName) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // on a file whose contents never arrived.
    const bool written = WriteAll(fd, fileText) && ::fsync(fd) == 0;
    // Kept because close may change errno.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        error = "cannot write " + temp.string() + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Skipped when there is no main file, as after Load has moved an unreadable one away, so the
    // backup that was just recovered from stays as it is.
    if (fs::exists(main, ec)) {
        // The previous good file becomes the backup; a hard link keeps the main file in place
        // until the rename, so there is never a moment without one.
        const fs::path backup = BackupPath();
        ::unlink(backup.c_str());
        if (::link(main.c_str(), backup.c_str()) != 0) {
            fs::copy_file(main, backup, fs::copy_options::overwrite_existing, ec);
            if (ec) std::cerr << "wayfarer: cannot keep the backup save: " << ec.message() << '\n';
        }
    }
    if (::rename(temp.c_str(), main.c_str()) != 0) {
        error = "cannot replace " + main.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder_);
    return true;
}

void SaveFile::WorkerLoop() {
    {
        sched_param param{};
        // Only a hint that this thread does background work; saving goes on the same if it is
        // refused.
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Stopping writes what waits, held or not.
        wake_.wait(lock, [this] { return stopping_ || (pending_.has_value() && !held_); });
        if (!pending_) break;  // stopping with nothing left
        Pending next = std::move(*pending_);
        pending_.reset();
        const uint64_t sequence = pendingSequence_;
        busy_ = true;
        lock.unlock();
        // Serialising and writing run without mutex_, so the game can hand over its next save
        // meanwhile.
        if (next.snapshot) next.text = SaveJson::Write(*next.snapshot);
        WriteSequenced(std::move(next.text), sequence);
        lock.lock();
        // The used snapshot goes back for Spare to hand out, so the next save can fill it again.
        if (next.snapshot) spare_ = std::move(*next.snapshot);
        busy_ = false;
        idle_.notify_all();
    }
}
