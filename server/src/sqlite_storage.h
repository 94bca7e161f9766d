// SqliteStorage: Storage in one SQLite file, the embedded default that needs no set-up.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "sql_storage.h"

namespace backend {

class SqliteStorage : public SqlStorage {
  public:
    // Creates the file and its folder when missing, then applies the migrations.
    SqliteStorage(const std::string& path, int connections);
    ~SqliteStorage() override;

  private:
    // Copies the write-ahead log into the database on its own connection and
    // thread. A checkpoint flushes the disk; run by the committing writer, as
    // SQLite does by default, it would hold every other writer meanwhile.
    void checkpoint_loop(const std::string& path);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace backend
