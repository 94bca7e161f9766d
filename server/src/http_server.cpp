// HttpServer: the event-driven HTTP/1.1 connection layer (Boost.Beast on Asio) with its limits.
#include "http_server.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unordered_map>

namespace backend {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using error_code = beast::error_code;

// Serves HTTP/1.1 over TCP: each connection is read asynchronously under size and time limits, and
// a complete request goes to a handler on a worker pool. State counts and accepts connections; a
// Connection then chains its own steps from wait through header, body, dispatch and answer, and
// either waits again or lingers and closes. Each pending step holds a shared pointer to its
// Connection, so the object dies and gives back its count once no step is left. Workers get a
// request moved out of the parser and post the response back to the connection's loop. bind must
// succeed before run, which blocks until stop.
constexpr auto kLingerTime = std::chrono::seconds(1);  // to let a refused client read its answer
constexpr std::size_t kLingerBytes = 4 * 1024 * 1024;  // at most this much is read and dropped meanwhile
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);  // when the process is out of descriptors
constexpr double kLogAgainBelow = 0.9;  // a cap is logged again once use falls under 90 % of it

// The size check comes first because this form of std::equal reads as many characters from b as a
// has. The casts matter too: tolower is undefined for a negative char.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Keeps fractions of a second, so a limit of 0.5 becomes 500 ms; the cast cuts off what is finer
// than a clock tick.
std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

// Why the parser stopped before the handler could see the request.
enum class Refusal { None, HeaderCount, RequestLine };

// Collects one request while holding it to the limits; a fresh parser per request.
class RequestParser : public http::basic_parser<true> {
  public:
    explicit RequestParser(const HttpLimits& limits) : limits_(limits) {
        header_limit(static_cast<std::uint32_t>(limits.max_header_bytes));
        body_limit(limits.max_body_bytes);
    }

    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Tells refuse whether a size limit was hit inside the request line or after it.
    bool saw_request_line = false;
    bool expects_continue = false;
    Refusal refusal = Refusal::None;

  private:
    // The 12 is two spaces, eight characters of version and the CRLF. Under the default limit of
    // 4096 a GET may carry a target of 4081 characters, since 3 + 4081 + 12 is exactly 4096 and
    // one more is refused.
    void on_request_impl(http::verb, beast::string_view method_text, beast::string_view target_text, int,
                         error_code& ec) override {
        saw_request_line = true;
        // "METHOD SP target SP HTTP/1.1 CRLF"
        if (method_text.size() + target_text.size() + 12 > limits_.max_request_line_bytes) {
            refusal = Refusal::RequestLine;
            // Setting ec stops the parser. Beast's own header_limit code is borrowed here and for
            // the header count, so refuse handles them in one branch and uses refusal to tell them
            // apart.
            ec = http::error::header_limit;
            return;
        }
        // The views point into the parser's input and hold only during this call, hence the
        // copies.
        method.assign(method_text.data(), method_text.size());
        target.assign(target_text.data(), target_text.size());
    }
    void on_response_impl(int, beast::string_view, int, error_code&) override {}
    void on_field_impl(http::field name, beast::string_view name_text, beast::string_view value,
                       error_code& ec) override {
        // Checked before the append: with a limit of 64 the 64th header is stored and the 65th
        // refused.
        if (headers.size() >= limits_.max_header_count) {
            refusal = Refusal::HeaderCount;
            ec = http::error::header_limit;
            return;
        }
        if (name == http::field::expect &&
            iequals(std::string_view(value.data(), value.size()), "100-continue"))
            expects_continue = true;
        // Repeated names are all kept in order of arrival, which HttpRequest::header relies on to
        // return the last one.
        headers.emplace_back(std::string(name_text), std::string(value));
    }
    void on_header_impl(error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
        // A length is present only with Content-Length. The client chooses that number, so the
        // minimum keeps a huge claim from reserving more than max_body_bytes.
        if (length)
            body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*length, limits_.max_body_bytes)));
    }
    std::size_t on_body_impl(beast::string_view piece, error_code&) override {
        body.append(piece.data(), piece.size());
        return piece.size();
    }
    void on_chunk_header_impl(std::uint64_t, beast::string_view, error_code&) override {}
    // Pieces arrive here without their chunk framing, so a chunked body ends up the same as one
    // sent with Content-Length. The return value tells the parser that the whole piece was
    // consumed.
    std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view piece, error_code&) override {
        body.append(piece.data(), piece.size());
        return piece.size();
    }
    void on_finish_impl(error_code&) override {}

    const HttpLimits& limits_;
};

}  // namespace

