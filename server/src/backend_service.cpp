// BackendService: the game's backend operations and their rules, independent of HTTP.
#include "backend_service.h"

#include <limits>
#include <set>

#include "api_error.h"
#include "secrets.h"
#include "text_rules.h"

namespace backend {
namespace {

using nlohmann::json;

// The one role the rules here act on: is_administrator compares stored roles with it, create_group
// reports it to the founder, and remove_members refuses to remove whoever holds it.
constexpr const char* kAdministrator = "administrator";
// Platform boards share the statistics table under a prefix no statistic name can carry.
constexpr const char* kPlatformBoardPrefix = "platform:";
// The refusal messages of the operations spell out these limits as plain text, such as "1 to 10
// keys", so a changed number needs its message changed too.
constexpr std::size_t kMaxDataPairs = 10;
constexpr std::size_t kMaxStatisticUpdates = 25;
constexpr std::size_t kMaxMembersPerRemoval = 50;
// A request above either of these two bounds is refused by optional_integer, not cut down to the
// bound.
constexpr std::int64_t kMaxResults = 100;
constexpr std::int64_t kMaxStartPosition = 10'000'000;

// Builds the error without throwing it; the caller writes the throw, so the control flow stays
// visible where the rule is checked.
ApiError invalid(const std::string& message) {
    return ApiError(400, "invalid_request", message);
}

// The result refers into body, so body must outlive it. An explicit null counts as present here
// and is left to the caller's type check, whereas the optional_ helpers treat null like a missing
// field.
const json& field(const json& body, const char* name) {
    if (!body.is_object()) throw invalid("the body must be a JSON object");
    auto it = body.find(name);
    if (it == body.end()) throw invalid(std::string("missing field ") + name);
    return *it;
}

// Type errors name the field, and a null or a number is refused rather than converted to text.
std::string string_field(const json& body, const char* name) {
    const json& value = field(body, name);
    if (!value.is_string()) throw invalid(std::string(name) + " must be a string");
    return value.get<std::string>();
}

// Only a JSON boolean is taken: 0, 1 or "true" raise an error instead of being read as a truth
// value.
bool optional_bool(const json& body, const char* name, bool fallback) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw invalid(std::string(name) + " must be true or false");
    return it->get<bool>();
}

// Takes the value itself, not the body, so that callers can pass a list item's field. The code
// parameter lets statistic values report their own error code. max must not be negative, because
// it is cast to unsigned for the first comparison.
std::int64_t integer_field(const json& value, const char* name, std::int64_t min, std::int64_t max,
                           const char* code = "invalid_request") {
    // A number written with a fraction, even 5.0, is held as floating point and is refused here.
    if (!value.is_number_integer()) throw ApiError(400, code, std::string(name) + " must be an integer");
    // Unsigned values above the signed range are out of range, not wrapped.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        throw ApiError(400, code, std::string(name) + " is out of range");
    // By now an unsigned value is known to be at most max, so the conversion keeps its value.
    // Without the check above, 18446744073709551615 would turn into -1 and could pass a range that
    // admits negative numbers.
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) throw ApiError(400, code, std::string(name) + " is out of range");
    return number;
}

// The fallback is returned without a range check, so callers must pass one that already lies
// between min and max.
std::int64_t optional_integer(const json& body, const char* name, std::int64_t fallback, std::int64_t min,
                              std::int64_t max) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return fallback;
    return integer_field(*it, name, min, max);
}

// A write names no player or names the caller: nobody writes another player's records.
void require_own_player(const Caller& caller, const json& body) {
    // The write operations store under caller.player_id whatever the body says. This check turns a
    // body naming somebody else into a 403 instead of quietly applying the change to the caller.
    auto it = body.find("PlayerId");
    if (it == body.end() || it->is_null()) return;
    if (!it->is_string() || it->get<std::string>() != caller.player_id)
        throw ApiError(403, "not_owner", "a player may change only its own records");
}

// A braced list of pairs that each start with a string becomes a JSON object, so this yields an
// object with the members Id and Type, the same shape require_group and require_player_entity
// accept.
json entity_key(const std::string& id, const char* type) {
    return {{"Id", id}, {"Type", type}};
}

