// Request and response records of the game backend service, with their JSON forms.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace online {

// Pair (identifier, type) naming a backend entity: a player ("player") or a group ("group").
struct EntityKey {
    std::string id;
    std::string type;

    bool operator==(const EntityKey&) const = default;
};

// A refusal of the service (status and code from its error body) or a
// failure on the way (status 0: "backend_off", "network_error", "bad_response").
struct BackendError {
    int status = 0;
    std::string code;
    std::string message;

    // One line for the debug log: "403 not_group_administrator: only the ...".
    std::string Report() const;
};

enum class DataPermission { Private, Public };

struct LoginWithDeviceRequest {
    std::string device_id;
    bool create_account = false;
};
struct LoginResult {
    std::string session_ticket;
    std::string player_id;
    EntityKey entity;
    bool newly_created = false;
    std::string display_name;
    std::int64_t expires_at = 0;  // Unix time in seconds
};

struct UpdateDisplayNameRequest {
    std::string display_name;
};
struct UpdateDisplayNameResult {
    std::string display_name;
};

struct UpdatePlayerDataRequest {
    std::map<std::string, std::optional<std::string>> data;  // nullopt removes the key
    DataPermission permission = DataPermission::Private;
};
struct UpdatePlayerDataResult {
    int updated = 0;
};

struct GetPlayerDataRequest {
    std::string player_id;
    std::vector<std::string> keys;  // empty: every key the caller may read
};
struct PlayerDataRecord {
    std::string value;
    DataPermission permission = DataPermission::Private;
    std::int64_t last_updated = 0;
};
struct GetPlayerDataResult {
    std::string player_id;
    std::map<std::string, PlayerDataRecord> data;
};

struct StatisticUpdate {
    std::string statistic_name;
    std::int32_t value = 0;
};
struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> statistics;
};
struct UpdatePlayerStatisticsResult {
    int updated = 0;
};

struct LeaderboardEntry {
    int position = 0;  // zero-based; tied values share the position
    std::string player_id;
    std::string display_name;
    std::int32_t stat_value = 0;
};
struct GetLeaderboardRequest {
    std::string statistic_name;
    int start_position = 0;
    int max_results_count = 10;
};
struct GetLeaderboardResult {
    std::string statistic_name;
    std::string reset_period;  // "never", "daily", "weekly", "monthly"
    std::vector<LeaderboardEntry> leaderboard;
};

struct ListMembershipRequest {
    EntityKey entity;
};
struct GroupMembership {
    EntityKey group;
    std::string group_name;
    std::vector<std::string> roles;
};
struct ListMembershipResult {
    EntityKey entity;
    std::vector<GroupMembership> groups;
};

struct CreateGroupRequest {
    std::string group_name;
    EntityKey entity;  // the creator, who becomes the administrator
};
struct CreateGroupResult {
    EntityKey group;
    std::string group_name;
    std::vector<std::string> roles;
};

struct DeleteGroupRequest {
    EntityKey group;
};
struct DeleteGroupResult {
    EntityKey group;
};

// Invite, accept an invitation, apply, accept an application: a group and one entity.
struct GroupEntityRequest {
    EntityKey group;
    EntityKey entity;
};
struct GroupEntityResult {
    EntityKey group;
    EntityKey entity;
};
using InviteToGroupRequest = GroupEntityRequest;
using AcceptGroupInvitationRequest = GroupEntityRequest;
using ApplyToGroupRequest = GroupEntityRequest;
using AcceptGroupApplicationRequest = GroupEntityRequest;

struct RemoveMembersRequest {
    EntityKey group;
    std::vector<EntityKey> members;
};
struct RemoveMembersResult {
    EntityKey group;
    std::vector<EntityKey> members;
};

struct ReportPlatformScoreRequest {
    std::string leaderboard_id;  // the location's platform leaderboard identifier
    std::int32_t score = 0;
};
struct ReportPlatformScoreResult {
    std::string leaderboard_id;
};
struct GetPlatformLeaderboardRequest {
    std::string leaderboard_id;
    int start_position = 0;
    int max_results_count = 10;
};
struct GetPlatformLeaderboardResult {
    std::string leaderboard_id;
    std::vector<LeaderboardEntry> leaderboard;
};

// JSON bodies as the service's API document describes them.
void to_json(nlohmann::json& j, const EntityKey& v);
void from_json(const nlohmann::json& j, EntityKey& v);
void to_json(nlohmann::json& j, const LoginWithDeviceRequest& v);
void from_json(const nlohmann::json& j, LoginResult& v);
void to_json(nlohmann::json& j, const UpdateDisplayNameRequest& v);
void from_json(const nlohmann::json& j, UpdateDisplayNameResult& v);
void to_json(nlohmann::json& j, const UpdatePlayerDataRequest& v);
void from_json(const nlohmann::json& j, UpdatePlayerDataResult& v);
void to_json(nlohmann::json& j, const GetPlayerDataRequest& v);
void from_json(const nlohmann::json& j, GetPlayerDataResult& v);
void to_json(nlohmann::json& j, const UpdatePlayerStatisticsRequest& v);
void from_json(const nlohmann::json& j, UpdatePlayerStatisticsResult& v);
void from_json(const nlohmann::json& j, LeaderboardEntry& v);
void to_json(nlohmann::json& j, const GetLeaderboardRequest& v);
void from_json(const nlohmann::json& j, GetLeaderboardResult& v);
void to_json(nlohmann::json& j, const ListMembershipRequest& v);
void from_json(const nlohmann::json& j, ListMembershipResult& v);
void to_json(nlohmann::json& j, const CreateGroupRequest& v);
void from_json(const nlohmann::json& j, CreateGroupResult& v);
void to_json(nlohmann::json& j, const DeleteGroupRequest& v);
void from_json(const nlohmann::json& j, DeleteGroupResult& v);
void to_json(nlohmann::json& j, const GroupEntityRequest& v);
void from_json(const nlohmann::json& j, GroupEntityResult& v);
void to_json(nlohmann::json& j, const RemoveMembersRequest& v);
void from_json(const nlohmann::json& j, RemoveMembersResult& v);
void to_json(nlohmann::json& j, const ReportPlatformScoreRequest& v);
void from_json(const nlohmann::json& j, ReportPlatformScoreResult& v);
void to_json(nlohmann::json& j, const GetPlatformLeaderboardRequest& v);
void from_json(const nlohmann::json& j, GetPlatformLeaderboardResult& v);

}  // namespace online
