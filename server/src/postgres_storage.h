// PostgresStorage: Storage on a PostgreSQL server, for many players and several service instances.
#pragma once

#include <string>

#include "sql_storage.h"

namespace backend {

class PostgresStorage : public SqlStorage {
  public:
    // `url` is a libpq connection URI (postgresql://user@host:port/db?...).
    PostgresStorage(const std::string& url, int connections);
};

}  // namespace backend