// nlohmann::json sorts object keys, so the text lists Code, Message, Status whatever the order
// here. dump throws if a string is not valid UTF-8.
std::string error_body(int status, const std::string& code, const std::string& message) {
    return nlohmann::json{{"Status", status}, {"Code", code}, {"Message", message}}.dump();
}

// Walking backwards makes the last duplicate win. An empty result can also mean a header sent with
// no value; has_header tells the two apart.
std::string HttpRequest::header(std::string_view name) const {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (iequals(it->first, name)) return it->second;
    return {};
}

bool HttpRequest::has_header(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return iequals(h.first, name); });
}

// Members are initialised in the order they are declared, not in that of the constructor's list:
// io_threads is raised to at least 1 before make_loops reads it, and loops[0] must exist before
// acceptor and accept_retry bind to it. Keep that order when adding members.
struct HttpServer::State {
    State(HttpLimits l, int io, int workers_count, Handler h, StructuredLog& lg)
        : limits(l),
          io_threads(std::max(1, io)),
          handler(std::move(h)),
          log(lg),
          loops(make_loops(io_threads)),
          acceptor(*loops[0]),
          accept_retry(*loops[0]),
          workers(static_cast<std::size_t>(std::max(1, workers_count))) {}

    // The 1 tells Asio that a single thread will run each loop, which run keeps to. The pointers
    // are needed because an io_context cannot be moved.
    static std::vector<std::unique_ptr<net::io_context>> make_loops(int count) {
        std::vector<std::unique_ptr<net::io_context>> out;
        for (int i = 0; i < count; ++i) out.push_back(std::make_unique<net::io_context>(1));
        return out;
    }

    // Counts held connections; refuses past either cap and says so once per episode.
    bool admit(const std::string& address);
    void release(const std::string& address);
    void accept();
    void refuse(tcp::socket& socket);

    HttpLimits limits;
    int io_threads;
    Handler handler;
    StructuredLog& log;

    std::mutex mutex;  // guards the counts below
    int open_connections = 0;
    bool total_cap_logged = false;
    struct AddressCount {
        int open = 0;
        bool logged = false;
    };
    // Filled only when the per-address cap is on, and an entry goes with its last connection, so
    // the map does not grow with addresses seen in the past.
    std::unordered_map<std::string, AddressCount> per_address;

    // Declared after everything a connection touches as it is destroyed.
    // One event loop per I/O thread, connections dealt out in turn: no loop is
    // shared between threads, so none of them waits on another's lock.
    std::vector<std::unique_ptr<net::io_context>> loops;
    // Needs no lock: accept first runs before the loop threads start, and afterwards from handlers
    // on loop 0.
    std::size_t next_loop = 0;
    tcp::acceptor acceptor;
    net::steady_timer accept_retry;
    net::thread_pool workers;
    std::atomic<bool> stopping{false};
};

namespace {

// One client connection: idle wait, request read under the limits, handler on a worker, answer.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(HttpServer::State& server, tcp::socket socket, std::string address)
        : server_(server),
          stream_(std::move(socket)),
          address_(std::move(address)),
          buffer_(server.limits.max_header_bytes + 1) {}
    ~Connection();

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object.
    void start() { wait_for_request(); }

  private:
    void wait_for_request();
    void read_header();
    void read_body();
    void dispatch();
    void answer(HttpResponse response, bool keep_alive);
    void refuse(const error_code& ec);
    void linger();
    void drain();

