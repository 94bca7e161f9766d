// PostgresConnection: SqlConnection on a PostgreSQL server through libpq.
#include "postgres_connection.h"

#include <libpq-fe.h>

namespace backend {
namespace {

// Runs transactions, prepared statements and scripts over one libpq session and turns its failures
// into SqlError. A transaction goes through begin, run and commit, or rollback after an error.
// Each statement is prepared under its id the first time run sees it and only executed after that,
// so the set of prepared ids has to match what the current server session knows. Parameters and
// results travel as text.
std::string error_of(PGconn* conn) {
    std::string message = conn ? PQerrorMessage(conn) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied first because PQfinish frees the connection that holds it. The
        // destructor does not run when a constructor throws, so the connection has to be released
        // here.
        std::string message = error_of(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        throw SqlError("cannot connect to PostgreSQL: " + message);
    }
    // A session setting, so ensure_connected repeats it after a reconnect.
    exec("SET client_min_messages TO WARNING");
}

PostgresConnection::~PostgresConnection() {
    PQfinish(conn_);
}

void PostgresConnection::begin(bool write) {
    // Reconnecting is possible here because no transaction is open yet and no work can be lost.
    ensure_connected();
    // Reads of several statements see one snapshot, as SQLite's do.
    exec(write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresConnection::commit() {
    exec("COMMIT");
}

// Does nothing when no transaction is open, and ignores the outcome of ROLLBACK, so it does not
// throw during error handling.
void PostgresConnection::rollback() {
    if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
        PGresult* res = PQexec(conn_, "ROLLBACK");
        PQclear(res);
    }
}

SqlResult PostgresConnection::run(const SqlStatement& statement, const std::vector<SqlParam>& params) {
    if (PQtransactionStatus(conn_) == PQTRANS_IDLE) ensure_connected();
    const std::string name = "s" + std::to_string(statement.id);
    if (!prepared_.contains(statement.id)) {
        const std::string text = numbered_placeholders(statement.text);
        // With no parameter types given, the server infers them from the statement.
        PGresult* res = PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
        if (!ok)
            throw SqlError("prepare of statement " + std::to_string(statement.id) +
                           " failed: " + error_of(conn_));
        // Recorded only after success, so a failed prepare is tried again next time. Prepared
        // statements belong to the session, and a rollback does not remove them.
        prepared_.insert(statement.id);
    }
    // Sized up front: values points into these strings, and growing the vector could move them.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (std::holds_alternative<std::int64_t>(params[i])) {
            texts[i] = std::to_string(std::get<std::int64_t>(params[i]));
            values[i] = texts[i].c_str();
        } else if (std::holds_alternative<std::string>(params[i])) {
            // Points into the caller's params, which outlive the call. A null parameter matches
            // neither branch and keeps its nullptr, which libpq sends as SQL NULL.
            values[i] = std::get<std::string>(params[i]).c_str();
        }
    }
    PGresult* res = PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                   nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = error_of(conn_);
        PQclear(res);
        throw SqlError("statement " + std::to_string(statement.id) + " failed: " + message);
    }
    SqlResult result;
    const int rows = PQntuples(res);
    const int columns = PQnfields(res);
    result.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        auto& row = result.rows.emplace_back();
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(res, r, c))
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(
                    std::string(PQgetvalue(res, r, c), static_cast<std::size_t>(PQgetlength(res, r, c))));
        }
    }
    const char* tuples = PQcmdTuples(res);
    // The count arrives as text and is empty for commands such as CREATE TABLE, where stoll would
    // throw. It lives inside res, so it is read before PQclear.
    result.changes = (tuples && *tuples) ? std::stoll(tuples) : 0;
    PQclear(res);
    return result;
}

// Goes through PQexec because a script holds several statements, while a prepared statement can
// hold only one.
void PostgresConnection::run_script(const std::string& script) {
    exec(script);
}

std::string PostgresConnection::numbered_placeholders(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    // Numbering follows the order in the text, so the first "?" takes params[0]: "a = ? AND b = ?"
    // becomes "a = $1 AND b = $2".
    int next = 1;
    for (char c : text) {
        if (c == '?')
            out += "$" + std::to_string(next++);
        else
            out.push_back(c);
    }
    return out;
}

void PostgresConnection::ensure_connected() {
    if (PQstatus(conn_) == CONNECTION_OK) return;
    // The server went away (restart, fail-over): reconnect once; prepared
    // statements died with the old session.
    PQreset(conn_);
    // With the set empty, run prepares each statement again on its next use.
    prepared_.clear();
    if (PQstatus(conn_) != CONNECTION_OK) throw SqlError("PostgreSQL connection lost: " + error_of(conn_));
    exec("SET client_min_messages TO WARNING");
}

void PostgresConnection::exec(const std::string& sql) {
    PGresult* res = PQexec(conn_, sql.c_str());
    const ExecStatusType status = PQresultStatus(res);
    PQclear(res);
    // The error text belongs to the connection, so it can still be read after the result is
    // cleared.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw SqlError("PostgreSQL: " + error_of(conn_));
}

}  // namespace backend
