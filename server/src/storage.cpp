// Storage: everything the service keeps, behind one interface (SQLite or PostgreSQL).
#include "storage.h"

#include <stdexcept>

#include "postgres_storage.h"
#include "sqlite_storage.h"

namespace backend {

// Chooses the backend by the prefix of the address and throws std::invalid_argument when none
// matches.
std::unique_ptr<Storage> Storage::open(const std::string& url, int connections) {
    if (url.rfind("sqlite:", 0) == 0) {
        // Skips the seven characters of the prefix: sqlite:data/game.db gives the relative path
        // data/game.db.
        const std::string path = url.substr(7);
        if (path.empty()) throw std::invalid_argument("sqlite: needs a file name");
        return std::make_unique<SqliteStorage>(path, connections);
    }
    // PostgreSQL gets the address whole, prefix included.
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStorage>(url, connections);
    throw std::invalid_argument("unknown database address (use sqlite:FILE or postgresql://...)");
}

}  // namespace backend
