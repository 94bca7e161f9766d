// HttpServer: the event-driven HTTP/1.1 connection layer (Boost.Beast on Asio) with its limits.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "structured_log.h"

namespace backend {

// What a handler sees of a request that passed every limit.
struct HttpRequest {
    std::string method;
    std::string path;  // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remote_addr;
    std::chrono::steady_clock::time_point received;  // read whole; a worker takes it later

    // The last header of that name (case-insensitive), "" when absent.
    std::string header(std::string_view name) const;
    bool has_header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type and Content-Length
};

struct HttpLimits {
    std::size_t max_header_count = 64;
    std::size_t max_header_bytes = 16 * 1024;
    std::size_t max_request_line_bytes = 4096;
    std::size_t max_body_bytes = 64 * 1024;
    double request_timeout_seconds = 10;
    double idle_timeout_seconds = 15;
    int max_connections = 10000;
    int max_connections_per_address = 256;  // 0: no cap
};

// The JSON refusal every layer answers with: {"Status": ..., "Code": ..., "Message": ...}.
std::string error_body(int status, const std::string& code, const std::string& message);

// Connections live on a few event-loop threads and cost a buffer each while
// idle or slow; a request is handed to the bounded worker pool only once it
// has arrived whole within every limit, so no client can hold a worker by
// sending slowly.
class HttpServer {
  public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer(HttpLimits limits, int io_threads, int workers, Handler handler, StructuredLog& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; returns the bound port (a free one for port 0), or -1.
    int bind(const std::string& host, int port, int backlog);
    // Serves until stop(); false when it could not run.
    bool run();
    // Thread-safe; run() returns soon after.
    void stop();

    struct State;  // the event loop, the workers and the connection counts

  private:
    std::unique_ptr<State> state_;
};

}  // namespace backend
