// Load benchmark of wayfarer-server on loopback: SQLite and PostgreSQL side by side in one run.
//
//   server_load_bench [--players 1000] [--db sqlite] [--db postgresql://...] [--seed 1000000]
//                     [--trickle N] [--idle N] [--flood-headers 1000000] [--server PATH]
//
// For each storage the server is started next to the benchmark and measured in four runs:
//   players  - simulated players arrive spread over --arrival-ms, each on its own keep-alive
//              connection: log in (creating the account), submit "Best Players", read the top
//              20 and the data of the 20 players listed, pausing --think-ms between requests;
//   hostile  - the same with --trickle connections sending one header byte a second and
//              --idle kept-alive connections that sent one request and wait, plus the server's
//              memory while they are held (its own, and with the database file SQLite maps);
//   flood    - one client sending --flood-headers headers: the answer, how much was read, memory;
//   pages    - sequential top-20 reads and reads at position 900 000 (or 90 % down the board).
// With --seed the board first gets that many players directly in the database. The benchmark
// talks only to 127.0.0.1, runs a bounded number of requests and exits non-zero if any failed.
// For looking into a run: BENCH_LOG=info makes the server log every request with its handler
// time, and BENCH_KEEP=1 keeps the temporary folder (database and server log) afterwards.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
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
// Used both as the page size of every leaderboard read and as the number of player data reads each
// simulated player makes, so changing it also changes the request count per player.
constexpr int kTopCount = 20;
// Reached only on a large board: measure caps the position at 90 % of the expected number of
// players, so a run without --seed reads much nearer the top.
constexpr std::int64_t kDeepPosition = 900000;
constexpr auto kRequestTimeout = std::chrono::milliseconds(30000);
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kFloodTimeout = std::chrono::seconds(20);
// Growth that comes and goes between two samples does not show in the peak, so the reported peaks
// are lower bounds.
constexpr auto kMemorySampling = std::chrono::milliseconds(20);

struct Options {
    int players = 1000;
    int think_ms = 250;
    int arrival_ms = 1000;
    int trickle = -1;  // -1: as many as players
    // Shares the sentinel of trickle: a negative value is replaced by the player count in measure,
    // while 0 really means no connections.
    int idle = -1;
    std::int64_t seed = 0;
    std::int64_t flood_headers = 1000000;
    int page_reads = 500;
    int server_threads = 32;
    std::string server;
};

// Timings and failures of one client. Each thread fills its own instance without locking, and the
// instances are merged once the threads have been joined.
struct Samples {
    // Failed requests are timed too, so the number of values is the number of requests attempted,
    // not of those that succeeded.
    std::map<std::string, std::vector<double>> ms;  // per operation
    int errors = 0;
    std::string first_error;

    void merge(const Samples& other) {
        for (const auto& [name, v] : other.ms) ms[name].insert(ms[name].end(), v.begin(), v.end());
        // Tests the error count before adding to it, so the message kept is from the first merged
        // sample set that had an error. In run_players that is the lowest player number, not the
        // earliest failure in time.
        if (other.errors && errors == 0) first_error = other.first_error;
        errors += other.errors;
    }
};

struct Stats {
    std::size_t count = 0;
    double p50 = 0, p90 = 0, p99 = 0, max = 0;
};

