// Hostile clients at the connection layer: each is refused or cut off before any handler runs, with short
// limits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace backend_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Short enough that the cases take well under a second each.
constexpr const char* kShortLimits = R"({
  "rate_limits": {"per_address": {"per_second": 0}, "per_session": {"per_second": 0}},
  "max_header_count": 20, "max_header_bytes": 2048, "max_request_line_bytes": 512,
  "max_body_bytes": 1024, "request_timeout_seconds": 0.4, "idle_timeout_seconds": 0.4,
  "max_connections": 24, "max_connections_per_address": 6, "threads": 4
})";

// A socket that speaks bytes, not HTTP, so that it can misbehave.
class RawClient {
  public:
    // With `source` the connection comes from that loopback address, which lets one machine play
    // several clients. Failures are recorded with ADD_FAILURE, as fatal assertions cannot be used
    // in a constructor.
    explicit RawClient(int port, const char* source = nullptr) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (source) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, source, &local.sin_addr);
            // Must come before connect(), which would otherwise choose the local address itself.
            // The port stays 0, so the system picks a free one.
            if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
                ADD_FAILURE() << "bind " << source;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "connect";
    }
    // Closing the socket is what gives the connection back, so a client holds its place under the
    // caps for as long as the object lives.
    ~RawClient() { close(fd_); }
    // A copy would close the same descriptor a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // false once the server has closed (or reset) the connection.
    bool send_text(const std::string& text) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; by default the signal
        // would end the whole test process. A partial send counts as failure too.
        return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    // Everything until the server closes, or until `wait` passes.
    std::string read_all(std::chrono::milliseconds wait) {
        std::string out;
        const auto deadline = Clock::now() + wait;
        while (Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // At least 1 ms: the time left can round down to 0, which would make the loop spin, or
            // be negative if the deadline has just passed, which would make poll() wait without
            // limit. A timeout or an error goes back to the deadline check.
            if (poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) continue;
            char buffer[4096];
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            // 0 is an orderly close, a negative result an error such as a reset; both mean the
            // server has ended the connection.
            if (n <= 0) {
                closed_ = true;
                break;
            }
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    // Becomes true only through read_all(), so a close by the server goes unnoticed until the next
    // read.
    bool closed() const { return closed_; }

  private:
    int fd_ = -1;
    bool closed_ = false;
};

// Status 0 stands for no HTTP/1.1 answer at all, which matches no expected status.
struct Answer {
    int status = 0;
    std::string code;
};

Answer parse_answer(const std::string& raw) {
    Answer a;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (raw.rfind("HTTP/1.1 ", 0) != 0) return a;
    // The prefix is nine characters long, so the three status digits start at index 9.
    a.status = std::stoi(raw.substr(9, 3));
    const auto body = raw.find("\r\n\r\n");
    if (body != std::string::npos) {
        // With exceptions switched off, a body that is not JSON gives a value that is no object,
        // and the code stays empty.
        auto j = nlohmann::json::parse(raw.substr(body + 4), nullptr, false);
        if (j.is_object()) a.code = j.value("Code", "");
    }
    return a;
}

// Leaves out the blank line that ends the headers, so that the caller can add more. The number
// keeps the names distinct.
std::string headers_block(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "X-Filler-" + std::to_string(i) + ": x\r\n";
    return out;
}

// The body in chunks of 7 bytes, as a chunked transfer sends it.
std::string chunked(const std::string& body) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); i += 7) {
        const std::string piece = body.substr(i, 7);
        char size[16];
        // The chunk size is written in hexadecimal, as the chunked format requires. A body of 46
        // bytes becomes six chunks of 7 and one of 4.
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    // A chunk of size zero ends the body.
    return out + "0\r\n\r\n";
}

class HostileClients : public ServerFixture {
  protected:
    std::string config() const override { return kShortLimits; }

    // Asks on a fresh connection, to show that the service still answers after what came before.
    // "Connection: close" lets read_all() return right after the answer instead of using up its
    // two seconds.
    void expect_alive() {
        RawClient c(server->port());
        ASSERT_TRUE(c.send_text("GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
        EXPECT_EQ(parse_answer(c.read_all(2000ms)).status, 200);
    }

    // The log holds one JSON object per line; lines that do not parse, or lack either field, are
    // passed over.
    int count_log_events(const std::string& event, const std::string& reason) {
        std::istringstream lines(server->log());
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event && j.value("reason", "") == reason) ++n;
        }
        return n;
    }
};

