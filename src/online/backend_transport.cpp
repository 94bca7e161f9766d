// BackendTransport: one blocking HTTP connection to the backend service; used by one thread at a time.
#include "online/backend_transport.h"

#include <httplib.h>

namespace online {
namespace {

std::string with_scheme(const std::string& address) {
    return address.find("://") == std::string::npos ? "http://" + address : address;
}

}  // namespace

BackendTransport::BackendTransport(const std::string& address, std::chrono::milliseconds timeout)
    : client_(std::make_unique<httplib::Client>(with_scheme(address))), address_(address) {
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
    // The limit applies to connecting, reading and writing separately, so a whole call can last
    // longer than one timeout.
    client_->set_connection_timeout(timeout);
    client_->set_read_timeout(timeout);
    client_->set_write_timeout(timeout);
}

// Defined here because unique_ptr needs the complete httplib::Client to delete it, and the header
// only declares that class.
BackendTransport::~BackendTransport() = default;

BackendTransport::Reply BackendTransport::Post(const std::string& path, const nlohmann::json& body,
                                               const std::string& ticket) {
    Reply reply;
    if (!client_->is_valid()) {
        reply.error = {0, "bad_address", "the backend address \"" + address_ + "\" is not usable"};
        return reply;
    }
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    auto result = client_->Post(path, headers, body.dump(), "application/json");
    if (!result) {
        reply.error = {0, "network_error", "request failed: " + httplib::to_string(result.error())};
        return reply;
    }
    // With exceptions off, text that is not JSON gives a discarded value, which fails is_object()
    // below.
    nlohmann::json parsed = nlohmann::json::parse(result->body, nullptr, false);
    if (result->status == 200 && parsed.is_object()) {
        reply.body = std::move(parsed);
        return reply;
    }
    reply.error.status = result->status;
    if (parsed.is_object() && parsed.contains("Code") && parsed["Code"].is_string()) {
        reply.error.code = parsed["Code"].get<std::string>();
        reply.error.message = parsed.value("Message", "");
    } else {
        // A 200 whose body is an array also lands here, as "HTTP 200 without an error body".
        reply.error.code = "bad_response";
        reply.error.message = "HTTP " + std::to_string(result->status) + " without an error body";
    }
    return reply;
}

}  // namespace online
