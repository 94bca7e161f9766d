// wayfarer-server: command line, start-up, signal handling and shutdown of the game backend service.
#include <pthread.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "backend_service.h"
#include "file_clock.h"
#include "http_api.h"
#include "http_server.h"
#include "server_config.h"
#include "sql_storage.h"
#include "storage.h"
#include "structured_log.h"
#include "system_clock.h"

namespace {

using backend::LogLevel;

// Reads the command line and starts the service in the order its parts need each other: log,
// listen address, signal mask, storage, clock, service, API and HTTP server. With a positive
// --seed-players it fills the storage and exits without serving. Otherwise the main thread runs
// the server while a waiter thread sits in sigwait; a stop signal makes the waiter call stop, run
// returns and the waiter is joined. Objects handed on by reference are declared before their
// users, so they are destroyed after them.
constexpr int kListenBacklog = 4096;

// An empty variable counts as unset. With HOME=/home/a and no XDG_DATA_HOME the result is
// sqlite:/home/a/.local/share/wayfarer/wayfarer-server.db; without HOME the path starts at the
// current directory.
std::string default_database() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return "sqlite:" + (base / "wayfarer" / "wayfarer-server.db").string();
}

// "127.0.0.1:8470", "[::1]:8470"; false when it is not HOST:PORT.
bool split_listen(const std::string& text, std::string& host, int& port) {
    // The last colon is the separator, since an IPv6 host has colons of its own. An empty host is
    // refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    try {
        std::size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return port >= 0 && port <= 65535;
}

// The address without its password, for the log.
std::string database_kind(const std::string& url) {
    // A prefix test: an address that does not begin with sqlite: is logged as the bare word
    // postgresql, so its credentials stay out of the log.
    return url.rfind("sqlite:", 0) == 0 ? url : std::string("postgresql");
}

// Every connection is a descriptor: take the hard limit, which the default soft one is far below.
rlim_t raise_open_file_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read back because setrlimit may fail; the caller gets the limit really in force. The 0
        // returned when nothing can be read makes main log its warning.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

// A limit not copied here would keep the default from HttpLimits, whatever the configuration says.
backend::HttpLimits http_limits(const backend::ServerConfig& config) {
    backend::HttpLimits limits;
    limits.max_header_count = static_cast<std::size_t>(config.max_header_count);
    limits.max_header_bytes = config.max_header_bytes;
    limits.max_request_line_bytes = config.max_request_line_bytes;
    limits.max_body_bytes = config.max_body_bytes;
    limits.request_timeout_seconds = config.request_timeout_seconds;
    limits.idle_timeout_seconds = config.idle_timeout_seconds;
    limits.max_connections = config.max_connections;
    limits.max_connections_per_address = config.max_connections_per_address;
    return limits;
}

