// Fuzz target of the backend's request handling, in process and without a network: request bodies
// parsed as the service parses them, checked tickets, and every operation on a fresh SQLite
// database in a scratch folder.
//
// The input is one request a line: "WHO PATH BODY", where WHO is A or B (two players the target
// logs in first; A0 and B0 are their tickets of before the last clock move), "-" (no ticket) or a
// ticket text, PATH one of the service's paths and BODY the rest of the line. In a body, $A and $B
// stand for the players' entity identifiers, $PA and $PB for their player identifiers and $G for
// the last group created. A line "clock SECONDS" moves the service's clock and logs both players
// in again.
//
// Invariants: no crash, sanitizer report or hang; every refusal is an API error with a status and
// a code of the API (never an internal or a storage error); what a player stores reads back.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "api_error.h"
#include "backend_service.h"
#include "clock.h"
#include "fuzz_support.h"
#include "server_config.h"
#include "storage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct SteppedClock : backend::Clock {
    std::int64_t seconds = 1798000000;
    std::int64_t now() const override { return seconds; }
};

const char* const kConfig = R"({
  "statistics": {
    "MonsterKilled": {"aggregation": "last", "reset": "daily"},
    "Best Players":  {"aggregation": "sum",  "reset": "never"},
    "WeeklyBest":    {"aggregation": "max",  "reset": "weekly"},
    "MonthlyLeast":  {"aggregation": "min",  "reset": "monthly"}
  },
  "max_data_keys": 12,
  "session_seconds": 3600
})";

using Operation = json (backend::BackendService::*)(const backend::Caller&, const json&);

const std::map<std::string, Operation>& Operations() {
    using S = backend::BackendService;
    static const std::map<std::string, Operation> table = {
        {"/v1/player/display-name", &S::update_display_name},
        {"/v1/player/data/update", &S::update_player_data},
        {"/v1/player/data/get", &S::get_player_data},
        {"/v1/statistics/update", &S::update_statistics},
        {"/v1/leaderboard/get", &S::get_leaderboard},
        {"/v1/groups/list-memberships", &S::list_memberships},
        {"/v1/groups/create", &S::create_group},
        {"/v1/groups/delete", &S::delete_group},
        {"/v1/groups/invite", &S::invite_to_group},
        {"/v1/groups/accept-invitation", &S::accept_invitation},
        {"/v1/groups/apply", &S::apply_to_group},
        {"/v1/groups/accept-application", &S::accept_application},
        {"/v1/groups/remove-members", &S::remove_members},
        {"/v1/platform-leaderboards/report-score", &S::report_platform_score},
        {"/v1/platform-leaderboards/get", &S::get_platform_leaderboard},
    };
    return table;
}

const std::set<std::string>& KnownCodes() {
    static const std::set<std::string> codes = {"malformed_json",
                                                "invalid_request",
                                                "invalid_device_id",
                                                "invalid_display_name",
                                                "invalid_data_key",
                                                "invalid_data_value",
                                                "invalid_permission",
                                                "invalid_player_id",
                                                "invalid_statistic_name",
                                                "unknown_statistic",
                                                "invalid_statistic_value",
                                                "invalid_group_name",
                                                "invalid_group_key",
                                                "invalid_entity_key",
                                                "invalid_leaderboard_id",
                                                "ticket_missing",
                                                "ticket_invalid",
                                                "ticket_expired",
                                                "not_owner",
                                                "not_group_administrator",
                                                "not_invited_entity",
                                                "cannot_accept_own_application",
                                                "account_not_found",
                                                "player_not_found",
                                                "entity_not_found",
                                                "group_not_found",
                                                "invitation_not_found",
                                                "application_not_found",
                                                "member_not_found",
                                                "already_member",
                                                "group_name_taken",
                                                "cannot_remove_administrator",
                                                "data_key_limit"};
    return codes;
}