// Takes the vector by value because it sorts it; callers keep their order. Empty input gives all
// zeros, which print_operations relies on for an operation one storage never ran.
Stats stats_of(std::vector<double> v) {
    Stats s;
    s.count = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    auto at = [&](double p) {
        // Rounds to the nearest rank on indices 0 to n-1. With 100 values p90 is 0.9 * 99 + 0.5 =
        // 89.6, so index 89, the 90th smallest; with 20 values p99 is 19.31, so index 19, which is
        // the maximum.
        return v[std::min(v.size() - 1,
                          static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
    };
    s.p50 = at(0.50);
    s.p90 = at(0.90);
    s.p99 = at(0.99);
    s.max = v.back();
    return s;
}

// What one storage measured, for the side-by-side tables.
struct Report {
    std::string kind;
    double seed_seconds = 0;
    Samples players, hostile;
    double players_wall = 0, hostile_wall = 0;
    // Kilobytes as /proc reports them; main divides by 1024 for the tables.
    long baseline_kb = 0, hostile_peak_kb = 0, hostile_peak_total_kb = 0;
    int trickle_open = 0, idle_open = 0, trickle_reconnects = 0;
    int flood_status = 0;
    double flood_ms = 0;
    std::int64_t flood_sent = 0;
    long flood_before_kb = 0, flood_peak_kb = 0, flood_after_kb = 0;
    Samples pages;
    std::int64_t deep_position = 0;
    std::size_t deep_rows = 0;
    // Failures outside the three sample sets, such as a failed start or a wrong flood answer,
    // until the end of measure adds the request errors on top. An early return leaves just the 1
    // set there.
    int errors = 0;
};

// The server's own memory (anonymous pages); with `total`, also the pages of the database file it
// maps, which belong to the system's page cache.
long resident_kb(pid_t pid, bool total = false) {
    // The status file has lines such as "RssAnon:    5120 kB". std::stol skips the blanks after
    // the field name and stops at the unit, giving 5120. A process that is gone or a missing field
    // gives 0, which cannot raise a peak.
    const std::string field = total ? "VmRSS:" : "RssAnon:";
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return 0;
}

// The server's peak resident memory while it runs, sampled.
class MemoryWatch {
  public:
    // The sampling thread starts inside the initializer list and uses the other members at once,
    // so thread_ has to stay the last member declared.
    explicit MemoryWatch(pid_t pid)
        : pid_(pid), thread_([this] {
              while (!done_) {
                  peak_ = std::max(peak_.load(), resident_kb(pid_));
                  peak_total_ = std::max(peak_total_.load(), resident_kb(pid_, true));
                  std::this_thread::sleep_for(kMemorySampling);
              }
          }) {}
    ~MemoryWatch() { stop(); }
    // Ends the sampling and takes one more reading, so memory still held at the end counts even if
    // the last sample missed it. Calling it again is harmless because of the joinable check, and
    // the destructor does just that.
    long stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return std::max(peak_.load(), resident_kb(pid_));
    }
    // Holds sampled values only, without the extra reading of stop(). Read it after stop(), when
    // the sampler can no longer change it.
    long peak_total() const { return peak_total_; }

  private:
    pid_t pid_;
    std::atomic<bool> done_{false};
    std::atomic<long> peak_{0};
    std::atomic<long> peak_total_{0};
    std::thread thread_;
};

// Raises the soft limit to the hard one, which needs no privileges. The hostile run with the
// default 1000 players holds about 3000 sockets on the client side alone. Limits pass through fork
// and exec, so calling this before the server is spawned raises the server's limit as well.
void raise_open_file_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Returns a blocking socket the caller must close, or -1. Close-on-exec keeps these sockets out of
// a server process spawned later.
int connect_loopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Runs the server binary with arguments, its standard error to `log`.
pid_t spawn(const std::vector<std::string>& args, const fs::path& log) {
    // The child allocates memory before execv, which is only sound if no other thread held the
    // allocator lock at the fork. Both calls in measure come while none of the threads started in
    // this program are running.
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::fopen(log.c_str(), "w");
        // The duplicate on descriptor 2 survives execv, so the server writes straight to the log
        // file. If the file could not be opened, its errors go to the benchmark's own standard
        // error.
        if (out) dup2(fileno(out), STDERR_FILENO);
        std::vector<char*> argv;
        argv.reserve(args.size());
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the flushing of stdio buffers copied from the
        // parent, which could otherwise print the benchmark's heading twice. The code 127 makes
        // the parent's status check fail.
        _exit(127);
    }
    return pid;
}