TEST_F(HostileClients, RequestsOverALimitAreRefusedBeforeAnyHandler) {
    // Has no closing blank line, so each case can add headers. Host already counts as one: 19
    // fillers make 20, the limit, and 20 fillers make 21.
    const std::string login = "POST /v1/login/device HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* what;
        std::string request;  // sent whole; the answer is read without sending more
        int status;
        const char* code;
    };
    // The limits are those of kShortLimits. In the oversized chunked body each chunk has 0x300 =
    // 768 bytes and would fit alone, but two make 1536, over 1024. Some requests never finish,
    // such as the 5000-byte request line without a line end, so the server has to answer from what
    // it has already received.
    const Case cases[] = {
        {"header flood", login + headers_block(500) + "\r\n", 431, "headers_too_large"},
        {"one header over the byte limit", login + "X-Big: " + std::string(4000, 'a') + "\r\n\r\n", 431,
         "headers_too_large"},
        {"headers at the count", login + headers_block(19) + "\r\n", 400,
         "malformed_json"},  // handled: no body
        {"headers one over the count", login + headers_block(20) + "\r\n", 431, "headers_too_large"},
        {"long request line", "GET /v1/" + std::string(1000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414,
         "request_line_too_long"},
        {"request line past the header limit", "GET /v1/" + std::string(5000, 'a'), 414,
         "request_line_too_long"},
        {"content length over the body limit", login + "Content-Length: 5000\r\n\r\n", 413,
         "payload_too_large"},
        {"huge content length", login + "Content-Length: 99999999999999999999\r\n\r\n", 400, "bad_request"},
        {"negative content length", login + "Content-Length: -1\r\n\r\n{}", 400, "bad_request"},
        {"malformed content length", login + "Content-Length: 12abc\r\n\r\n{}", 400, "bad_request"},
        {"two different content lengths", login + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400,
         "bad_request"},
        {"chunked body over the limit",
         login + "Transfer-Encoding: chunked\r\n\r\n" + "300\r\n" + std::string(0x300, 'a') + "\r\n" +
             "300\r\n" + std::string(0x300, 'a') + "\r\n0\r\n\r\n",
         413, "payload_too_large"},
        {"chunk size past the limit", login + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n", 413,
         "payload_too_large"},
        {"garbage request line", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400, "bad_request"},
        {"chunked body within the limit",
         login + "Transfer-Encoding: chunked\r\n\r\n" +
             chunked(R"({"DeviceId": "chunked-01", "CreateAccount": 1})"),
         400, "invalid_request"},  // reached the handler: CreateAccount 1 is not a boolean
    };
    for (const Case& c : cases) {
        RawClient client(server->port());
        // The result is ignored on purpose: the server may refuse and close before the whole
        // request has been sent.
        client.send_text(c.request);
        const Answer a = parse_answer(client.read_all(2000ms));
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.code, c.code) << c.what;
    }
    expect_alive();
}

TEST_F(HostileClients, SlowAndIdleClientsAreCutOffAtTheirDeadline) {
    struct Case {
        const char* what;
        std::string start;    // sent at once
        std::string trickle;  // then one byte every 50 ms
    };
    const Case cases[] = {
        {"idle connection", "", ""},
        {"slow header", "", "POST /v1/login/device HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(200, 'a')},
        {"slow body", "POST /v1/login/device HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\n",
         std::string(500, ' ')},
        {"idle after a request", "GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        RawClient client(server->port());
        const auto started = Clock::now();
        client.send_text(c.start);
        // Collected over the whole connection. The last check compares two absences: a 2xx answer
        // must be missing exactly when the case sent no GET.
        std::string seen;
        // The 3 s bound keeps a server that never closes from hanging the test; closed() then
        // fails the check after the loop.
        for (std::size_t i = 0; !client.closed() && Clock::now() - started < 3s; ++i) {
            if (i < c.trickle.size()) client.send_text(c.trickle.substr(i, 1));
            // Also sets the pace, since it waits its 50 ms when nothing arrives, and it is what
            // notices the close.
            seen += client.read_all(50ms);
        }
        const auto lasted = Clock::now() - started;
        EXPECT_TRUE(client.closed()) << c.what;
        // 0.4 s deadline; generous slack for a loaded machine, far below the trickle's 10 s.
        EXPECT_LT(lasted, 2s) << c.what;
        // The lower bound makes sure that the client was not cut off well before its deadline.
        EXPECT_GE(lasted, 300ms) << c.what;
        // Nothing but the one complete request was ever answered.
        EXPECT_EQ(seen.find("HTTP/1.1 2") == std::string::npos, c.start.find("GET") == std::string::npos)
            << c.what;
    }
    expect_alive();
}

// The same caps with timeouts long enough that held connections stay open however slowly a loaded
// machine runs the test (with the short idle timeout they could be cut before the extra ones came).
constexpr const char* kCapsWithLongTimeouts = R"({
  "rate_limits": {"per_address": {"per_second": 0}, "per_session": {"per_second": 0}},
  "request_timeout_seconds": 30, "idle_timeout_seconds": 30,
  "max_connections": 24, "max_connections_per_address": 6, "threads": 4
})";

