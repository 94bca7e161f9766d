// BackendTransport: one blocking HTTP connection to the backend service; used by one thread at a time.
#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "online/backend_types.h"

namespace httplib {
class Client;
}

namespace online {

class BackendTransport {
  public:
    // `address` is "http://host:port" (or "host:port"); the connection is kept alive between calls.
    BackendTransport(const std::string& address, std::chrono::milliseconds timeout);
    ~BackendTransport();
    BackendTransport(const BackendTransport&) = delete;
    BackendTransport& operator=(const BackendTransport&) = delete;

    // POSTs `body` to `path` with the ticket (when not empty) and returns the
    // response body, or the error: the service's own, or one of status 0.
    struct Reply {
        std::optional<nlohmann::json> body;
        BackendError error;
    };
    Reply Post(const std::string& path, const nlohmann::json& body, const std::string& ticket);

    // Typed form: the request converted to JSON and the response read into Result.
    template <typename Result, typename Request>
    bool Call(const std::string& path, const Request& request, const std::string& ticket, Result& result,
              BackendError& error) {
        Reply reply = Post(path, nlohmann::json(request), ticket);
        if (!reply.body) {
            error = std::move(reply.error);
            return false;
        }
        try {
            result = reply.body->get<Result>();
            return true;
        } catch (const std::exception& e) {  // a wrong type, a missing field, a number out of range
            error = {0, "bad_response", std::string("unexpected response: ") + e.what()};
            return false;
        }
    }

  private:
    std::unique_ptr<httplib::Client> client_;
    std::string address_;
};

}  // namespace online
