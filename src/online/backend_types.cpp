// Request and response records of the game backend service, with their JSON forms.
#include "online/backend_types.h"

#include <limits>
#include <stdexcept>

namespace online {
namespace {

using nlohmann::json;

// Turns request records into JSON and JSON replies into records, through to_json and from_json
// overloads that nlohmann::json finds by argument type. Required fields are read with at(), which
// throws when the key is missing; optional ones take a default when absent; integers pass through
// whole(), which checks kind and range. BackendTransport::Call catches what a reader throws and
// reports bad_response, so a half-filled record never reaches a result handler.
const char* permission_name(DataPermission p) {
    return p == DataPermission::Public ? "public" : "private";
}

// A whole number within the target type: a fraction, or a value beyond the range, would be cut
// silently (or be undefined) by a plain get<int>().
template <typename Int>
Int whole(const json& j, const char* key) {
    const json& v = j.at(key);
    // The parser stores 3.0 as a floating-point number, so it is refused even though its fraction
    // is zero.
    if (!v.is_number_integer()) throw std::out_of_range(std::string(key) + " is not a whole number");
    // Parsed non-negative integers are held as unsigned and negative ones as signed. Checking each
    // in its own type keeps a value above the signed 64-bit range from turning negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // For std::int32_t, 2147483647 passes and 2147483648 throws.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            throw std::out_of_range(std::string(key) + " is out of range");
        return static_cast<Int>(u);
    }
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        throw std::out_of_range(std::string(key) + " is out of range");
    return static_cast<Int>(n);
}

// A missing key gives an empty list, but a key that is present must hold an array of strings or
// the conversion throws.
std::vector<std::string> strings(const json& j, const char* key) {
    std::vector<std::string> out;
    if (j.contains(key)) out = j.at(key).get<std::vector<std::string>>();
    return out;
}

}  // namespace

// With the backend off this reads "0 backend_off: no backend address is set".
std::string BackendError::Report() const {
    return std::to_string(status) + " " + code + ": " + message;
}

void to_json(json& j, const EntityKey& v) {
    // A braced list becomes a JSON object when each inner pair starts with a string; the writers
    // below rely on this too.
    j = {{"Id", v.id}, {"Type", v.type}};
}
void from_json(const json& j, EntityKey& v) {
    v.id = j.at("Id").get<std::string>();
    v.type = j.at("Type").get<std::string>();
}

void to_json(json& j, const LoginWithDeviceRequest& v) {
    j = {{"DeviceId", v.device_id}, {"CreateAccount", v.create_account}};
}
void from_json(const json& j, LoginResult& v) {
    v.session_ticket = j.at("SessionTicket").get<std::string>();
    v.player_id = j.at("PlayerId").get<std::string>();
    v.entity = j.at("EntityKey").get<EntityKey>();
    v.newly_created = j.value("NewlyCreated", false);
    v.display_name = j.value("DisplayName", "");
    // Zero stands for a reply without ExpiresAt; a key that is present but null or fractional
    // throws.
    v.expires_at = j.contains("ExpiresAt") ? whole<std::int64_t>(j, "ExpiresAt") : 0;
}

void to_json(json& j, const UpdateDisplayNameRequest& v) {
    j = {{"DisplayName", v.display_name}};
}
void from_json(const json& j, UpdateDisplayNameResult& v) {
    v.display_name = j.at("DisplayName").get<std::string>();
}

void to_json(json& j, const UpdatePlayerDataRequest& v) {
    // Starting from an object makes an empty map go out as {} and not as null.
    json data = json::object();
    // An entry without a value is sent as null; leaving it out would make it look like a key the
    // caller never named.
    for (const auto& [key, value] : v.data) data[key] = value ? json(*value) : json(nullptr);
    j = {{"Data", data}, {"Permission", permission_name(v.permission)}};
}
void from_json(const json& j, UpdatePlayerDataResult& v) {
    v.updated = whole<int>(j, "Updated");
}

void to_json(json& j, const GetPlayerDataRequest& v) {
    j = {{"PlayerId", v.player_id}};
    // An empty key list is left out of the request and not sent as an empty array.
    if (!v.keys.empty()) j["Keys"] = v.keys;
}
void from_json(const json& j, GetPlayerDataResult& v) {
    v.player_id = j.at("PlayerId").get<std::string>();
    // Cleared first, so a reused record holds only the keys of this reply.
    v.data.clear();
    for (const auto& [key, record] : j.at("Data").items()) {
        PlayerDataRecord r;
        r.value = record.at("Value").get<std::string>();
        // Only the exact text "public" gives Public; a missing key or any other string counts as
        // Private.
        r.permission = record.value("Permission", "private") == "public" ? DataPermission::Public
                                                                         : DataPermission::Private;
        r.last_updated = record.contains("LastUpdated") ? whole<std::int64_t>(record, "LastUpdated") : 0;
        v.data.emplace(key, std::move(r));
    }
}

