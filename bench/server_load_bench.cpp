// Load benchmark of wayfarer-server: concurrent simulated players on loopback, requests per second and
// latencies.
//
//   server_load_bench [--players 1000] [--db sqlite | postgresql://...] [--seed 1000000] [--server PATH]
//
// Each simulated player logs in, submits a statistic, reads the top 20 and then
// the data of 20 players, over its own keep-alive connection, all players at
// once. With --seed the board is first filled with that many players directly
// in the database, and top-20 reads are timed on the full board.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "online/backend_transport.h"
#include "online/backend_types.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr const char* kStatistic = "Best Players";
constexpr int kTopCount = 20;
constexpr auto kRequestTimeout = std::chrono::milliseconds(30000);
constexpr auto kStartTimeout = std::chrono::seconds(60);

struct Samples {
    std::map<std::string, std::vector<double>> ms;  // per operation
    int errors = 0;
    std::string first_error;
};

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(index, v.size() - 1)];
}

void print_table(std::map<std::string, std::vector<double>>& ms) {
    std::printf("  %-18s %8s %9s %9s %9s %9s\n", "operation", "count", "p50 ms", "p90 ms", "p99 ms",
                "max ms");
    for (auto& [name, v] : ms) {
        const std::size_t count = v.size();
        const double p50 = percentile(v, 0.50), p90 = percentile(v, 0.90), p99 = percentile(v, 0.99);
        std::printf("  %-18s %8zu %9.2f %9.2f %9.2f %9.2f\n", name.c_str(), count, p50, p90, p99,
                    v.empty() ? 0 : v.back());
    }
}

// Runs the server binary with arguments; for the seeding step, waits for it to finish.
pid_t spawn(const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::fopen(log.c_str(), "w");
        if (out) dup2(fileno(out), STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Shows a failed server run's log, then removes the temporary folder.
int fail(const fs::path& folder, const fs::path& log, const char* what) {
    std::fprintf(stderr, "%s; server log:\n", what);
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) std::fprintf(stderr, "  %s\n", line.c_str());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 1;
}

template <typename Result, typename Request>
bool timed(online::BackendTransport& t, Samples& s, const char* name, const char* path,
           const Request& request, const std::string& ticket, Result& result) {
    online::BackendError error;
    const auto start = Clock::now();
    const bool ok = t.Call(path, request, ticket, result, error);
    s.ms[name].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!ok) {
        if (s.errors++ == 0) s.first_error = std::string(name) + ": " + error.Report();
    }
    return ok;
}

