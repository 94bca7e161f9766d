// SqliteStorage: Storage in one SQLite file, the embedded default that needs no set-up.
#include "sqlite_storage.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "sqlite_connection.h"

namespace backend {
namespace {

constexpr auto kCheckpointInterval = std::chrono::milliseconds(250);

}  // namespace

SqliteStorage::SqliteStorage(const std::string& path, int connections)
    : SqlStorage(
          [path, lock = std::make_shared<std::mutex>()] {
              return std::make_unique<SqliteConnection>(path, lock);
          },
          connections, true, SqlDialect{"", ""}) {
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    migrate();
    start_writer();
    checkpointer_ = std::thread([this, path] { checkpoint_loop(path); });
}

SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    checkpointer_.join();
}

void SqliteStorage::checkpoint_loop(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return;  // the writers' connections report the fault
    }
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kCheckpointInterval, [this] { return stopping_; })) {
        lock.unlock();
        // Passive: copies what no reader still needs and waits for nobody.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace backend