// Separates a malformed name from a well-formed one that is not configured, each with its own
// code. The returned reference points into config.statistics and stays usable only while that
// entry exists.
const StatisticSettings& configured_statistic(const ServerConfig& config, const std::string& name) {
    if (!is_valid_statistic_name(name))
        throw ApiError(400, "invalid_statistic_name", "statistic name not allowed");
    auto it = config.statistics.find(name);
    if (it == config.statistics.end())
        throw ApiError(400, "unknown_statistic", "no statistic of that name is configured");
    return it->second;
}

const char* reset_name(ResetPeriod reset) {
    switch (reset) {
        case ResetPeriod::Never:
            return "never";
        case ResetPeriod::Daily:
            return "daily";
        case ResetPeriod::Weekly:
            return "weekly";
        case ResetPeriod::Monthly:
            return "monthly";
    }
    // Reached only for a value outside the cases above, which is then reported like a period that
    // never resets.
    return "never";
}

}  // namespace

BackendService::BackendService(Storage& storage, const Clock& clock, ServerConfig config)
    : storage_(storage), clock_(clock), config_(std::move(config)) {}

// Signs a device in without a ticket and hands out the ticket that authenticate later resolves.
// The format is checked before the identifier is hashed, so a malformed one never reaches storage.
json BackendService::login_with_device(const json& body) {
    const std::string device_id = string_field(body, "DeviceId");
    const bool create = optional_bool(body, "CreateAccount", false);
    if (!is_valid_device_id(device_id))
        throw ApiError(400, "invalid_device_id", "device identifiers are 8 to 128 of A-Z a-z 0-9 . _ : -");
    // The device identifier is the credential of the account: only its hash is kept.
    const std::string device_hash = sha256_hex("device:" + device_id);
    // One reading of the clock serves both the expiry and the sign-in time, so the two differ by
    // exactly session_seconds.
    const std::int64_t now = clock_.now();
    // The plain ticket goes only into the response; storage receives its SHA-256. authenticate
    // must hash in the same way, or no session would be found.
    const std::string ticket = new_session_ticket();
    const std::int64_t expires = now + config_.session_seconds;
    // The account lookup, the optional creation and the new session are handed over in a single
    // storage call. An empty result means no account was signed in and becomes a 404; otherwise
    // created tells the client whether the account is new.
    const auto signed_in = storage_.sign_in(device_hash, create, sha256_hex(ticket), expires, now);
    if (!signed_in) throw ApiError(404, "account_not_found", "no account for this device");
    const PlayerRecord& player = signed_in->player;
    return {{"SessionTicket", ticket},
            {"PlayerId", player.player_id},
            {"EntityKey", entity_key(player.entity_id, kPlayerEntityType)},
            {"NewlyCreated", signed_in->created},
            {"DisplayName", player.display_name},
            {"ExpiresAt", expires}};
}

