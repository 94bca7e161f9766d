// ServerProcess: starts a real wayfarer-server on a free loopback port for one test, and stops it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace backend_test {

// SQLite in a temporary folder by default; when WAYFARER_TEST_PG holds a
// postgresql:// address, a fresh database on that server instead (dropped on stop).
class ServerProcess {
  public:
    // `config_json` is written to the --config file (empty: the built-in defaults).
    // `database` reuses another instance's database (several instances behind one store).
    // `file_size_limit` (bytes, 0: none) caps every file the server writes, as a full disk would.
    explicit ServerProcess(const std::string& config_json = "", std::vector<std::string> extra_args = {},
                           const std::string& database = "", std::uint64_t file_size_limit = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& database() const { return database_; }
    // Everything the server wrote to standard error so far.
    std::string log() const;

    // Moves the service's clock (the --fake-clock-file) to this Unix time.
    void set_time(std::int64_t unix_seconds);
    // SIGTERM and wait; returns the exit status (-1 when it had to be killed).
    int stop();

    static bool using_postgres();

  private:
    void start(const std::string& config_json, std::vector<std::string> extra_args,
               const std::string& database, std::uint64_t file_size_limit);
    void cleanup();
    void create_postgres_database();
    void drop_postgres_database();

    std::filesystem::path folder_;
    std::string database_;
    std::string postgres_name_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace backend_test
