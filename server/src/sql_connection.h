// SqlConnection: one database connection that runs prepared statements with bound parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace backend {

using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;

struct SqlResult {
    std::vector<std::vector<std::optional<std::string>>> rows;  // text of each column, nullopt for NULL
    std::int64_t changes = 0;                                   // rows written by the statement

    const std::optional<std::string>& cell(std::size_t row, std::size_t column) const {
        return rows.at(row).at(column);
    }
    std::int64_t integer(std::size_t row, std::size_t column) const;
    std::string text(std::size_t row, std::size_t column) const;
};

// A statement known by a small number, so each connection prepares it once and reuses it.
struct SqlStatement {
    int id = 0;
    std::string text;  // written with ? placeholders
};

// Failure inside the database driver. Its message may hold SQL text and is only logged.
struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;

    // Write transactions take the database's write lock at once, so two writers
    // never deadlock upgrading a read lock.
    virtual void begin(bool write) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Runs a prepared statement; values are bound, never spliced into the text.
    virtual SqlResult run(const SqlStatement& statement, const std::vector<SqlParam>& params) = 0;
    // Runs fixed schema text (migrations); never given outside input.
    virtual void run_script(const std::string& script) = 0;
};

}  // namespace backend
