// SqliteStorage: Storage in one SQLite file, the embedded default that needs no set-up.
#pragma once

#include <string>

#include "sql_storage.h"

namespace backend {

class SqliteStorage : public SqlStorage {
  public:
    // Creates the file and its folder when missing, then applies the migrations.
    SqliteStorage(const std::string& path, int connections);
};

}  // namespace backend