void show_log(const fs::path& log, const char* what) {
    std::fprintf(stderr, "%s; server log:\n", what);
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) std::fprintf(stderr, "  %s\n", line.c_str());
}

// Sends one request and records its duration under the name, whether it succeeded or not, so a
// timeout appears in the percentiles as well as in the error count. Only the first failure keeps
// its message; the return value tells the caller whether the result is filled.
template <typename Result, typename Request>
bool timed(online::BackendTransport& t, Samples& s, const char* name, const char* path,
           const Request& request, const std::string& ticket, Result& result) {
    online::BackendError error;
    const auto start = Clock::now();
    const bool ok = t.Call(path, request, ticket, result, error);
    s.ms[name].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!ok && s.errors++ == 0) s.first_error = std::string(name) + ": " + error.Report();
    return ok;
}

// One player's whole session over a single transport: 23 requests with 22 pauses between them. At
// the default 250 ms the pauses alone take 5.5 s, which sets the floor for the wall time of a run.
void simulate_player(const std::string& address, const std::string& device, int value, int think_ms,
                     Samples& s) {
    online::BackendTransport t(address, kRequestTimeout);
    const auto think = [&] {
        if (think_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(think_ms));
    };
    online::LoginResult login;
    // Everything after this needs the session ticket, so a failed login ends the player with one
    // error instead of 23.
    if (!timed(t, s, "login", "/v1/login/device", online::LoginWithDeviceRequest{device, true}, "", login))
        return;
    const std::string& ticket = login.session_ticket;
    think();
    online::UpdatePlayerStatisticsResult updated;
    timed(t, s, "submit statistic", "/v1/statistics/update",
          online::UpdatePlayerStatisticsRequest{{{kStatistic, value}}}, ticket, updated);
    think();
    online::GetLeaderboardResult top;
    timed(t, s, "top 20", "/v1/leaderboard/get", online::GetLeaderboardRequest{kStatistic, 0, kTopCount},
          ticket, top);
    for (int i = 0; i < kTopCount; ++i) {
        think();
        // When the board has fewer than 20 rows, or the read failed, the player reads its own data
        // for the missing places. With 5 rows, i = 5 to 19 do so, which keeps the request count
        // the same on an empty and a full board.
        const std::string id = i < static_cast<int>(top.leaderboard.size())
                                   ? top.leaderboard[static_cast<std::size_t>(i)].player_id
                                   : login.player_id;
        online::GetPlayerDataResult data;
        timed(t, s, "player data", "/v1/player/data/get", online::GetPlayerDataRequest{id, {}}, ticket, data);
    }
}

// All players, arriving evenly over the arrival window; returns the wall time.
double run_players(const std::string& address, const Options& o, const std::string& tag, Samples& all) {
    // One slot per thread, sized before any thread starts, so threads write without a lock and no
    // reallocation moves a slot under them.
    std::vector<Samples> samples(static_cast<std::size_t>(o.players));
    // The extra participant is the calling thread. No player gets past the barrier until every
    // thread exists, so thread creation is not part of the measured time.
    std::barrier start_line(o.players + 1);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(o.players));
    Clock::time_point started;
    for (int i = 0; i < o.players; ++i) {
        threads.emplace_back([&, i] {
            start_line.arrive_and_wait();
            // Player i starts i / players of the way into the window: with 1000 players over 1000
            // ms, player 250 starts after 250 000 microseconds. The product is computed in 64
            // bits, since 60 000 ms times 1000 times 4999 does not fit an int.
            std::this_thread::sleep_until(
                started +
                std::chrono::microseconds(static_cast<std::int64_t>(o.arrival_ms) * 1000 * i / o.players));
            // The tag and process id make the device names new for each run, so both player runs
            // create accounts instead of logging in to old ones; the board size computed in
            // measure counts on this. The statistic spreads the players over the board: player 13
            // submits 102 947 % 100 000 = 2947. As 7919 shares no factor with 100 000, no two
            // players of a run submit the same value.
            simulate_player(address,
                            "bench-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(i),
                            (i * 7919) % 100000, o.think_ms, samples[static_cast<std::size_t>(i)]);
        });
    }
    // Has to be set before this thread arrives at the barrier: the players read it right after
    // being released, and the barrier is what makes the write visible to them.
    started = Clock::now();
    start_line.arrive_and_wait();
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    for (const auto& s : samples) all.merge(s);
    return wall;
}

