// HttpApi: the /v1 paths of the service: JSON in and out, tickets, rate limits, error bodies, request log.
#include "http_api.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "api_error.h"
#include "secrets.h"
#include "sql_connection.h"

namespace backend {
namespace {

using nlohmann::json;

// Limits how much of a client-chosen path ends up in each request log line.
constexpr std::size_t kLoggedPathLength = 120;

HttpResponse error_response(int status, const std::string& code, const std::string& message) {
    return {status, error_body(status, code, message), {}};
}

// Guarantees an object to the operations. Parsing runs with exceptions turned off, so bad JSON
// comes back as a discarded value and becomes a 400; a thrown parse error would end up as a 500 in
// respond.
json parse_body(const HttpRequest& req) {
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) throw ApiError(400, "malformed_json", "the body is not valid JSON");
    if (!body.is_object()) throw ApiError(400, "invalid_request", "the body must be a JSON object");
    return body;
}

std::string bearer_ticket(const HttpRequest& req) {
    const std::string header = req.header("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // The prefix match is case-sensitive, and a header holding nothing after it gives an empty
    // string too. authorize reports both as a missing ticket.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0) return {};
    return header.substr(prefix.size());
}

// The address a request is counted against: the peer, or the entry the load
// balancer appended (the last one of the last header, since a client may send its own).
std::string client_address(const HttpRequest& req, bool trust_forwarded_for) {
    if (trust_forwarded_for && req.has_header("X-Forwarded-For")) {
        std::string list = req.header("X-Forwarded-For");
        // For "a, b " the text after the last comma is " b ", which is trimmed to "b". If only
        // spaces remain, the peer's address is used instead. The result is capped at 64
        // characters.
        const auto comma = list.rfind(',');
        std::string last = comma == std::string::npos ? list : list.substr(comma + 1);
        const auto begin = last.find_first_not_of(' ');
        const auto end = last.find_last_not_of(' ');
        if (begin != std::string::npos) return last.substr(begin, std::min<std::size_t>(end - begin + 1, 64));
    }
    return req.remote_addr;
}

}  // namespace

// The service, storage and log are kept by reference and must outlive this object. The route
// functions capture this, so it must also stay at the same address.
HttpApi::HttpApi(BackendService& service, Storage& storage, StructuredLog& log)
    : service_(service),
      storage_(storage),
      log_(log),
      per_address_(service.config().per_address),
      per_session_(service.config().per_session) {
    // Registered by hand because a client logging in has no ticket yet; only the limit per address
    // applies to it.
    routes_[{"POST", "/v1/login/device"}] = [this](const HttpRequest& req) {
        return service_.login_with_device(parse_body(req));
    };
    add_operation("/v1/player/display-name", &BackendService::update_display_name);
    add_operation("/v1/player/data/update", &BackendService::update_player_data);
    add_operation("/v1/player/data/get", &BackendService::get_player_data);
    add_operation("/v1/statistics/update", &BackendService::update_statistics);
    add_operation("/v1/leaderboard/get", &BackendService::get_leaderboard);
    add_operation("/v1/groups/list-memberships", &BackendService::list_memberships);
    add_operation("/v1/groups/create", &BackendService::create_group);
    add_operation("/v1/groups/delete", &BackendService::delete_group);
    add_operation("/v1/groups/invite", &BackendService::invite_to_group);
    add_operation("/v1/groups/accept-invitation", &BackendService::accept_invitation);
    add_operation("/v1/groups/apply", &BackendService::apply_to_group);
    add_operation("/v1/groups/accept-application", &BackendService::accept_application);
    add_operation("/v1/groups/remove-members", &BackendService::remove_members);
    add_operation("/v1/platform-leaderboards/report-score", &BackendService::report_platform_score);
    add_operation("/v1/platform-leaderboards/get", &BackendService::get_platform_leaderboard);
    routes_[{"GET", "/v1/health"}] = [this](const HttpRequest&) {
        // A read and a committed write: a full disk or a read-only database is unhealthy too.
        storage_.check_writable();
        return json{{"Status", "ok"}};
    };
}

HttpResponse HttpApi::handle(const HttpRequest& req) {
    // Method and path must both match exactly, so a GET on a POST path is answered with 404 as
    // well.
    auto it = routes_.find({req.method, req.path});
    if (it == routes_.end()) return error_response(404, "not_found", "no such path");
    return respond(req, it->second);
}

void HttpApi::add_operation(const std::string& path, Operation operation) {
    routes_[{"POST", path}] = [this, operation](const HttpRequest& req) {
        // The ticket is checked before the body is parsed, so a request with a bad ticket gets a
        // 401 even if its JSON is broken.
        const Caller caller = authorize(req);
        return (service_.*operation)(caller, parse_body(req));
    };
}

Caller HttpApi::authorize(const HttpRequest& req) {
    const std::string ticket = bearer_ticket(req);
    if (ticket.empty())
        throw ApiError(401, "ticket_missing", "send the session ticket as \"Authorization: Bearer ...\"");
    Caller caller = service_.authenticate(ticket);
    // Counted by player rather than by ticket, so several sessions of one player share a single
    // allowance. It has to follow authenticate, which supplies the identifier.
    if (!per_session_.allow(caller.player_id))
        throw ApiError(429, "rate_limited", "too many requests for this session; slow down");
    return caller;
}

// Runs one route and turns its result or exception into a response, then logs it. Refusals from
// the rate limits, the ticket check and the operation all arrive here as ApiError.
HttpResponse HttpApi::respond(const HttpRequest& req, const Route& work) {
    const auto started = std::chrono::steady_clock::now();
    const std::string remote = client_address(req, service_.config().trust_forwarded_for);
    HttpResponse res;
    std::string code;
    // The handlers go from specific to general. ApiError is itself a std::exception, so a general
    // handler placed first would turn each refusal into a 500.
    try {
        if (!per_address_.allow(remote))
            throw ApiError(429, "rate_limited", "too many requests from this address; slow down");
        res.status = 200;
        // The replace handler swaps invalid UTF-8 for the replacement character; with the default
        // one, dump would throw on such text.
        res.body = work(req).dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const ApiError& e) {
        code = e.code();
        res = error_response(e.status(), e.code(), e.what());
        // Covers both limits, per address and per session, as each throws a 429.
        if (e.status() == 429) res.headers.emplace_back("Retry-After", "1");
    } catch (const SqlError& e) {
        // Driver messages may hold SQL: they go to the log, never to the client.
        code = "storage_error";
        log_.write(LogLevel::Error, "storage_error", {{"path", req.path}, {"detail", e.what()}});
        // The client sees storage_unavailable, while the log entries carry storage_error.
        res =
            error_response(503, "storage_unavailable", "the service could not reach its storage; try again");
    } catch (const std::exception& e) {
        code = "internal_error";
        log_.write(LogLevel::Error, "internal_error", {{"path", req.path}, {"detail", e.what()}});
        res = error_response(500, "internal_error", "internal error");
    }
    // Failures on the server's side have already written an Error entry with the detail, so their
    // request line is only a warning. Refusals of the client stay at Info.
    const LogLevel level = res.status >= 500 ? LogLevel::Warn : LogLevel::Info;
    if (log_.enabled(level)) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // Time spent waiting for a free worker: when it grows, the workers are all busy.
        const double queued = req.received.time_since_epoch().count() == 0
                                  ? 0.0
                                  : std::chrono::duration<double, std::milli>(started - req.received).count();
        // Times are rounded to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35. A
        // request without a receive time shows queued_ms as 0.
        json fields = {{"method", req.method},
                       {"path", req.path.substr(0, kLoggedPathLength)},
                       {"status", res.status},
                       {"ms", std::round(ms * 100) / 100},
                       {"queued_ms", std::round(queued * 100) / 100},
                       {"remote", remote}};
        // Present only on failures, so a successful request's line has no code field.
        if (!code.empty()) fields["code"] = code;
        log_.write(level, "request", std::move(fields));
    }
    return res;
}

}  // namespace backend