// Inherits the log and health helpers, but starts the server with the other configuration.
class HostileConnectionCaps : public HostileClients {
  protected:
    std::string config() const override { return kCapsWithLongTimeouts; }

    // Closed connections leave the counts when the service has seen them go, a moment later.
    void expect_alive_soon() {
        const auto deadline = Clock::now() + 10s;
        // While the old connections still count, an attempt may be refused with 503 or fail to
        // send; either leads to another try with a new socket.
        for (;;) {
            RawClient c(server->port());
            if (c.send_text("GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") &&
                parse_answer(c.read_all(2000ms)).status == 200)
                return;
            // Checked after the attempt, so at least one is made however late it is.
            if (Clock::now() > deadline) break;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the service did not take a new connection after the held ones closed";
    }
};

TEST_F(HostileConnectionCaps, ConnectionsPastTheCapsAreRefusedAndLoggedOnce) {
    // The extra client sends nothing: the refusal has to come unasked, with status and code, and
    // be followed by a close. Without a source the client comes from 127.0.0.1.
    auto refused = [&](const char* source) {
        RawClient extra(server->port(), source);
        const Answer a = parse_answer(extra.read_all(1000ms));
        return a.status == 503 && a.code == "too_many_connections" && extra.closed();
    };
    {
        // Per address: 6 held from 127.0.0.1, then two more are refused.
        std::vector<std::unique_ptr<RawClient>> held;
        // Kept behind pointers because a RawClient can be neither copied nor moved.
        for (int i = 0; i < 6; ++i) held.push_back(std::make_unique<RawClient>(server->port()));
        std::this_thread::sleep_for(50ms);  // accepted by now
        EXPECT_TRUE(refused(nullptr));
        EXPECT_TRUE(refused(nullptr));
        // Another address still gets in.
        RawClient other(server->port(), "127.0.0.2");
        ASSERT_TRUE(other.send_text("GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n"));
        // The request does not ask for a close, so this read lasts its full 300 ms and leaves the
        // connection open.
        EXPECT_EQ(parse_answer(other.read_all(300ms)).status, 200);
    }
    // The held connections closed at the end of the block. They have to be out of the counts
    // before the next block fills the total, or some of its 24 would be refused.
    expect_alive_soon();
    {
        // In total: 24, from four addresses of six each; the next is refused whatever its address.
        std::vector<std::unique_ptr<RawClient>> held;
        // Each address reaches its own cap of six without passing it, so only the total of 24 can
        // cause the next refusal.
        for (const char* source : {"127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"})
            for (int i = 0; i < 6; ++i) held.push_back(std::make_unique<RawClient>(server->port(), source));
        std::this_thread::sleep_for(50ms);
        // Neither this address nor the next holds a connection, which rules out the cap per
        // address.
        EXPECT_TRUE(refused("127.0.0.7"));
        EXPECT_TRUE(refused("127.0.0.8"));
    }
    expect_alive_soon();
    // Each cap turned away two clients in its block but leaves a single log line, so a flood of
    // connections does not flood the log as well.
    EXPECT_EQ(count_log_events("connections_refused", "max_connections_per_address"), 1);
    EXPECT_EQ(count_log_events("connections_refused", "max_connections"), 1);
}

}  // namespace
}  // namespace backend_test