    HttpServer::State& server_;
    beast::tcp_stream stream_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    // A member, not a local, because async_write reads from it until the write completes.
    std::optional<http::response<http::string_body>> response_;
    std::array<char, 4096> scratch_{};
    std::size_t drained_ = 0;
};

// Undoes the count taken by admit. A socket that was refused never becomes a Connection, so it is
// not released either.
Connection::~Connection() {
    server_.release(address_);
}

void Connection::wait_for_request() {
    // A Beast parser handles a single message, so each request on a kept-alive connection starts
    // with a new one.
    parser_.emplace(server_.limits);
    if (buffer_.size() > 0) {  // the next request is already here (pipelined)
        read_header();
        return;
    }
    // Idle: a kept-alive connection holds a buffer and a socket, never a worker.
    stream_.expires_after(seconds(server_.limits.idle_timeout_seconds));
    // scratch_ only lends its size here; the bytes go straight into buffer_. With the default
    // limits the room is 4096.
    const std::size_t room = std::min<std::size_t>(scratch_.size(), buffer_.max_size() - buffer_.size());
    stream_.async_read_some(buffer_.prepare(room), [self = shared_from_this()](error_code ec, std::size_t n) {
        if (ec) return;  // closed, reset or idle too long: the socket goes with the connection
        self->buffer_.commit(n);
        self->read_header();
    });
}

void Connection::read_header() {
    // One deadline for the whole request, header and body, however slowly it trickles.
    stream_.expires_after(seconds(server_.limits.request_timeout_seconds));
    http::async_read_header(
        stream_, buffer_, *parser_, [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->refuse(ec);
            // A client that sent Expect holds its body back until told to go on. If the request
            // has no body, the parser is already done and no interim answer is due. The text is
            // static because it must outlive the asynchronous write.
            if (self->parser_->expects_continue && !self->parser_->is_done()) {
                static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                net::async_write(self->stream_, net::buffer(kContinue), [self](error_code wec, std::size_t) {
                    if (wec) return;
                    self->read_body();
                });
                return;
            }
            self->read_body();
        });
}

void Connection::read_body() {
    // A request without a body is complete after its header, so nothing more is read. Otherwise
    // the deadline set in read_header keeps running through the body.
    if (parser_->is_done()) return dispatch();
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](error_code ec, std::size_t) {
        if (ec) return self->refuse(ec);
        self->dispatch();
    });
}

void Connection::dispatch() {
    // The time a handler takes is not the client's fault, so no deadline runs until answer sets
    // one for the write.
    stream_.expires_never();
    auto request = std::make_shared<HttpRequest>();
    RequestParser& p = *parser_;
    request->method = std::move(p.method);
    // For "/v1/a?b=1" the mark is at 5 and the path becomes "/v1/a"; the query is dropped.
    const auto query = p.target.find('?');
    request->path = query == std::string::npos ? std::move(p.target) : p.target.substr(0, query);
    request->headers = std::move(p.headers);
    request->body = std::move(p.body);
    request->remote_addr = address_;
    request->received = std::chrono::steady_clock::now();
    const bool keep_alive = p.keep_alive();
    net::post(server_.workers, [self = shared_from_this(), request, keep_alive] {
        HttpResponse response;
        try {
            response = self->server_.handler(*request);
        } catch (const std::exception&) {
            response = {500, error_body(500, "internal_error", "internal error"), {}};
        }
        // Hands the response back to the connection's loop, because the stream must not be used
        // from a worker thread.
        net::post(self->stream_.get_executor(), [self, response = std::move(response), keep_alive]() mutable {
            self->answer(std::move(response), keep_alive);
        });
    });
}

