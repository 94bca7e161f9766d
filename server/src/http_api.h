// HttpApi: the /v1 paths of the service: JSON in and out, tickets, rate limits, error bodies, request log.
#pragma once

#include <httplib.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "backend_service.h"
#include "rate_limiter.h"
#include "structured_log.h"

namespace backend {

class HttpApi {
  public:
    HttpApi(BackendService& service, Storage& storage, StructuredLog& log);

    // Registers every path, the error and exception handlers and the body limit.
    void install(httplib::Server& server);

  private:
    using Operation = nlohmann::json (BackendService::*)(const Caller&, const nlohmann::json&);

    void add_operation(httplib::Server& server, const std::string& path, Operation operation);
    void respond(const httplib::Request& req, httplib::Response& res,
                 const std::function<nlohmann::json()>& work);
    Caller authorize(const httplib::Request& req);

    BackendService& service_;
    Storage& storage_;
    StructuredLog& log_;
    RateLimiter per_address_;
    RateLimiter per_session_;
};

}  // namespace backend