Caller BackendService::authenticate(const std::string& ticket) {
    // Anything but 64 lower-case hex digits is refused before a hash or a storage lookup is spent
    // on it. A change to the form of new_session_ticket has to be matched here. Upper-case digits
    // fail as well.
    if (ticket.size() != 64 || ticket.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw ApiError(401, "ticket_invalid", "the session ticket is not valid");
    auto session = storage_.find_session(sha256_hex(ticket));
    if (!session) throw ApiError(401, "ticket_invalid", "the session ticket is not valid");
    // The expiry second itself no longer counts: a session with expires_at 1000 works at 999 and
    // is refused at 1000. The separate code lets a client tell a need to log in again from a wrong
    // ticket.
    if (session->expires_at <= clock_.now())
        throw ApiError(401, "ticket_expired", "the session has expired; log in again");
    return {session->player_id, session->entity_id};
}

json BackendService::update_display_name(const Caller& caller, const json& body) {
    require_own_player(caller, body);
    const std::string name = string_field(body, "DisplayName");
    if (!is_valid_display_name(name))
        throw ApiError(400, "invalid_display_name",
                       "display names are 3 to 25 letters, digits, spaces, _ - .");
    storage_.set_display_name(caller.player_id, name);
    return {{"DisplayName", name}};
}

// Checks every pair and collects the changes first, then makes one storage call, so a bad key or
// value at the end of the object leaves nothing from the request written.
json BackendService::update_player_data(const Caller& caller, const json& body) {
    require_own_player(caller, body);
    const json& data = field(body, "Data");
    if (!data.is_object() || data.empty() || data.size() > kMaxDataPairs)
        throw invalid("Data must be an object of 1 to 10 keys");
    // One Permission covers all keys of the request. When it is missing or null, false is passed
    // on, just as for "private".
    bool is_public = false;
    if (auto it = body.find("Permission"); it != body.end() && !it->is_null()) {
        if (!it->is_string() || (*it != "public" && *it != "private"))
            throw ApiError(400, "invalid_permission", R"(Permission is "public" or "private")");
        is_public = *it == "public";
    }
    std::vector<DataChange> changes;
    for (const auto& [key, value] : data.items()) {
        if (!is_valid_data_key(key))
            throw ApiError(400, "invalid_data_key", "data keys are 1 to 64 of A-Z a-z 0-9 _ . -");
        if (value.is_null()) {
            // An empty optional marks a null from the client and stays distinct from an empty
            // string. It skips the text check below, which would otherwise reject it.
            changes.push_back({key, std::nullopt});
            continue;
        }
        if (!value.is_string() || !is_valid_data_value(value.get<std::string>()))
            throw ApiError(400, "invalid_data_value",
                           "data values are text of at most 1000 bytes, no control characters");
        changes.push_back({key, value.get<std::string>()});
    }
    // The key limit is passed to storage rather than counted here, and a false result is reported
    // as that limit being exceeded.
    if (!storage_.update_player_data(caller.player_id, changes, is_public, clock_.now(),
                                     config_.max_data_keys))
        throw ApiError(409, "data_key_limit",
                       "a player holds at most " + std::to_string(config_.max_data_keys) + " keys");
    // Counts the pairs in the request, including those whose value was null.
    return {{"Updated", changes.size()}};
}

json BackendService::get_player_data(const Caller& caller, const json& body) {
    const std::string player_id = string_field(body, "PlayerId");
    if (!is_valid_identifier(player_id)) throw ApiError(400, "invalid_player_id", "not a player identifier");
    // An empty set means no filter, so a missing, null or empty Keys list returns all keys the
    // caller may see. Repeated keys collapse into one.
    std::set<std::string> wanted;
    if (auto it = body.find("Keys"); it != body.end() && !it->is_null()) {
        if (!it->is_array() || it->size() > 100) throw invalid("Keys must be a list of at most 100 keys");
        for (const json& key : *it) {
            if (!key.is_string() || !is_valid_data_key(key.get<std::string>()))
                throw ApiError(400, "invalid_data_key", "data keys are 1 to 64 of A-Z a-z 0-9 _ . -");
            wanted.insert(key.get<std::string>());
        }
    }
    // Without this lookup an unknown player would look the same as one who has no data.
    if (!storage_.find_player(player_id)) throw ApiError(404, "player_not_found", "no such player");
    // The owner reads every key; everybody else only the public ones.
    const bool owner = player_id == caller.player_id;
    // Starts as an object so that a player with nothing to show gets {} in the response; a default
    // json value would come out as null.
    json data = json::object();
    for (const DataEntry& entry : storage_.player_data(player_id, owner)) {
        // The filter only narrows what storage returned. A wanted key that is absent or not
        // visible is left out of the result and raises no error.
        if (!wanted.empty() && !wanted.contains(entry.key)) continue;
        data[entry.key] = {{"Value", entry.value},
                           {"Permission", entry.is_public ? "public" : "private"},
                           {"LastUpdated", entry.updated_at}};
    }
    return {{"PlayerId", player_id}, {"Data", data}};
}

// Turns each item into an update that carries its configured aggregation and current period.
// Storage is called once, after the whole list has passed, so one bad item rejects the request.
json BackendService::update_statistics(const Caller& caller, const json& body) {
    require_own_player(caller, body);
    const json& list = field(body, "Statistics");
    if (!list.is_array() || list.empty() || list.size() > kMaxStatisticUpdates)
        throw invalid("Statistics must be a list of 1 to 25 updates");
    // Read once for the whole list: with a reading per item, a request that straddles a reset
    // could put its updates into different periods.
    const std::int64_t now = clock_.now();
    std::vector<StatisticUpdate> updates;
    for (const json& item : list) {
        const std::string name = string_field(item, "StatisticName");
        const StatisticSettings& settings = configured_statistic(config_, name);
        // Values travel as 64-bit integers but must fit 32 bits: 2147483647 is accepted, while
        // 2147483648 gives invalid_statistic_value.
        const std::int64_t value =
            integer_field(field(item, "Value"), "Value", std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), "invalid_statistic_value");
        updates.push_back({name, settings.aggregation, period_index(settings.reset, now), value});
    }
    storage_.update_statistics(caller.player_id, updates, now);
    return {{"Updated", updates.size()}};
}

