// SqliteStorage: Storage in one SQLite file, the embedded default that needs no set-up.
#include "sqlite_storage.h"

#include <filesystem>
#include <mutex>

#include "sqlite_connection.h"

namespace backend {

SqliteStorage::SqliteStorage(const std::string& path, int connections)
    : SqlStorage(
          [path, lock = std::make_shared<std::mutex>()] {
              return std::make_unique<SqliteConnection>(path, lock);
          },
          connections, SqlDialect{"MAX", "MIN", "", ""}) {
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    migrate();
}

}  // namespace backend
