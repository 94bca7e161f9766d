// SqliteConnection: SqlConnection on an SQLite database file.
#include "sqlite_connection.h"

#include <sqlite3.h>

namespace backend {
namespace {

// Runs cached statements and transactions on one SQLite handle, turning SQLite's error codes into
// SqlError. A write transaction holds two locks, first the mutex shared through write_lock_ and
// then SQLite's own; commit, rollback or destruction gives the mutex back. Statements are compiled
// on first use and kept by id until the connection closes. The timeout covers waits the mutex
// cannot prevent, such as a lock held by another process.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> write_lock)
    : write_lock_(std::move(write_lock)) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError("cannot open SQLite database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // WAL lets readers run beside the one writer; NORMAL sync is durable across
    // process crashes, which is what a game leaderboard needs.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // SqliteStorage's own thread checkpoints, outside the write lock.
    exec("PRAGMA wal_autocheckpoint=0");
    // A connection's page cache starts over whenever another one has written, which
    // here is all the time: reading pages through a mapping makes that cheap.
    exec("PRAGMA mmap_size=1073741824");
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses a handle that still has unfinalized statements, so these go first.
    for (auto& [id, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
    release_write_lock();
}

// A write takes SQLite's lock at BEGIN IMMEDIATE, not at its first change, so it cannot fail
// halfway when turning from reader to writer. A plain BEGIN fixes its snapshot only at the first
// read. A std::mutex must be unlocked by the thread that locked it, so the matching commit or
// rollback belongs on the same thread.
void SqliteConnection::begin(bool write) {
    if (write) {
        write_lock_->lock();
        holds_write_lock_ = true;
        try {
            exec("BEGIN IMMEDIATE");
        } catch (...) {
            release_write_lock();
            throw;
        }
    } else {
        exec("BEGIN");
    }
}

void SqliteConnection::commit() {
    try {
        exec("COMMIT");
    } catch (...) {
        release_write_lock();
        throw;
    }
    release_write_lock();
}

void SqliteConnection::rollback() {
    // SQLite ends the transaction by itself after some errors, such as a full disk; autocommit is
    // then back on and a ROLLBACK would only fail.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    release_write_lock();
}

SqlResult SqliteConnection::run(const SqlStatement& statement, const std::vector<SqlParam>& params) {
    sqlite3_stmt* stmt = prepared(statement);
    sqlite3_reset(stmt);
    // Bindings survive a reset, so without this a parameter missing from params would keep its
    // value from the previous run instead of being NULL.
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::int64_t>(params[i]))
            rc = sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(params[i]));
        else if (std::holds_alternative<std::string>(params[i])) {
            const auto& text = std::get<std::string>(params[i]);
            rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        } else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) throw SqlError(std::string("bind failed: ") + sqlite3_errmsg(db_));
    }
    SqlResult result;
    const int columns = sqlite3_column_count(stmt);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            std::string message = sqlite3_errmsg(db_);
            sqlite3_reset(stmt);
            throw SqlError("statement " + std::to_string(statement.id) + " failed: " + message);
        }
        auto& row = result.rows.emplace_back();
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                row.emplace_back(std::nullopt);
            } else {
                // The text call comes first because it converts the value; the byte count then
                // measures that text, so integer 42 arrives as "42" with length 2.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
            }
        }
    }
    result.changes = sqlite3_changes(db_);
    sqlite3_reset(stmt);
    return result;
}

void SqliteConnection::run_script(const std::string& script) {
    exec(script.c_str());
}

// The cache looks at the id alone, so an id must keep the same text for the connection's life. A
// failed prepare stores nothing and is tried again next time.
sqlite3_stmt* SqliteConnection::prepared(const SqlStatement& statement) {
    auto it = statements_.find(statement.id);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, statement.text.c_str(), static_cast<int>(statement.text.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw SqlError("prepare of statement " + std::to_string(statement.id) +
                       " failed: " + sqlite3_errmsg(db_));
    statements_.emplace(statement.id, stmt);
    return stmt;
}

void SqliteConnection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqlError("SQLite: " + message);
    }
}

// Does nothing when the lock is not held, so a rollback after a failed commit does not unlock
// twice.
void SqliteConnection::release_write_lock() {
    if (holds_write_lock_) {
        holds_write_lock_ = false;
        write_lock_->unlock();
    }
}

}  // namespace backend