// Shows only the period the clock is in now. It derives the period from the same settings and
// function as update_statistics, which is what makes written scores appear on the board.
json BackendService::get_leaderboard(const Caller&, const json& body) {
    const std::string name = string_field(body, "StatisticName");
    const StatisticSettings& settings = configured_statistic(config_, name);
    json response = board_response(name, period_index(settings.reset, clock_.now()), body);
    response["StatisticName"] = name;
    response["ResetPeriod"] = reset_name(settings.reset);
    return response;
}

// Shared by statistic and platform boards, which differ only in board name and period. The callers
// add their own identifying fields to the object it returns.
json BackendService::board_response(const std::string& board, std::int64_t period, const json& body) {
    // StartPosition is zero-based and counts rows, not distinct positions, so tied players each
    // use up one step of it.
    const std::int64_t start = optional_integer(body, "StartPosition", 0, 0, kMaxStartPosition);
    const std::int64_t count = optional_integer(body, "MaxResultsCount", 10, 1, kMaxResults);
    const BoardPage page = storage_.board_page(board, period, start, count);
    const std::vector<BoardRow>& rows = page.rows;
    // Ties share a position: the number of players with a strictly higher value.
    json entries = json::array();
    // The first row's position comes from storage, because its tie may have begun on an earlier
    // page that these rows do not show.
    std::int64_t position = page.first_position;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A new position starts only where the value changes, which relies on rows arriving sorted
        // by value. With start 20, first_position 18 and values 50, 50, 40, the positions are 18,
        // 18 and 22.
        if (i > 0 && rows[i].value != rows[i - 1].value) position = start + static_cast<std::int64_t>(i);
        entries.push_back({{"Position", position},
                           {"PlayerId", rows[i].player_id},
                           {"DisplayName", rows[i].display_name},
                           {"StatValue", rows[i].value}});
    }
    return {{"Leaderboard", entries}};
}

// Gives back the identifier only once the key is well formed and the group exists: a bad key is a
// 400, an unknown group a 404. The group operations call it first, so these errors come before any
// about permission.
std::string BackendService::require_group(const json& body) {
    const json& key = field(body, "Group");
    if (!key.is_object()) throw ApiError(400, "invalid_group_key", "Group must be an entity key");
    auto id = key.find("Id");
    auto type = key.find("Type");
    // The order matters: each iterator is compared with end() before it is read, and Id is known
    // to be a string before get is called. A Type that is not a string simply compares unequal.
    if (id == key.end() || !id->is_string() || type == key.end() || *type != kGroupEntityType ||
        !is_valid_identifier(id->get<std::string>()))
        throw ApiError(400, "invalid_group_key", R"(Group must be {"Id": ..., "Type": "group"})");
    const std::string group_id = id->get<std::string>();
    if (!storage_.find_group(group_id)) throw ApiError(404, "group_not_found", "no such group");
    return group_id;
}

// Takes the key itself rather than the body, so remove_members can use it on list items.
// field_name serves only to word the messages.
std::string BackendService::require_player_entity(const json& key, const char* field_name) {
    if (!key.is_object())
        throw ApiError(400, "invalid_entity_key", std::string(field_name) + " must be an entity key");
    auto id = key.find("Id");
    auto type = key.find("Type");
    if (id == key.end() || !id->is_string() || type == key.end() || *type != kPlayerEntityType ||
        !is_valid_identifier(id->get<std::string>()))
        throw ApiError(400, "invalid_entity_key",
                       std::string(field_name) + R"( must be {"Id": ..., "Type": "player"})");
    const std::string entity_id = id->get<std::string>();
    if (!storage_.find_player_by_entity(entity_id)) throw ApiError(404, "entity_not_found", "no such entity");
    return entity_id;
}

bool BackendService::is_administrator(const std::string& group_id, const std::string& entity_id) {
    auto role = storage_.member_role(group_id, entity_id);
    // An entity without a role in the group gives an empty optional, so outsiders count as not
    // being administrators.
    return role && *role == kAdministrator;
}

