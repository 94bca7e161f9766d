// ServerProcess: starts a real wayfarer-server on a free loopback port for one test, and stops it.
#include "server_process.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace backend_test {
namespace {

// Runs the server binary as a child process and keeps everything it needs in one temporary folder:
// configuration, port file, clock file, log and, by default, the SQLite database. start() chooses
// the database, forks, and returns once the child has written its port. pid_ is the shared state:
// it is positive only while there is a child to wait for, and it goes back to -1 as soon as that
// child is reaped. cleanup() serves both the destructor and a failed constructor, and it stops the
// server before removing the database and the folder.
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kStopTimeout = std::chrono::seconds(20);

// Hex digits in lower case can stand in an unquoted SQL identifier as well as in a folder name.
std::string random_suffix() {
    std::random_device device;
    std::mt19937_64 engine(device());
    std::ostringstream out;
    out << std::hex << engine();
    return out.str();
}

// An unset variable and an empty one both give "", which selects SQLite.
std::string postgres_base() {
    const char* url = std::getenv("WAYFARER_TEST_PG");
    return url ? url : "";
}

// postgresql://user@host:port/db?x=y with the database replaced.
std::string with_database(const std::string& url, const std::string& name) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const auto query = url.find('?');
    std::string base =
        url.substr(0, slash == std::string::npos ? (query == std::string::npos ? url.size() : query) : slash);
    std::string tail = query == std::string::npos ? "" : url.substr(query);
    return base + "/" + name + tail;
}

// Opens a connection for a single command. Only statements that return no rows count as success,
// since a query would report PGRES_TUPLES_OK.
void admin_command(const std::string& sql) {
    PGconn* conn = PQconnectdb(postgres_base().c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach WAYFARER_TEST_PG: " + message);
    }
    PGresult* res = PQexec(conn, sql.c_str());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    // The text belongs to the connection, so it is copied before PQfinish frees it.
    std::string message = PQerrorMessage(conn);
    PQclear(res);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("PostgreSQL: " + message);
}

}  // namespace

bool ServerProcess::using_postgres() {
    return !postgres_base().empty();
}

ServerProcess::ServerProcess(const std::string& config_json, std::vector<std::string> extra_args,
                             const std::string& database, std::uint64_t file_size_limit) {
    folder_ = std::filesystem::temp_directory_path() / ("wayfarer-server-test-" + random_suffix());
    std::filesystem::create_directories(folder_);
    try {
        // A failure in here can come after a database was created or a child was forked, and both
        // need undoing.
        start(config_json, std::move(extra_args), database, file_size_limit);
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        cleanup();
        throw;
    }
}

void ServerProcess::start(const std::string& config_json, std::vector<std::string> extra_args,
                          const std::string& database, std::uint64_t file_size_limit) {
    // With a borrowed database postgres_name_ stays empty, so cleanup() does not drop what belongs
    // to another instance.
    if (!database.empty()) {
        database_ = database;
    } else if (using_postgres()) {
        create_postgres_database();
    } else {
        database_ = "sqlite:" + (folder_ / "backend.db").string();
    }
    // Port 0 lets the system pick a free port, so servers can run side by side. The real number
    // comes back through the port file.
    std::vector<std::string> args = {WAYFARER_SERVER_BINARY,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--db",
                                     database_,
                                     "--port-file",
                                     (folder_ / "port").string(),
                                     "--fake-clock-file",
                                     (folder_ / "clock").string()};
    if (!config_json.empty()) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the child reads it.
        std::ofstream(folder_ / "config.json") << config_json;
        args.emplace_back("--config");
        args.push_back((folder_ / "config.json").string());
    }
    args.insert(args.end(), extra_args.begin(), extra_args.end());

    const std::string log_path = (folder_ / "server.log").string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, STDERR_FILENO);
        if (file_size_limit > 0) {
            // Writes past the limit then fail with EFBIG instead of killing the process.
            signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit are set. They survive execv, as does the ignored
            // signal, and they count for each file separately, not for the total.
            rlimit limit{file_size_limit, file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        argv.reserve(args.size());
        // The pointers refer to the strings in args, which must stay unchanged until execv. The
        // list has to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and the parent then sees an early exit.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(folder_ / "port");
        // Until the file exists and holds a number the extraction fails, and the loop tries again
        // after 10 ms.
        if (in >> port_ && port_ > 0) return;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped and its id may be given to another process, so stop()
            // must not signal it later.
            pid_ = -1;
            throw std::runtime_error("wayfarer-server exited at start:\n" + log());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stopping first lets the log below include what the server wrote while shutting down.
    stop();
    throw std::runtime_error("wayfarer-server did not start:\n" + log());
}

ServerProcess::~ServerProcess() {
    cleanup();
}

void ServerProcess::cleanup() {
    // The server must be gone before the drop, because PostgreSQL refuses to drop a database that
    // still has connections.
    stop();
    try {
        if (!postgres_name_.empty()) drop_postgres_database();
    } catch (const std::exception&) {
        // A database left behind in a throw-away test cluster harms nothing.
    }
    // The error_code overload reports a failed removal without throwing, which matters when a
    // destructor is the caller.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string ServerProcess::log() const {
    std::ifstream in(folder_ / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ServerProcess::set_time(std::int64_t unix_seconds) {
    // The new time is written beside the clock file and then renamed over it. A rename within one
    // folder is atomic, so the server reads either the old time or the new one, never half a
    // number.
    const auto temporary = folder_ / "clock.tmp";
    std::ofstream(temporary) << unix_seconds << "\n";
    std::filesystem::rename(temporary, folder_ / "clock");
}

// Also returns -1 when no child is running, so a second call does nothing, and when the child was
// ended by a signal.
int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait can block without a deadline.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

void ServerProcess::create_postgres_database() {
    // The name is stored before the command runs. If creation fails, cleanup() still tries to drop
    // it, and IF EXISTS makes that harmless.
    postgres_name_ = "wayfarer_test_" + random_suffix();
    admin_command("CREATE DATABASE " + postgres_name_);
    database_ = with_database(postgres_base(), postgres_name_);
}

void ServerProcess::drop_postgres_database() {
    admin_command("DROP DATABASE IF EXISTS " + postgres_name_);
}

}  // namespace backend_test
