// PostgresConnection: SqlConnection on a PostgreSQL server through libpq.
#pragma once

#include <set>
#include <string>

#include "sql_connection.h"

// Declares a connection that owns one libpq session behind the SqlConnection interface; naming
// pg_conn here keeps libpq's own header out of the files that include this one.
struct pg_conn;

namespace backend {

class PostgresConnection : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    // A copy would make two objects close the same connection.
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    void begin(bool write) override;
    void commit() override;
    void rollback() override;
    SqlResult run(const SqlStatement& statement, const std::vector<SqlParam>& params) override;
    void run_script(const std::string& script) override;

    // "?" placeholders become "$1", "$2", ... (statement texts hold no "?" literals).
    static std::string numbered_placeholders(const std::string& text);

  private:
    void ensure_connected();
    void exec(const std::string& sql);

    pg_conn* conn_ = nullptr;
    // Ids of statements prepared in the current session; emptied on reconnect.
    std::set<int> prepared_;
};

}  // namespace backend