// Any signed-in caller may ask about any existing player entity, which is why the caller is not
// consulted.
json BackendService::list_memberships(const Caller&, const json& body) {
    const std::string entity = require_player_entity(field(body, "Entity"), "Entity");
    // Each membership holds one role, which is wrapped in a one-element list to keep Roles an
    // array for the client.
    json groups = json::array();
    for (const MembershipRecord& m : storage_.memberships(entity))
        groups.push_back({{"Group", entity_key(m.group_id, kGroupEntityType)},
                          {"GroupName", m.group_name},
                          {"Roles", json::array({m.role})}});
    return {{"Entity", entity_key(entity, kPlayerEntityType)}, {"Groups", groups}};
}

json BackendService::create_group(const Caller& caller, const json& body) {
    const std::string name = string_field(body, "GroupName");
    const std::string entity = require_player_entity(field(body, "Entity"), "Entity");
    // The body must name the founder even though it can only be the caller; another existing
    // player is refused before the group name is looked at.
    if (entity != caller.entity_id)
        throw ApiError(403, "not_owner", "a player creates groups only as itself");
    if (!is_valid_group_name(name))
        throw ApiError(400, "invalid_group_name", "group names are 3 to 40 letters, digits, spaces, _ - .");
    // The identifier is made here, before the storage call, so the response can name the group
    // without reading it back.
    const GroupRecord group{new_identifier(), name};
    // Name uniqueness is left to storage, which gets the group and its founder in one call; a
    // false result is reported as the name being taken.
    if (!storage_.create_group(group, entity, clock_.now()))
        throw ApiError(409, "group_name_taken", "a group of that name exists");
    return {{"Group", entity_key(group.group_id, kGroupEntityType)},
            {"GroupName", name},
            {"Roles", json::array({kAdministrator})}};
}

json BackendService::delete_group(const Caller& caller, const json& body) {
    const std::string group = require_group(body);
    if (!is_administrator(group, caller.entity_id))
        throw ApiError(403, "not_group_administrator", "only the group's administrator may do that");
    storage_.delete_group(group);
    return {{"Group", entity_key(group, kGroupEntityType)}};
}

// Records the invitation together with who made it, but does not make the entity a member; that
// takes accept_invitation.
json BackendService::invite_to_group(const Caller& caller, const json& body) {
    const std::string group = require_group(body);
    const std::string entity = require_player_entity(field(body, "Entity"), "Entity");
    if (!is_administrator(group, caller.entity_id))
        throw ApiError(403, "not_group_administrator", "only the group's administrator may do that");
    // Any role at all blocks the invitation, the administrator's included, so an administrator who
    // invites itself gets a 409.
    if (storage_.member_role(group, entity))
        throw ApiError(409, "already_member", "the entity is a member already");
    storage_.add_invitation(group, entity, caller.entity_id, clock_.now());
    return {{"Group", entity_key(group, kGroupEntityType)},
            {"Entity", entity_key(entity, kPlayerEntityType)},
            {"InvitedBy", entity_key(caller.entity_id, kPlayerEntityType)}};
}

json BackendService::accept_invitation(const Caller& caller, const json& body) {
    const std::string group = require_group(body);
    const std::string entity = require_player_entity(field(body, "Entity"), "Entity");
    // The invited entity accepts for itself, or an administrator accepts on its
    // behalf right after inviting (how the game adds a member at once).
    if (entity != caller.entity_id && !is_administrator(group, caller.entity_id))
        throw ApiError(403, "not_invited_entity", "only the invited entity or an administrator may accept");
    // Checked before the invitation is looked for, so somebody who has already joined gets a 409
    // instead of a misleading missing invitation.
    if (storage_.member_role(group, entity))
        throw ApiError(409, "already_member", "the entity is a member already");
    // An administrator's acceptance needs a stored invitation just as the entity's own does;
    // accepting without inviting first ends in this 404.
    if (!storage_.accept_invitation(group, entity, clock_.now()))
        throw ApiError(404, "invitation_not_found", "no invitation for this entity");
    return {{"Group", entity_key(group, kGroupEntityType)},
            {"Entity", entity_key(entity, kPlayerEntityType)}};
}

// The mirror image of inviting: the player asks and an administrator decides through
// accept_application.
json BackendService::apply_to_group(const Caller& caller, const json& body) {
    const std::string group = require_group(body);
    const std::string entity = require_player_entity(field(body, "Entity"), "Entity");
    if (entity != caller.entity_id) throw ApiError(403, "not_owner", "a player applies only for itself");
    if (storage_.member_role(group, entity))
        throw ApiError(409, "already_member", "the entity is a member already");
    storage_.add_application(group, entity, clock_.now());
    return {{"Group", entity_key(group, kGroupEntityType)},
            {"Entity", entity_key(entity, kPlayerEntityType)}};
}