void Connection::answer(HttpResponse response, bool keep_alive) {
    response_.emplace(static_cast<http::status>(response.status), 11);
    auto& res = *response_;
    res.set(http::field::content_type, "application/json");
    // set replaces a field of the same name, so a handler can override the content type, and of
    // two equal names in its list the last remains.
    for (auto& [name, value] : response.headers) res.set(name, value);
    res.body() = std::move(response.body);
    res.keep_alive(keep_alive && !server_.stopping);
    // Derives Content-Length from the body, so it has to come after the body is in place.
    res.prepare_payload();
    stream_.expires_after(seconds(server_.limits.request_timeout_seconds));
    http::async_write(stream_, res, [self = shared_from_this()](error_code ec, std::size_t) {
        if (ec) return;
        if (self->response_->keep_alive())
            self->wait_for_request();
        else
            self->linger();
    });
}

void Connection::refuse(const error_code& ec) {
    int status = 400;
    std::string code = "bad_request";
    std::string message = "the request is malformed";
    const RequestParser& p = *parser_;
    // These errors end the connection without an answer: returning starts no new step, so the last
    // reference goes and the socket closes.
    if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
        ec == http::error::partial_message || ec == net::error::connection_reset ||
        ec == net::error::operation_aborted || ec == net::error::broken_pipe)
        return;  // nobody to answer, or a client too slow for its deadline: the socket is closed
    if (ec == http::error::body_limit) {
        status = 413;
        code = "payload_too_large";
        message = "the body is too large";
    } else if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
        // A line too long to fit the header limit at all never reaches on_request_impl, so neither
        // flag is set; that case is also a 414. A 65th header under the default limits gives 431.
        if (p.refusal == Refusal::RequestLine || (!p.saw_request_line && p.refusal == Refusal::None)) {
            status = 414;
            code = "request_line_too_long";
            message = "the request line is too long";
        } else {
            status = 431;
            code = "headers_too_large";
            message = "too many headers, or headers too large";
        }
    }
    // Never keeps the connection: parsing stopped in mid-request, so where the next one would
    // begin is unknown.
    answer({status, error_body(status, code, message), {}}, false);
}

void Connection::linger() {
    // Half-close and read what the client still sends for a moment, so that a
    // refusal sent before its body arrived is not lost to a reset.
    error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once and not renewed by drain, so the whole linger lasts a second at most, however
    // steadily the client sends.
    stream_.expires_after(kLingerTime);
    drain();
}

void Connection::drain() {
    stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](error_code ec, std::size_t n) {
        self->drained_ += n;
        // Full reads bring 4096 bytes, so 1024 of them reach exactly 4 MiB and the next one ends
        // the loop. Stopping drops the last reference and closes the socket.
        if (ec || self->drained_ > kLingerBytes) return;
        self->drain();
    });
}

}  // namespace

// Both caps are checked before either count is raised, so a refusal leaves the counts as they
// were. True obliges the caller to have release called once with the same address.
bool HttpServer::State::admit(const std::string& address) {
    std::lock_guard lock(mutex);
    if (open_connections >= limits.max_connections) {
        if (!total_cap_logged) {
            total_cap_logged = true;
            log.write(LogLevel::Warn, "connections_refused",
                      {{"reason", "max_connections"}, {"limit", limits.max_connections}});
        }
        return false;
    }
    if (limits.max_connections_per_address > 0) {
        AddressCount& count = per_address[address];
        if (count.open >= limits.max_connections_per_address) {
            if (!count.logged) {
                count.logged = true;
                log.write(LogLevel::Warn, "connections_refused",
                          {{"reason", "max_connections_per_address"},
                           {"remote", address},
                           {"limit", limits.max_connections_per_address}});
            }
            return false;
        }
        ++count.open;
    }
    ++open_connections;
    return true;
}

void HttpServer::State::release(const std::string& address) {
    std::lock_guard lock(mutex);
    --open_connections;
    // With a cap of 10000 the warning is armed again at 8999 open connections. The gap keeps a
    // count hovering at the cap from logging on each refusal.
    if (open_connections < kLogAgainBelow * limits.max_connections) total_cap_logged = false;
    if (limits.max_connections_per_address > 0) {
        auto it = per_address.find(address);
        if (it == per_address.end()) return;
        if (--it->second.open <= 0)
            per_address.erase(it);
        else if (it->second.open < kLogAgainBelow * limits.max_connections_per_address)
            it->second.logged = false;
    }
}

