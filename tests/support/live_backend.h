// A real wayfarer-server on a loopback port, with SQLite in a temporary folder, for the online
// scene tests; it can be stopped and started again on the same port and database.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

// Starts a real server process and waits until it has written its port to a file, then offers its
// address to the tests. The child's id in pid_ is the state the methods share: Start sets it and
// Stop ends the process, collects its exit status and sets it back to -1. Folder, config and
// database belong to the object, so a test can call Stop and then Start with the old port() to go
// on with the same data. The destructor stops a server that is still up.
class LiveBackend {
  public:
    LiveBackend() { Start(0); }
    ~LiveBackend() { Stop(); }
    LiveBackend(const LiveBackend&) = delete;
    LiveBackend& operator=(const LiveBackend&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    // True from the fork until the child's exit has been collected here.
    bool running() const { return pid_ > 0; }

    // Starts the service (again) on `port` (0: a free one); the database is kept.
    void Start(int port) {
        const auto portFile = dir_.path() / "port";
        // A port file left by an earlier run would be taken at once as a sign that the new server
        // is ready, so it goes before the fork.
        std::filesystem::remove(portFile);
        // The temporary stream closes at the end of this statement, so the config is complete on
        // disk before the server reads it.
        std::ofstream(dir_.path() / "config.json") << kConfig;
        std::vector<std::string> args = {WAYFARER_SERVER_BINARY,
                                         "--listen",
                                         "127.0.0.1:" + std::to_string(port),
                                         "--db",
                                         "sqlite:" + (dir_.path() / "backend.db").string(),
                                         "--config",
                                         (dir_.path() / "config.json").string(),
                                         "--port-file",
                                         portFile.string(),
                                         "--log-level",
                                         "error"};
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            std::vector<char*> argv;
            // execv wants a null-terminated array of writable char pointers; they point into args,
            // which lives until the call.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv failed. _exit skips the exit handlers and stream buffers the
            // child copied from the test process, and the parent sees the exit in its wait loop.
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(portFile);
            // Until the file exists and holds a number the read fails and the loop tries again.
            if (in >> port_ && port_ > 0) return;
            int status = 0;
            // WNOHANG returns at once, so a server that dies early is reported now and not after
            // the full 20 s.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("wayfarer-server exited at start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The destructor does not run when the constructor throws, so the child is ended here
        // first.
        Stop();
        throw std::runtime_error("wayfarer-server did not start");
    }

    void Stop() {
        // Makes a second call harmless, and is essential: kill with -1 would signal every process
        // this user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait ends, and it leaves no zombie behind.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    // The game's two statistics; rate limits out of the way of a test's bursts.
    static constexpr const char* kConfig = R"({
      "statistics": {
        "MonsterKilled": {"aggregation": "last", "reset": "daily"},
        "Best Players":  {"aggregation": "sum",  "reset": "never"}
      },
      "rate_limits": {"per_address": {"per_second": 100000, "burst": 100000},
                      "per_session": {"per_second": 100000, "burst": 100000}},
      "threads": 4, "io_threads": 1, "db_connections": 2
    })";

    // Members are destroyed after the destructor's body, so the folder is removed only once the
    // server has stopped.
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