json BackendService::accept_application(const Caller& caller, const json& body) {
    const std::string group = require_group(body);
    const std::string entity = require_player_entity(field(body, "Entity"), "Entity");
    // Tested before the administrator rule, so an administrator naming itself gets this more
    // precise refusal instead of already_member.
    if (entity == caller.entity_id)
        throw ApiError(403, "cannot_accept_own_application", "an entity cannot accept its own application");
    if (!is_administrator(group, caller.entity_id))
        throw ApiError(403, "not_group_administrator", "only the group's administrator may do that");
    if (storage_.member_role(group, entity))
        throw ApiError(409, "already_member", "the entity is a member already");
    if (!storage_.accept_application(group, entity, clock_.now()))
        throw ApiError(404, "application_not_found", "no application from this entity");
    return {{"Group", entity_key(group, kGroupEntityType)},
            {"Entity", entity_key(entity, kPlayerEntityType)}};
}

// Checks each listed entity before storage is called, so one unknown entity, outsider or
// administrator in the list means that nobody is removed.
json BackendService::remove_members(const Caller& caller, const json& body) {
    const std::string group = require_group(body);
    const json& list = field(body, "Members");
    if (!list.is_array() || list.empty() || list.size() > kMaxMembersPerRemoval)
        throw invalid("Members must be a list of 1 to 50 entity keys");
    // A member leaves by removing itself; removing anybody else is the administrator's.
    const json& first = list.front();
    // Leaving needs a list of exactly one key, the caller's own; a list that adds anyone else
    // needs the administrator. The object and contains tests must come first, since operator[] on
    // a const json requires an existing key.
    const bool leaving = list.size() == 1 && first.is_object() && first.contains("Id") &&
                         first["Id"].is_string() && first["Id"].get<std::string>() == caller.entity_id;
    // A leaving administrator passes this test but is still stopped by the role check in the loop.
    if (!leaving && !is_administrator(group, caller.entity_id))
        throw ApiError(403, "not_group_administrator", "only the group's administrator may do that");
    std::vector<std::string> members;
    json removed = json::array();
    for (const json& key : list) {
        const std::string entity = require_player_entity(key, "Members");
        auto role = storage_.member_role(group, entity);
        if (!role) throw ApiError(404, "member_not_found", "an entity of Members is not in the group");
        // A group without its administrator could never be managed or deleted again.
        if (*role == kAdministrator)
            throw ApiError(409, "cannot_remove_administrator",
                           "the administrator cannot be removed; delete the group");
        members.push_back(entity);
        removed.push_back(entity_key(entity, kPlayerEntityType));
    }
    storage_.remove_members(group, members);
    return {{"Group", entity_key(group, kGroupEntityType)}, {"Members", removed}};
}

// Boards need no configuration: any well-formed identifier may be written to. The score goes to
// the caller, and the body's PlayerId is not read.
json BackendService::report_platform_score(const Caller& caller, const json& body) {
    const std::string board = string_field(body, "LeaderboardId");
    if (!is_valid_leaderboard_id(board))
        throw ApiError(400, "invalid_leaderboard_id",
                       "leaderboard identifiers are 1 to 128 of A-Z a-z 0-9 _ . : -");
    const std::int64_t score =
        integer_field(field(body, "Score"), "Score", std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), "invalid_statistic_value");
    // Platform boards never reset, so the period is fixed at 0, the same value
    // get_platform_leaderboard reads. Max is the aggregation for every such board.
    storage_.update_statistics(caller.player_id, {{kPlatformBoardPrefix + board, Aggregation::Max, 0, score}},
                               clock_.now());
    return {{"LeaderboardId", board}};
}

json BackendService::get_platform_leaderboard(const Caller&, const json& body) {
    const std::string board = string_field(body, "LeaderboardId");
    if (!is_valid_leaderboard_id(board))
        throw ApiError(400, "invalid_leaderboard_id",
                       "leaderboard identifiers are 1 to 128 of A-Z a-z 0-9 _ . : -");
    // The prefix is needed for the lookup only; the response carries the identifier as the client
    // sent it.
    json response = board_response(kPlatformBoardPrefix + board, 0, body);
    response["LeaderboardId"] = board;
    return response;
}

}  // namespace backend
