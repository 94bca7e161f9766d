// PostgresStorage: Storage on a PostgreSQL server, for many players and several service instances.
#include "postgres_storage.h"

#include "postgres_connection.h"

namespace backend {
namespace {

// Any fixed number; instances starting together wait on it while one migrates.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(84700001)";
constexpr const char* kLockPlayer = "SELECT player_id FROM players WHERE player_id = ? FOR UPDATE";

}  // namespace

PostgresStorage::PostgresStorage(const std::string& url, int connections)
    : SqlStorage([url] { return std::make_unique<PostgresConnection>(url); }, connections, false,
                 SqlDialect{kMigrationLock, kLockPlayer}) {
    migrate();
}

}  // namespace backend
