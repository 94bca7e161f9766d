// Storage: everything the service keeps, behind one interface (SQLite or PostgreSQL).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server_config.h"

namespace backend {

struct PlayerRecord {
    std::string player_id;
    std::string entity_id;
    std::string display_name;  // empty until the player sets one
};

struct SessionRecord {
    std::string player_id;
    std::int64_t expires_at = 0;
    std::string entity_id;  // of the player, read with the session
};

struct DataChange {
    std::string key;
    std::optional<std::string> value;  // nullopt removes the key
};

struct DataEntry {
    std::string key;
    std::string value;
    bool is_public = false;
    std::int64_t updated_at = 0;
};

struct StatisticUpdate {
    std::string board;
    Aggregation aggregation = Aggregation::Last;
    std::int64_t period = 0;
    std::int64_t value = 0;
};

struct BoardRow {
    std::string player_id;
    std::string display_name;
    std::int64_t value = 0;
};

// One page of a board: its rows and the position of the first one (players strictly above it).
struct BoardPage {
    std::vector<BoardRow> rows;
    std::int64_t first_position = 0;
};

struct MembershipRecord {
    std::string group_id;
    std::string group_name;
    std::string role;  // "administrator" or "member"
};

struct GroupRecord {
    std::string group_id;
    std::string group_name;
};

class Storage {
  public:
    virtual ~Storage() = default;

    // Accounts.
    virtual std::optional<PlayerRecord> find_player_by_device(const std::string& device_hash) = 0;
    virtual std::optional<PlayerRecord> find_player(const std::string& player_id) = 0;
    virtual std::optional<PlayerRecord> find_player_by_entity(const std::string& entity_id) = 0;
    virtual void set_display_name(const std::string& player_id, const std::string& name) = 0;

    // Sessions, keyed by the ticket's hash. Signing in finds the device's player (creating it when
    // `create`; another request may have created it first) and stores the session in one write,
    // dropping expired sessions; nullopt when there is no player and `create` is false.
    struct SignIn {
        PlayerRecord player;
        bool created = false;
    };
    virtual std::optional<SignIn> sign_in(const std::string& device_hash, bool create,
                                          const std::string& ticket_hash, std::int64_t expires_at,
                                          std::int64_t now) = 0;
    virtual std::optional<SessionRecord> find_session(const std::string& ticket_hash) = 0;

    // Player data. false (and nothing written) when the player would hold more than max_keys keys.
    virtual bool update_player_data(const std::string& player_id, const std::vector<DataChange>& changes,
                                    bool is_public, std::int64_t now, int max_keys) = 0;
    virtual std::vector<DataEntry> player_data(const std::string& player_id, bool include_private) = 0;

    // Boards: statistics and platform leaderboards share one table, each board a name.
    virtual void update_statistics(const std::string& player_id, const std::vector<StatisticUpdate>& updates,
                                   std::int64_t now) = 0;
    // Costs the same at any start: the start is found through per-value player counts.
    virtual BoardPage board_page(const std::string& board, std::int64_t period, std::int64_t start,
                                 std::int64_t count) = 0;

    // Groups. Names are unique without regard to case (see group_name_key); create_group
    // returns false when the name is taken.
    virtual std::vector<MembershipRecord> memberships(const std::string& entity_id) = 0;
    virtual bool create_group(const GroupRecord& group, const std::string& creator_entity,
                              std::int64_t now) = 0;
    virtual std::optional<GroupRecord> find_group(const std::string& group_id) = 0;
    virtual std::optional<std::string> member_role(const std::string& group_id,
                                                   const std::string& entity_id) = 0;
    virtual void delete_group(const std::string& group_id) = 0;
    virtual void add_invitation(const std::string& group_id, const std::string& entity_id,
                                const std::string& invited_by, std::int64_t now) = 0;
    // Both return false when there was no such invitation or application.
    virtual bool accept_invitation(const std::string& group_id, const std::string& entity_id,
                                   std::int64_t now) = 0;
    virtual void add_application(const std::string& group_id, const std::string& entity_id,
                                 std::int64_t now) = 0;
    virtual bool accept_application(const std::string& group_id, const std::string& entity_id,
                                    std::int64_t now) = 0;
    virtual void remove_members(const std::string& group_id, const std::vector<std::string>& entity_ids) = 0;

    // A read and a committed write; throws SqlError when either fails (full disk, read-only database).
    virtual void check_writable() = 0;

    // Maintenance: adds `count` players with values on `board` in one statement,
    // for load measurements. Returns the number of players added.
    virtual std::int64_t seed_players(std::int64_t count, const std::string& board, std::int64_t period,
                                      std::int64_t now) = 0;

    // "sqlite:FILE" or "postgresql://..." (also "postgres://"). Applies migrations.
    static std::unique_ptr<Storage> open(const std::string& url, int connections);
};

}  // namespace backend