// Whoever waits for the file sees it complete or not at all, because the rename replaces it in one
// step. The inner block closes the stream first, so the number is written out before the rename,
// which throws on failure.
void write_port_file(const std::string& path, int port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Wayfarer game backend service"};
    std::string listen = "127.0.0.1:8470";
    std::string database = default_database();
    std::string config_file;
    std::string port_file;
    std::string fake_clock_file;
    std::string log_level = "info";
    std::int64_t seed_players = 0;
    std::string seed_statistic = "Best Players";
    app.add_option("--listen", listen, "HOST:PORT to serve on (port 0 picks a free one)")
        ->capture_default_str();
    app.add_option("--db", database, "sqlite:FILE or postgresql://...")->capture_default_str();
    app.add_option("--config", config_file, "JSON file with statistic settings and limits");
    app.add_option("--port-file", port_file, "write the bound port to this file once listening");
    app.add_option("--fake-clock-file", fake_clock_file,
                   "TESTS ONLY: read the current Unix time from this file on every request");
    app.add_option("--log-level", log_level, "debug, info, warn or error")->capture_default_str();
    app.add_option("--seed-players", seed_players,
                   "maintenance: add this many players with values on --seed-statistic, then exit");
    app.add_option("--seed-statistic", seed_statistic, "statistic the seeded players are ranked on")
        ->capture_default_str();
    // Returns from main by itself on --help or a wrong option, with the exit code CLI11 chooses.
    CLI11_PARSE(app, argc, argv);

    std::unique_ptr<backend::StructuredLog> log;
    try {
        log = std::make_unique<backend::StructuredLog>(backend::StructuredLog::parse_level(log_level));
    } catch (const std::exception& e) {
        // There is no log yet when its own level cannot be parsed, so this goes to stderr.
        std::cerr << "wayfarer-server: " << e.what() << "\n";
        return 2;
    }

    std::string host;
    int port = 0;
    if (!split_listen(listen, host, port)) {
        log->write(LogLevel::Error, "bad_listen_address", {{"listen", listen}});
        return 2;
    }

    // Block the stop signals before any thread starts (the storage starts one), so only the waiter below sees
    // them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Without this, a write to a connection the client has closed could end the whole process; now
    // it fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    backend::ServerConfig config = backend::ServerConfig::defaults();
    std::unique_ptr<backend::Storage> storage;
    try {
        if (!config_file.empty()) config = backend::ServerConfig::load(config_file);
        storage = backend::Storage::open(database, config.db_connections);
    } catch (const std::exception& e) {
        log->write(LogLevel::Error, "startup_failed",
                   {{"detail", e.what()}, {"db", database_kind(database)}});
        return 1;
    }

    std::unique_ptr<backend::Clock> clock;
    if (!fake_clock_file.empty()) {
        log->write(LogLevel::Warn, "fake_clock_enabled", {{"file", fake_clock_file}});
        clock = std::make_unique<backend::FileClock>(fake_clock_file);
    } else {
        clock = std::make_unique<backend::SystemClock>();
    }

    if (seed_players > 0) {
        // The statistic must be configured because its reset setting decides which period the
        // seeded values are filed under.
        auto it = config.statistics.find(seed_statistic);
        if (it == config.statistics.end()) {
            log->write(LogLevel::Error, "seed_failed", {{"detail", "statistic not configured"}});
            return 1;
        }
        // A long maintenance run stops on Ctrl-C like any command.
        pthread_sigmask(SIG_UNBLOCK, &stop_signals, nullptr);
        const auto started = std::chrono::steady_clock::now();
        const std::int64_t added =
            storage->seed_players(seed_players, seed_statistic,
                                  backend::period_index(it->second.reset, clock->now()), clock->now());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        log->write(LogLevel::Info, "seeded",
                   {{"players", added}, {"statistic", seed_statistic}, {"seconds", seconds}});
        return 0;
    }

    backend::BackendService service(*storage, *clock, config);
    backend::HttpApi api(service, *storage, *log);
    const rlim_t open_files = raise_open_file_limit();
    // Descriptors beyond the connections: database files or sockets, the listener, the log.
    constexpr rlim_t kSpareDescriptors = 64;
    // With 10000 connections and 4 database connections, 10000 + 8 + 64 = 10072 descriptors are
    // wanted. A lower limit only logs a warning, and the service still starts.
    if (open_files != RLIM_INFINITY && static_cast<rlim_t>(config.max_connections) +
                                               static_cast<rlim_t>(config.db_connections) * 2 +
                                               kSpareDescriptors >
                                           open_files)
        log->write(LogLevel::Warn, "open_file_limit_below_max_connections",
                   {{"open_file_limit", open_files}, {"max_connections", config.max_connections}});
    backend::HttpServer server(
        http_limits(config), config.io_threads, config.threads,
        [&api](const backend::HttpRequest& req) { return api.handle(req); }, *log);

    // From here on the kernel queues incoming connections, so clients may connect as soon as the
    // port file appears, even before run accepts them. The kernel may cap the backlog at its own
    // maximum.
    const int bound = server.bind(host, port, kListenBacklog);
    if (bound < 0) {
        log->write(LogLevel::Error, "bind_failed", {{"listen", listen}});
        return 1;
    }
    if (!port_file.empty()) write_port_file(port_file, bound);

    // Started after the last early return, since destroying a thread that was not joined would
    // terminate the process. sigwait needs the signals blocked, as they have been since before the
    // storage was opened.
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stop_signals, &received);
        log->write(LogLevel::Info, "stopping", {{"signal", received}});
        server.stop();
    });
    int schema = 0;
    // A storage that is not an SqlStorage gives a null pointer here, and the log then shows schema
    // version 0.
    if (auto* sql = dynamic_cast<backend::SqlStorage*>(storage.get())) schema = sql->schema_version();
    log->write(LogLevel::Info, "listening",
               {{"host", host},
                {"port", bound},
                {"db", database_kind(database)},
                {"schema_version", schema},
                {"threads", config.threads},
                {"io_threads", config.io_threads}});
    const bool served = server.run();
    if (!served) {
        // The waiter still sits in sigwait: wake it so it can be joined.
        pthread_kill(waiter.native_handle(),
                     SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread,cert-pos44-c)
    }
    // The waiter uses server and log, so it must have finished before they are destroyed.
    waiter.join();
    log->write(LogLevel::Info, "stopped");
    return served ? 0 : 1;
}
