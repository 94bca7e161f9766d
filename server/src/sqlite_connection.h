// SqliteConnection: SqlConnection on an SQLite database file.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sql_connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class SqliteConnection : public SqlConnection {
  public:
    // `write_lock` is shared by every connection of one file in this process:
    // writers queue on it instead of spinning on SQLite's busy handler.
    SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> write_lock);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void begin(bool write) override;
    void commit() override;
    void rollback() override;
    SqlResult run(const SqlStatement& statement, const std::vector<SqlParam>& params) override;
    void run_script(const std::string& script) override;

  private:
    sqlite3_stmt* prepared(const SqlStatement& statement);
    void exec(const char* sql);
    void release_write_lock();

    sqlite3* db_ = nullptr;
    std::shared_ptr<std::mutex> write_lock_;
    bool holds_write_lock_ = false;
    std::map<int, sqlite3_stmt*> statements_;
};

}  // namespace backend