void simulate_player(const std::string& address, const std::string& device, int value, Samples& s) {
    online::BackendTransport t(address, kRequestTimeout);
    online::LoginResult login;
    if (!timed(t, s, "login", "/v1/login/device", online::LoginWithDeviceRequest{device, true}, "", login))
        return;
    const std::string& ticket = login.session_ticket;
    online::UpdatePlayerStatisticsResult updated;
    timed(t, s, "submit statistic", "/v1/statistics/update",
          online::UpdatePlayerStatisticsRequest{{{kStatistic, value}}}, ticket, updated);
    online::GetLeaderboardResult top;
    timed(t, s, "top 20", "/v1/leaderboard/get", online::GetLeaderboardRequest{kStatistic, 0, kTopCount},
          ticket, top);
    for (int i = 0; i < kTopCount; ++i) {
        const std::string id = i < static_cast<int>(top.leaderboard.size())
                                   ? top.leaderboard[static_cast<std::size_t>(i)].player_id
                                   : login.player_id;
        online::GetPlayerDataResult data;
        timed(t, s, "player data", "/v1/player/data/get", online::GetPlayerDataRequest{id, {}}, ticket, data);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"wayfarer-server load benchmark (loopback only)"};
    int players = 1000;
    std::string db = "sqlite";
    std::int64_t seed = 0;
    int top_reads = 500;
    int server_threads = 128;
    std::string server = (fs::path(argv[0]).parent_path() / "server" / "wayfarer-server").string();
    app.add_option("--players", players, "concurrent simulated players")
        ->capture_default_str()
        ->check(CLI::Range(1, 5000));
    app.add_option("--db", db, "sqlite (a temporary file) or a postgresql:// address of an empty database")
        ->capture_default_str();
    app.add_option("--seed", seed, "players put on the board directly in the database first")
        ->check(CLI::Range(0, 10000000));
    app.add_option("--top-reads", top_reads, "top-20 reads timed after seeding")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("--server-threads", server_threads, "worker threads of the server")->capture_default_str();
    app.add_option("--server", server, "path of wayfarer-server")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const fs::path folder = fs::temp_directory_path() / ("wayfarer-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string database = db == "sqlite" ? "sqlite:" + (folder / "bench.db").string() : db;
    const std::string kind = db == "sqlite" ? "SQLite" : "PostgreSQL";
    // No rate limits: every request comes from one loopback address.
    std::ofstream(folder / "config.json")
        << R"({"rate_limits": {"per_address": {"per_second": 0}, "per_session": {"per_second": 0}},
        "threads": )"
        << server_threads << R"(, "db_connections": 16})";
    const std::vector<std::string> common = {server, "--db", database, "--config",
                                             (folder / "config.json").string()};

    std::printf("wayfarer-server load benchmark: %s, %d players, %d server threads, %u cores\n", kind.c_str(),
                players, server_threads, std::thread::hardware_concurrency());
    if (seed > 0) {
        auto args = common;
        args.insert(args.end(), {"--seed-players", std::to_string(seed), "--seed-statistic", kStatistic});
        const auto start = Clock::now();
        int status = 0;
        waitpid(spawn(args, folder / "seed.log"), &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return fail(folder, folder / "seed.log", "seeding failed");
        std::printf("seeded %lld players on \"%s\" in %.1f s\n", static_cast<long long>(seed), kStatistic,
                    seconds);
    }

    auto args = common;
    args.insert(args.end(), {"--listen", "127.0.0.1:0", "--port-file", (folder / "port").string(),
                             "--log-level", "warn"});
    const pid_t pid = spawn(args, folder / "server.log");
    int port = 0;
    for (auto deadline = Clock::now() + kStartTimeout; Clock::now() < deadline && port == 0;) {
        std::ifstream in(folder / "port");
        if (!(in >> port)) {
            port = 0;
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return fail(folder, folder / "server.log", "the server stopped");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (port == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return fail(folder, folder / "server.log", "the server did not start");
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(port);

    // Every player starts at the same moment.
    std::vector<Samples> samples(static_cast<std::size_t>(players));
    std::barrier start_line(players + 1);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(players));
    for (int i = 0; i < players; ++i) {
        threads.emplace_back([&, i] {
            start_line.arrive_and_wait();
            simulate_player(address, "bench-device-" + std::to_string(getpid()) + "-" + std::to_string(i),
                            (i * 7919) % 100000, samples[static_cast<std::size_t>(i)]);
        });
    }
    start_line.arrive_and_wait();
    const auto started = Clock::now();
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();

    Samples all;
    for (auto& s : samples) {
        for (auto& [name, v] : s.ms) all.ms[name].insert(all.ms[name].end(), v.begin(), v.end());
        if (s.errors && all.errors == 0) all.first_error = s.first_error;
        all.errors += s.errors;
    }
    std::size_t requests = 0;
    std::vector<double> every;
    for (auto& [name, v] : all.ms) {
        requests += v.size();
        every.insert(every.end(), v.begin(), v.end());
    }
    std::printf("\n%d concurrent players: %zu requests in %.2f s = %.0f requests/s, %d errors\n", players,
                requests, wall, static_cast<double>(requests) / wall, all.errors);
    if (all.errors) std::printf("  first error: %s\n", all.first_error.c_str());
    all.ms["(all requests)"] = every;
    print_table(all.ms);

    // Top-20 reads on the board as it is now (a million players after --seed), one at a time.
    {
        online::BackendTransport t(address, kRequestTimeout);
        Samples reads;
        online::LoginResult login;
        timed(t, reads, "login", "/v1/login/device",
              online::LoginWithDeviceRequest{"bench-reader-device", true}, "", login);
        reads.ms.clear();
        online::GetLeaderboardResult top;
        std::size_t rows = 0;
        for (int i = 0; i < top_reads; ++i) {
            timed(t, reads, "top 20 (sequential)", "/v1/leaderboard/get",
                  online::GetLeaderboardRequest{kStatistic, 0, kTopCount}, login.session_ticket, top);
            rows = top.leaderboard.size();
        }
        std::printf("\ntop-20 reads, one client, board of %lld + %d players: %zu rows each, %d errors\n",
                    static_cast<long long>(seed), players, rows, reads.errors);
        print_table(reads.ms);
        all.errors += reads.errors;
    }

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    std::printf("\nserver stopped with status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return all.errors == 0 ? 0 : 1;
}