// Connections that send one byte of a header line a second, reconnecting when the server cuts them.
class Tricklers {
  public:
    // Failed connections are stored as -1 and tried again by the loop. The thread starts only once
    // the list is complete, so the vector never grows while it is being walked.
    Tricklers(int port, int count) : port_(port) {
        for (int i = 0; i < count; ++i) fds_.push_back(connect_loopback(port));
        thread_ = std::thread([this] { loop(); });
    }
    ~Tricklers() {
        // The loop replaces descriptors in the list, so the thread must be joined before they are
        // closed. The wait is short because the loop checks the flag between its 100 ms naps.
        done_ = true;
        thread_.join();
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    int open() const {
        return static_cast<int>(std::count_if(fds_.begin(), fds_.end(), [](int fd) { return fd >= 0; }));
    }
    int reconnects() const { return reconnects_; }

  private:
    void loop() {
        static const std::string kRequest = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        // One position for all connections, advanced once per pass. The text is 50 bytes long, so
        // after about 50 seconds each pass sends another letter of the X-Slow value; the blank
        // line that would end the headers is never sent.
        std::size_t sent = 0;
        while (!done_) {
            for (int& fd : fds_) {
                const char byte = sent < kRequest.size() ? kRequest[sent] : 'a';
                // Non-blocking, so one connection with a full send buffer cannot hold up the
                // others, and without a signal when the server has closed it. Any result other
                // than one byte sent leads to a reconnect.
                if (fd < 0 || send(fd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL) != 1) {
                    if (fd >= 0) close(fd);
                    fd = connect_loopback(port_);
                    // Counts attempts, not successes: a connection that cannot be opened adds one
                    // on every pass.
                    ++reconnects_;
                }
            }
            ++sent;
            // The second between bytes is slept in ten steps so that the destructor does not have
            // to wait for all of it.
            for (int i = 0; i < 10 && !done_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    int port_;
    std::vector<int> fds_;
    std::atomic<bool> done_{false};
    std::atomic<int> reconnects_{0};
    std::thread thread_;
};

// Kept-alive connections that made one request each and then wait.
class IdleConnections {
  public:
    // Opens the connections one after another and keeps only those answered with status 200, so
    // open() tells how many the server really served, which can be below the count asked for.
    IdleConnections(int port, int count) {
        static const std::string kRequest = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        for (int i = 0; i < count; ++i) {
            const int fd = connect_loopback(port);
            if (fd < 0) continue;
            // Without a receive timeout, a server that accepts but does not answer would block the
            // constructor forever.
            timeval timeout{5, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            char reply[1024];
            // The first 12 characters, "HTTP/1.1 200", are enough to judge the reply. The rest of
            // it may stay unread, as nothing more is asked on this connection.
            if (send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(kRequest.size()) &&
                recv(fd, reply, sizeof reply, 0) > 12 && std::strncmp(reply, "HTTP/1.1 200", 12) == 0)
                fds_.push_back(fd);
            else
                close(fd);
        }
    }
    ~IdleConnections() {
        for (int fd : fds_) close(fd);
    }
    int open() const { return static_cast<int>(fds_.size()); }

  private:
    std::vector<int> fds_;
};

// One request with `headers` header lines, sent as fast as the server reads; the status of the answer.
int flood_headers(int port, std::int64_t headers, std::int64_t& sent) {
    const int fd = connect_loopback(port);
    if (fd < 0) return 0;
    // Sends must not block: while the server has stopped reading, the loop still has to notice its
    // answer and the deadline.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string chunk;
    std::int64_t queued = 0;
    std::string pending = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string answer;
    sent = 0;
    const auto deadline = Clock::now() + kFloodTimeout;
    while (Clock::now() < deadline) {
        // Refills only after the previous batch has gone, so the client never holds the whole
        // request in memory. For 10 000 headers the batches are 4096, 4096 and 1808 lines, the
        // last one followed by the blank line that ends the request.
        if (pending.empty() && queued < headers) {
            for (int i = 0; i < 4096 && queued < headers; ++i, ++queued)
                pending += "X-Flood-" + std::to_string(queued) + ": 1\r\n";
            if (queued == headers) pending += "\r\n";
        }
        // Asks for writability only while there is something to send. Otherwise poll would return
        // at once every time and the wait for the answer would spin.
        pollfd p{fd, static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        // Reading comes before the check for a hang-up below, so an answer that arrives together
        // with the closing of the connection is still taken. The status line is all that is
        // needed, so the first line end stops the loop.
        if (p.revents & POLLIN) {
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
            if (n <= 0 || answer.find("\r\n") != std::string::npos) break;
        }
        if (p.revents & POLLOUT) {
            const ssize_t n = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                pending.erase(0, static_cast<std::size_t>(n));
            } else if (errno != EAGAIN) {
                break;
            }
        }
        if (p.revents & (POLLERR | POLLHUP)) break;
    }
    close(fd);
    // The code follows the 9 characters of "HTTP/1.1 ", so an answer starting with "HTTP/1.1 431"
    // gives 431.
    return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
}

// The member pointer selects which run of each report to print, so one function serves all three
// tables.
void print_operations(const std::vector<Report>& reports, Samples Report::*which, const char* title) {
    std::printf("\n%s: per operation, ms (p50 / p90 / p99 / max)\n", title);
    std::printf("  %-18s", "operation");
    for (const auto& r : reports) std::printf(" | %-36s", r.kind.c_str());
    std::printf("\n");
    // The union of the operation names over all storages, so each has a cell in every row even if
    // its run failed early. The "(all requests)" row comes first because the parenthesis sorts
    // before letters.
    std::map<std::string, int> names;
    for (const auto& r : reports)
        for (const auto& [name, v] : (r.*which).ms) names[name] = 1;
    names["(all requests)"] = 1;
    for (const auto& [name, unused] : names) {
        std::printf("  %-18s", name.c_str());
        for (const auto& r : reports) {
            std::vector<double> v;
            if (name == "(all requests)") {
                // Pools the raw timings of all operations, since percentiles of the whole cannot
                // be derived from the percentiles of its parts.
                for (const auto& [n, values] : (r.*which).ms) v.insert(v.end(), values.begin(), values.end());
            } else if (auto it = (r.*which).ms.find(name); it != (r.*which).ms.end()) {
                v = it->second;
            }
            const Stats s = stats_of(v);
            std::printf(" | %6zu: %6.2f %6.2f %6.2f %7.2f", s.count, s.p50, s.p90, s.p99, s.max);
        }
        std::printf("\n");
    }
}

// One storage: seed, start the server, the four runs, stop. Errors are counted in the report.
Report measure(const std::string& db, const Options& o, const fs::path& folder) {
    Report r;
    r.kind = db == "sqlite" ? "SQLite" : "PostgreSQL";
    const std::string database = db == "sqlite" ? "sqlite:" + (folder / "bench.db").string() : db;
    // No rate limits and no per-address cap: every client comes from one loopback address.
    std::ofstream(folder / "config.json")
        << R"({"rate_limits": {"per_address": {"per_second": 0}, "per_session": {"per_second": 0}},
              "max_connections_per_address": 0, "max_connections": 12000, "idle_timeout_seconds": 120,
              "threads": )"
        << o.server_threads << R"(, "db_connections": 16, "io_threads": 4})";
    const std::vector<std::string> common = {o.server, "--db", database, "--config",
                                             (folder / "config.json").string()};

    if (o.seed > 0) {
        auto args = common;
        args.insert(args.end(), {"--seed-players", std::to_string(o.seed), "--seed-statistic", kStatistic});
        const auto start = Clock::now();
        int status = 0;
        // The seeding run is a process of its own that must end before the server is started.
        // Being killed by a signal counts as a failure just like a non-zero exit code.
        waitpid(spawn(args, folder / "seed.log"), &status, 0);
        r.seed_seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            show_log(folder / "seed.log", "seeding failed");
            r.errors = 1;
            return r;
        }
    }

    auto args = common;
    // Port 0 lets the system choose a free port, so parallel runs do not collide. The file is how
    // the chosen number gets back here.
    args.insert(args.end(), {"--listen", "127.0.0.1:0", "--port-file", (folder / "port").string(),
                             "--log-level", std::getenv("BENCH_LOG") ? std::getenv("BENCH_LOG") : "warn"});
    // Must come before the spawn: a leftover file would be read as the new server's port, and
    // removing it later could delete the real one.
    fs::remove(folder / "port");
    const pid_t pid = spawn(args, folder / "server.log");
    int port = 0;
    for (auto deadline = Clock::now() + kStartTimeout; Clock::now() < deadline && port == 0;) {
        std::ifstream in(folder / "port");
        if (!(in >> port)) {
            port = 0;
            // The server has already exited, so there is no point in waiting out the 60 seconds.
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (port == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        show_log(folder / "server.log", "the server did not start");
        r.errors = 1;
        return r;
    }
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    r.baseline_kb = resident_kb(pid);

    r.players_wall = run_players(address, o, "a", r.players);
    {
        // Built before the players start and destroyed in reverse order at the end of the block,
        // so the connections are held for the whole player run and are gone before the flood.
        Tricklers tricklers(port, o.trickle < 0 ? o.players : o.trickle);
        IdleConnections idle(port, o.idle < 0 ? o.players : o.idle);
        MemoryWatch memory(pid);
        r.trickle_open = tricklers.open();
        r.idle_open = idle.open();
        r.hostile_wall = run_players(address, o, "b", r.hostile);
        // stop() first, since it joins the sampler; then peak_total() is final.
        r.hostile_peak_kb = memory.stop();
        r.hostile_peak_total_kb = memory.peak_total();
        r.trickle_reconnects = tricklers.reconnects();
    }
    if (o.flood_headers > 0) {
        // Gives the server a moment to drop the connections just closed, so that their memory does
        // not count in the figure before the flood.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        r.flood_before_kb = resident_kb(pid);
        MemoryWatch memory(pid);
        const auto start = Clock::now();
        r.flood_status = flood_headers(port, o.flood_headers, r.flood_sent);
        r.flood_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        r.flood_peak_kb = memory.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the server's linger
        r.flood_after_kb = resident_kb(pid);
        // 431 is the HTTP status for request headers that are too large. Anything else is an
        // error, including the 0 of no answer, and so is a 200 if --flood-headers is set low
        // enough for the server to accept.
        if (r.flood_status != 431) ++r.errors;
    }
    {
        online::BackendTransport t(address, kRequestTimeout);
        online::LoginResult login;
        timed(t, r.pages, "login", "/v1/login/device",
              online::LoginWithDeviceRequest{"bench-reader-device", true}, "", login);
        // Drops the login timing so the table holds only page reads; a login error stays counted.
        r.pages.ms.clear();
        // The seeded players plus the new accounts of two player runs. With a seed of 1 000 000
        // and 1000 players that is 1 002 000, of which 90 % is 901 800, so the position is capped
        // at 900 000. Without a seed it is 2000 and the position 1800.
        const std::int64_t board = o.seed + 2 * o.players;
        r.deep_position = std::min<std::int64_t>(kDeepPosition, board * 9 / 10);
        online::GetLeaderboardResult page;
        // The two reads alternate, so a slow spell of the machine affects both rather than just
        // one of them.
        for (int i = 0; i < o.page_reads; ++i) {
            timed(t, r.pages, "top 20", "/v1/leaderboard/get",
                  online::GetLeaderboardRequest{kStatistic, 0, kTopCount}, login.session_ticket, page);
            timed(t, r.pages, "page far down", "/v1/leaderboard/get",
                  online::GetLeaderboardRequest{kStatistic, static_cast<int>(r.deep_position), kTopCount},
                  login.session_ticket, page);
            r.deep_rows = page.leaderboard.size();
        }
        // An empty last page means the position lay past the end of the board or the read failed,
        // and the timings would not describe a real page.
        if (r.deep_rows == 0) ++r.errors;
    }

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The server has to answer SIGTERM by exiting with code 0; a crash during shutdown therefore
    // fails the benchmark.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        show_log(folder / "server.log", "the server did not stop cleanly");
        ++r.errors;
    }
    r.errors += r.players.errors + r.hostile.errors + r.pages.errors;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"wayfarer-server load benchmark (loopback only)"};
    Options o;
    std::vector<std::string> dbs = {"sqlite"};
    // Taken relative to the benchmark's own path: started as build/server_load_bench, it looks for
    // build/server/wayfarer-server.
    o.server = (fs::path(argv[0]).parent_path() / "server" / "wayfarer-server").string();
    app.add_option("--players", o.players, "concurrent simulated players")
        ->capture_default_str()
        ->check(CLI::Range(1, 5000));
    app.add_option("--think-ms", o.think_ms, "pause of each player between its requests")
        ->capture_default_str()
        ->check(CLI::Range(0, 10000));
    app.add_option("--arrival-ms", o.arrival_ms, "the players arrive evenly over this time")
        ->capture_default_str()
        ->check(CLI::Range(0, 60000));
    app.add_option("--db", dbs,
                   "sqlite (a temporary file) or a postgresql:// address of an empty database; repeat "
                   "for side by side")
        ->capture_default_str();
    app.add_option("--seed", o.seed, "players put on the board directly in the database first")
        ->check(CLI::Range(0, 10000000));
    // No default is shown in the help for this and --idle, as it would read -1. The range check
    // applies to values given on the command line, so the sentinel itself passes.
    app.add_option("--trickle", o.trickle,
                   "connections trickling one header byte a second (default: --players)")
        ->check(CLI::Range(0, 5000));
    app.add_option("--idle", o.idle, "idle kept-alive connections (default: --players)")
        ->check(CLI::Range(0, 5000));
    app.add_option("--flood-headers", o.flood_headers, "headers in the flood request (0: no flood)")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000000));
    app.add_option("--page-reads", o.page_reads, "sequential reads of each page")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("--server-threads", o.server_threads, "worker threads of the server")
        ->capture_default_str();
    app.add_option("--server", o.server, "path of wayfarer-server")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    raise_open_file_limit();
    // A write to a connection the server has closed then returns an error that can be counted
    // instead of ending the benchmark. Ignored signals stay ignored across execv, so the server
    // starts with this setting too.
    std::signal(SIGPIPE, SIG_IGN);

    std::printf(
        "wayfarer-server load benchmark: %d players (think %d ms, arriving over %d ms), %d server threads, "
        "%u cores\n",
        o.players, o.think_ms, o.arrival_ms, o.server_threads, std::thread::hardware_concurrency());
    std::vector<Report> reports;
    // Storages are measured strictly one after another, each with its own folder and server
    // process, so they do not compete for the machine.
    for (const std::string& db : dbs) {
        const fs::path folder = fs::temp_directory_path() / ("wayfarer-bench-" + std::to_string(getpid()) +
                                                             "-" + std::to_string(reports.size()));
        fs::create_directories(folder);
        reports.push_back(measure(db, o, folder));
        // With an error code the removal does not throw, so a failed cleanup cannot lose the
        // results already measured.
        std::error_code ignored;
        if (!std::getenv("BENCH_KEEP")) fs::remove_all(folder, ignored);
    }

    int errors = 0;
    for (const auto& r : reports) errors += r.errors;
    std::printf("\n%-46s", "");
    for (const auto& r : reports) std::printf(" | %-36s", r.kind.c_str());
    std::printf("\n");
    // Prints one line with a cell per storage; value turns a report into the cell's text.
    auto row = [&](const char* label, auto value) {
        std::printf("%-46s", label);
        for (const auto& r : reports) std::printf(" | %-36s", value(r).c_str());
        std::printf("\n");
    };
    auto format = [](const char* f, auto... v) {
        // Longer text is cut at 127 characters, which also bounds the title of the pages table.
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, f, v...);
        return std::string(buffer);
    };
    if (o.seed > 0)
        row("seeding", [&](const Report& r) {
            return format("%lld players in %.1f s", static_cast<long long>(o.seed), r.seed_seconds);
        });
    row("players run", [&](const Report& r) {
        std::size_t n = 0;
        for (const auto& [name, v] : r.players.ms) n += v.size();
        return format("%zu requests in %.2f s, %d errors", n, r.players_wall, r.players.errors);
    });
    row("hostile run: trickling / idle connections", [&](const Report& r) {
        return format("%d / %d open, %d reconnects", r.trickle_open, r.idle_open, r.trickle_reconnects);
    });
    row("hostile run", [&](const Report& r) {
        std::size_t n = 0;
        for (const auto& [name, v] : r.hostile.ms) n += v.size();
        return format("%zu requests in %.2f s, %d errors", n, r.hostile_wall, r.hostile.errors);
    });
    row("server memory: at start / peak in hostile run", [&](const Report& r) {
        return format("%.1f / %.1f MB", r.baseline_kb / 1024.0, r.hostile_peak_kb / 1024.0);
    });
    row("  peak with the mapped database file",
        [&](const Report& r) { return format("%.1f MB", r.hostile_peak_total_kb / 1024.0); });
    if (o.flood_headers > 0) {
        row("header flood: answer, time, bytes sent", [&](const Report& r) {
            return format("%d in %.1f ms, %lld bytes", r.flood_status, r.flood_ms,
                          static_cast<long long>(r.flood_sent));
        });
        row("header flood: memory before / peak / after", [&](const Report& r) {
            return format("%.1f / %.1f / %.1f MB", r.flood_before_kb / 1024.0, r.flood_peak_kb / 1024.0,
                          r.flood_after_kb / 1024.0);
        });
    }
    print_operations(reports, &Report::players, "players run");
    print_operations(reports, &Report::hostile, "hostile run (trickling and idle connections held)");
    // The position follows from the options alone, so the first storage stands for all, unless it
    // failed early and shows 0. The row count is also that of the first storage.
    const std::string pages_title =
        format("pages, one client, sequential (far down: position %lld, %zu rows)",
               static_cast<long long>(reports.empty() ? 0 : reports[0].deep_position),
               reports.empty() ? std::size_t{0} : reports[0].deep_rows);
    print_operations(reports, &Report::pages, pages_title.c_str());
    for (const auto& r : reports)
        if (r.players.errors + r.hostile.errors + r.pages.errors)
            std::printf("%s first error: %s%s%s\n", r.kind.c_str(), r.players.first_error.c_str(),
                        r.hostile.first_error.c_str(), r.pages.first_error.c_str());
    std::printf("\n%s\n", errors == 0 ? "no errors" : "ERRORS");
    return errors == 0 ? 0 : 1;
}