void HttpServer::State::refuse(tcp::socket& socket) {
    static const std::string kBody =
        error_body(503, "too_many_connections", "the service holds too many connections; try again");
    static const std::string kAnswer =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Retry-After: 1\r\nConnection: close\r\nContent-Length: " +
        std::to_string(kBody.size()) + "\r\n\r\n" + kBody;
    // One try without waiting: a refused client gets no buffer, no timer and no worker.
    error_code ignored;
    // This runs on the accepting loop, so a blocking write to a slow client would hold up new
    // connections. If the write fails, the client just sees the close.
    socket.non_blocking(true, ignored);
    socket.write_some(net::buffer(kAnswer), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

void HttpServer::State::accept() {
    // The new socket belongs to this loop, while the accept handler itself runs on loop 0. With
    // three loops, sockets go to 0, 1, 2, then 0 again.
    net::io_context& loop = *loops[next_loop];
    next_loop = (next_loop + 1) % loops.size();
    acceptor.async_accept(loop, [this](error_code ec, tcp::socket socket) {
        if (stopping || !acceptor.is_open()) return;
        if (ec) {
            // Out of descriptors (or a transient network fault): pause instead of spinning.
            accept_retry.expires_after(kAcceptRetry);
            // Cancelling the timer also calls this handler, so stopping is checked before
            // accepting again.
            accept_retry.async_wait([this](error_code) {
                if (!stopping) accept();
            });
            return;
        }
        error_code endpoint_error;
        const auto endpoint = socket.remote_endpoint(endpoint_error);
        // The client may already be gone, and then its address cannot be read; such connections
        // share one count under "unknown".
        std::string address = endpoint_error ? std::string("unknown") : endpoint.address().to_string();
        if (!admit(address)) {
            refuse(socket);
        } else {
            socket.set_option(tcp::no_delay(true), endpoint_error);
            std::make_shared<Connection>(*this, std::move(socket), std::move(address))->start();
        }
        accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, int io_threads, int workers, Handler handler, StructuredLog& log)
    : state_(std::make_unique<State>(limits, io_threads, workers, std::move(handler), log)) {}

HttpServer::~HttpServer() {
    stop();
    state_->workers.join();
}

int HttpServer::bind(const std::string& host, int port, int backlog) {
    error_code ec;
    // Takes a numeric address only: a name such as "localhost" is not looked up and gives -1.
    const auto address = net::ip::make_address(host, ec);
    if (ec) return -1;
    tcp::acceptor& acceptor = state_->acceptor;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(backlog, ec);
    if (ec) {
        // Leaves the acceptor closed, which makes a later run return false.
        acceptor.close(ec);
        return -1;
    }
    return acceptor.local_endpoint().port();
}

bool HttpServer::run() {
    State& s = *state_;
    if (!s.acceptor.is_open()) return false;
    // Idle loops must not return before the first connection comes their way.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep;
    for (auto& loop : s.loops) keep.push_back(net::make_work_guard(*loop));
    s.accept();
    std::vector<std::thread> threads;
    // The calling thread runs loop 0 itself, so four loops need three extra threads.
    for (std::size_t i = 1; i < s.loops.size(); ++i) threads.emplace_back([&s, i] { s.loops[i]->run(); });
    s.loops[0]->run();
    for (auto& t : threads) t.join();
    // Requests already handed to a worker finish their database work before the storage goes.
    s.workers.join();
    return true;
}

void HttpServer::stop() {
    State& s = *state_;
    // Only the first call does the work, so the destructor may call stop again after a signal
    // already has.
    if (s.stopping.exchange(true)) return;
    // The acceptor and the timer are used on loop 0, so they are closed there and not on the
    // caller's thread. If run has not begun, this waits in the queue and ends it soon after it
    // starts.
    net::post(*s.loops[0], [&s] {
        error_code ignored;
        s.acceptor.close(ignored);
        s.accept_retry.cancel();
        for (auto& loop : s.loops) loop->stop();
    });
}

}  // namespace backend