void to_json(json& j, const UpdatePlayerStatisticsRequest& v) {
    // Starting from an array makes an empty list go out as [] and not as null.
    json list = json::array();
    for (const StatisticUpdate& u : v.statistics)
        list.push_back({{"StatisticName", u.statistic_name}, {"Value", u.value}});
    j = {{"Statistics", list}};
}
void from_json(const json& j, UpdatePlayerStatisticsResult& v) {
    v.updated = whole<int>(j, "Updated");
}

// A bad entry throws through the list conversion that calls this reader, so it fails the whole
// leaderboard reply; no row is skipped.
void from_json(const json& j, LeaderboardEntry& v) {
    v.position = whole<int>(j, "Position");
    v.player_id = j.at("PlayerId").get<std::string>();
    v.display_name = j.value("DisplayName", "");
    v.stat_value = whole<std::int32_t>(j, "StatValue");
}

void to_json(json& j, const GetLeaderboardRequest& v) {
    j = {{"StatisticName", v.statistic_name},
         {"StartPosition", v.start_position},
         {"MaxResultsCount", v.max_results_count}};
}
void from_json(const json& j, GetLeaderboardResult& v) {
    v.statistic_name = j.at("StatisticName").get<std::string>();
    v.reset_period = j.value("ResetPeriod", "");
    v.leaderboard = j.at("Leaderboard").get<std::vector<LeaderboardEntry>>();
}

void to_json(json& j, const ListMembershipRequest& v) {
    j = {{"Entity", v.entity}};
}
void from_json(const json& j, ListMembershipResult& v) {
    v.entity = j.at("Entity").get<EntityKey>();
    v.groups.clear();
    // Roles may be absent and then stay empty, but one membership without its group or name fails
    // the whole reply.
    for (const json& g : j.at("Groups"))
        v.groups.push_back(
            {g.at("Group").get<EntityKey>(), g.at("GroupName").get<std::string>(), strings(g, "Roles")});
}

void to_json(json& j, const CreateGroupRequest& v) {
    j = {{"GroupName", v.group_name}, {"Entity", v.entity}};
}
void from_json(const json& j, CreateGroupResult& v) {
    v.group = j.at("Group").get<EntityKey>();
    v.group_name = j.at("GroupName").get<std::string>();
    v.roles = strings(j, "Roles");
}

void to_json(json& j, const DeleteGroupRequest& v) {
    j = {{"Group", v.group}};
}
void from_json(const json& j, DeleteGroupResult& v) {
    v.group = j.at("Group").get<EntityKey>();
}

void to_json(json& j, const GroupEntityRequest& v) {
    j = {{"Group", v.group}, {"Entity", v.entity}};
}
// Both keys must be complete, with Id and Type, or the call ends in its error handler.
void from_json(const json& j, GroupEntityResult& v) {
    v.group = j.at("Group").get<EntityKey>();
    v.entity = j.at("Entity").get<EntityKey>();
}

void to_json(json& j, const RemoveMembersRequest& v) {
    j = {{"Group", v.group}, {"Members", v.members}};
}
void from_json(const json& j, RemoveMembersResult& v) {
    v.group = j.at("Group").get<EntityKey>();
    // Each element goes through the EntityKey reader, so one member without Id or Type fails the
    // reply.
    v.members = j.at("Members").get<std::vector<EntityKey>>();
}

void to_json(json& j, const ReportPlatformScoreRequest& v) {
    j = {{"LeaderboardId", v.leaderboard_id}, {"Score", v.score}};
}
// Only the leaderboard id is read; other fields in the reply are ignored.
void from_json(const json& j, ReportPlatformScoreResult& v) {
    v.leaderboard_id = j.at("LeaderboardId").get<std::string>();
}

void to_json(json& j, const GetPlatformLeaderboardRequest& v) {
    j = {{"LeaderboardId", v.leaderboard_id},
         {"StartPosition", v.start_position},
         {"MaxResultsCount", v.max_results_count}};
}
// Shares the entry reader with GetLeaderboardResult, so scores here must fit std::int32_t as well.
// A board without entries needs an empty array, since a missing Leaderboard key throws.
void from_json(const json& j, GetPlatformLeaderboardResult& v) {
    v.leaderboard_id = j.at("LeaderboardId").get<std::string>();
    v.leaderboard = j.at("Leaderboard").get<std::vector<LeaderboardEntry>>();
}

}  // namespace online
