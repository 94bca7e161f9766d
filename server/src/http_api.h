// HttpApi: the /v1 paths of the service: JSON in and out, tickets, rate limits, error bodies, request log.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "backend_service.h"
#include "http_server.h"
#include "rate_limiter.h"
#include "structured_log.h"

namespace backend {

class HttpApi {
  public:
    HttpApi(BackendService& service, Storage& storage, StructuredLog& log);

    // Answers one request that the connection layer has read whole; called on
    // worker threads, several at once.
    HttpResponse handle(const HttpRequest& req);

  private:
    using Operation = nlohmann::json (BackendService::*)(const Caller&, const nlohmann::json&);
    using Route = std::function<nlohmann::json(const HttpRequest&)>;

    void add_operation(const std::string& path, Operation operation);
    HttpResponse respond(const HttpRequest& req, const Route& work);
    Caller authorize(const HttpRequest& req);

    BackendService& service_;
    Storage& storage_;
    StructuredLog& log_;
    RateLimiter per_address_;
    RateLimiter per_session_;
    std::map<std::pair<std::string, std::string>, Route> routes_;  // (method, path)
};

}  // namespace backend
