// BackendService: the game's backend operations and their rules, independent of HTTP.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "clock.h"
#include "server_config.h"
#include "storage.h"

namespace backend {

// The player a valid session ticket belongs to.
struct Caller {
    // The statistics and data operations work with this identifier.
    std::string player_id;
    // The group operations compare and store this one, so the two must not be swapped.
    std::string entity_id;
};

// Every operation takes the request body as parsed JSON and returns the
// response body; a refusal is thrown as ApiError.
class BackendService {
  public:
    // These two strings are both written into the entity keys sent out and required in those
    // received, so changing one breaks keys that clients have kept.
    static constexpr const char* kPlayerEntityType = "player";
    static constexpr const char* kGroupEntityType = "group";

    // Storage and clock are held by reference and must outlive the service; the configuration is
    // its own copy.
    BackendService(Storage& storage, const Clock& clock, ServerConfig config);

    // The one operation that takes no Caller, since it is what produces the ticket.
    nlohmann::json login_with_device(const nlohmann::json& body);
    // Resolves a ticket; throws ticket_invalid or ticket_expired.
    Caller authenticate(const std::string& ticket);

    // The caller must come from authenticate: these operations trust its identifiers and do not
    // check the session again.
    nlohmann::json update_display_name(const Caller& caller, const nlohmann::json& body);
    nlohmann::json update_player_data(const Caller& caller, const nlohmann::json& body);
    nlohmann::json get_player_data(const Caller& caller, const nlohmann::json& body);

    nlohmann::json update_statistics(const Caller& caller, const nlohmann::json& body);
    nlohmann::json get_leaderboard(const Caller& caller, const nlohmann::json& body);

    nlohmann::json list_memberships(const Caller& caller, const nlohmann::json& body);
    nlohmann::json create_group(const Caller& caller, const nlohmann::json& body);
    nlohmann::json delete_group(const Caller& caller, const nlohmann::json& body);
    nlohmann::json invite_to_group(const Caller& caller, const nlohmann::json& body);
    nlohmann::json accept_invitation(const Caller& caller, const nlohmann::json& body);
    nlohmann::json apply_to_group(const Caller& caller, const nlohmann::json& body);
    nlohmann::json accept_application(const Caller& caller, const nlohmann::json& body);
    nlohmann::json remove_members(const Caller& caller, const nlohmann::json& body);

    nlohmann::json report_platform_score(const Caller& caller, const nlohmann::json& body);
    nlohmann::json get_platform_leaderboard(const Caller& caller, const nlohmann::json& body);

    // HttpApi takes its rate limits and the forwarded-address setting from here.
    const ServerConfig& config() const { return config_; }

  private:
    // Returns only the Leaderboard list; the public operations add the board's name.
    nlohmann::json board_response(const std::string& board, std::int64_t period, const nlohmann::json& body);
    // The require_ helpers return an identifier only after finding its record in storage, and
    // throw otherwise.
    std::string require_group(const nlohmann::json& body);
    std::string require_player_entity(const nlohmann::json& key, const char* field);
    // Asks storage on each call, so a changed role takes effect at the next request.
    bool is_administrator(const std::string& group_id, const std::string& entity_id);

    Storage& storage_;
    const Clock& clock_;
    ServerConfig config_;
};

}  // namespace backend