// The body as the service reads it: JSON, and an object.
json ParseBody(std::string_view text) {
    json body = json::parse(text, nullptr, false);
    if (body.is_discarded()) throw backend::ApiError(400, "malformed_json", "the body is not valid JSON");
    if (!body.is_object()) throw backend::ApiError(400, "invalid_request", "the body must be a JSON object");
    return body;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

struct Player {
    std::string ticket;
    backend::Caller caller;
};

Player LogIn(backend::BackendService& service, const std::string& device) {
    const json answer = service.login_with_device({{"DeviceId", device}, {"CreateAccount", true}});
    Player p;
    p.ticket = answer.at("SessionTicket").get<std::string>();
    p.caller = service.authenticate(p.ticket);
    return p;
}

// What a player just stored reads back, removed keys gone.
void CheckStored(backend::BackendService& service, const backend::Caller& caller, const json& body) {
    const json read = service.get_player_data(caller, {{"PlayerId", caller.player_id}});
    for (const auto& [key, value] : body.at("Data").items()) {
        const auto it = read.at("Data").find(key);
        if (value.is_null())
            FUZZ_CHECK(it == read.at("Data").end(), "removed key " + key + " still reads");
        else
            FUZZ_CHECK(it != read.at("Data").end() && it->at("Value") == value,
                       "stored key " + key + " does not read back: " + read.dump());
    }
}

void CheckBoard(const json& answer, const json& body) {
    const json& rows = answer.at("Leaderboard");
    const auto wanted = body.find("MaxResultsCount");
    const std::size_t most =
        wanted != body.end() && wanted->is_number_integer() ? wanted->get<std::size_t>() : 10;
    FUZZ_CHECK(rows.size() <= most, "more rows than asked for: " + answer.dump());
    for (std::size_t i = 1; i < rows.size(); ++i)
        FUZZ_CHECK(rows[i].at("Position") >= rows[i - 1].at("Position"),
                   "positions go back: " + answer.dump());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path folder = fuzz::FreshFolder("backend");
    auto storage = backend::Storage::open("sqlite:" + (folder / "backend.db").string(), 2);
    SteppedClock clock;
    backend::BackendService service(*storage, clock, backend::ServerConfig::parse(kConfig));
    std::map<std::string, Player> players = {{"A", LogIn(service, "fuzz-device-a")},
                                             {"B", LogIn(service, "fuzz-device-b")}};
    std::string lastGroup = "NOGROUP";

    std::string_view rest = fuzz::AsText(data, size);
    for (int requests = 0; !rest.empty() && requests < 64; ++requests) {
        auto [line, next] = fuzz::SplitFirstLine(rest);
        rest = next;
        if (line.starts_with("clock ")) {
            clock.seconds += std::strtoll(std::string(line.substr(6)).c_str(), nullptr, 10) % 100'000'000;
            // The tickets of before stay as A0 and B0, which may have expired.
            for (const char* p : {"A", "B"}) {
                players[std::string(p) + "0"] = players[p];
                players[p] = LogIn(service, std::string("fuzz-device-") + p);
            }
            continue;
        }
        const auto space1 = line.find(' ');
        const auto space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
        if (space2 == std::string_view::npos) continue;
        const std::string who(line.substr(0, space1));
        const std::string path(line.substr(space1 + 1, space2 - space1 - 1));
        std::string bodyText(line.substr(space2 + 1));
        for (const char* p : {"A", "B"}) {
            ReplaceAll(bodyText, std::string("$P") + p, players[p].caller.player_id);
            ReplaceAll(bodyText, std::string("$") + p, players[p].caller.entity_id);
        }
        ReplaceAll(bodyText, "$G", lastGroup);

        try {
            json answer;
            json body;
            if (path == "/v1/login/device") {
                body = ParseBody(bodyText);
                answer = service.login_with_device(body);
                FUZZ_CHECK(service.authenticate(answer.at("SessionTicket").get<std::string>()).player_id ==
                               answer.at("PlayerId"),
                           "a new ticket does not name its player");
            } else {
                const auto op = Operations().find(path);
                if (op == Operations().end()) continue;  // not_found before any work
                const auto known = players.find(who);
                const std::string ticket = known != players.end() ? known->second.ticket
                                           : who == "-"           ? ""
                                                                  : who;
                const backend::Caller caller = service.authenticate(ticket);
                body = ParseBody(bodyText);
                answer = (service.*(op->second))(caller, body);
                if (path == "/v1/player/data/update") CheckStored(service, caller, body);
                if (path == "/v1/leaderboard/get" || path == "/v1/platform-leaderboards/get")
                    CheckBoard(answer, body);
                if (path == "/v1/groups/create") lastGroup = answer.at("Group").at("Id").get<std::string>();
            }
            (void)answer.dump(-1, ' ', false, json::error_handler_t::replace);
        } catch (const backend::ApiError& e) {
            FUZZ_CHECK(e.status() >= 400 && e.status() < 500,
                       "status " + std::to_string(e.status()) + " " + e.code());
            FUZZ_CHECK(KnownCodes().count(e.code()) == 1, "a code the API does not list: " + e.code());
        } catch (const std::exception& e) {
            fuzz::Fail("only API errors refuse a request", path + " " + bodyText + ": " + e.what());
        }
    }
    return 0;
}
