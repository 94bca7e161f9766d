// SqlStorage: Storage written once in portable SQL over a pool of SqlConnections.
#include "sql_storage.h"

#include <algorithm>
#include <set>

#include "migrations.h"
#include "secrets.h"

namespace backend {
namespace {

enum Statement : int {
    kFindPlayerByDevice,
    kFindPlayer,
    kFindPlayerByEntity,
    kInsertPlayer,
    kSetDisplayName,
    kInsertSession,
    kPruneSessions,
    kFindSession,
    kUpsertData,
    kDeleteData,
    kCountData,
    kAllData,
    kPublicData,
    kUpsertLast,
    kUpsertSum,
    kUpsertMax,
    kUpsertMin,
    kBoardPage,
    kCountAbove,
    kMemberships,
    kInsertGroup,
    kInsertMember,
    kFindGroup,
    kMemberRole,
    kDeleteGroup,
    kDeleteGroupMembers,
    kDeleteGroupInvitations,
    kDeleteGroupApplications,
    kUpsertInvitation,
    kDeleteInvitation,
    kUpsertApplication,
    kDeleteApplication,
    kDeleteMember,
    kCreateMigrationTable,
    kAppliedMigrations,
    kRecordMigration,
    kMigrationLock,
    kSeedPlayers,
    kSeedStatistics,
    kStatementCount
};

constexpr const char* kPlayerColumns = "SELECT player_id, entity_id, display_name FROM players WHERE ";
constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

std::string upsert_statistic(const std::string& combined) {
    return "INSERT INTO statistics (board, player_id, period, value, updated_at) VALUES (?, ?, ?, ?, ?) "
           "ON CONFLICT (board, player_id) DO UPDATE SET "
           "value = CASE WHEN statistics.period = excluded.period THEN " +
           combined + " ELSE excluded.value END, period = excluded.period, updated_at = excluded.updated_at";
}

std::vector<SqlStatement> build_statements(const SqlDialect& d) {
    std::vector<std::string> text(kStatementCount);
    text[kFindPlayerByDevice] = std::string(kPlayerColumns) + "device_hash = ?";
    text[kFindPlayer] = std::string(kPlayerColumns) + "player_id = ?";
    text[kFindPlayerByEntity] = std::string(kPlayerColumns) + "entity_id = ?";
    text[kInsertPlayer] =
        "INSERT INTO players (player_id, entity_id, device_hash, display_name, created_at) "
        "VALUES (?, ?, ?, NULL, ?) ON CONFLICT (device_hash) DO NOTHING";
    text[kSetDisplayName] = "UPDATE players SET display_name = ? WHERE player_id = ?";
    text[kInsertSession] = "INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)";
    text[kPruneSessions] = "DELETE FROM sessions WHERE expires_at < ?";
    text[kFindSession] = "SELECT player_id, expires_at FROM sessions WHERE ticket_hash = ?";
    text[kUpsertData] =
        "INSERT INTO player_data (player_id, data_key, data_value, is_public, updated_at) VALUES (?, ?, ?, "
        "?, ?) "
        "ON CONFLICT (player_id, data_key) DO UPDATE SET data_value = excluded.data_value, "
        "is_public = excluded.is_public, updated_at = excluded.updated_at";
    text[kDeleteData] = "DELETE FROM player_data WHERE player_id = ? AND data_key = ?";
    text[kCountData] = "SELECT COUNT(*) FROM player_data WHERE player_id = ?";
    text[kAllData] =
        "SELECT data_key, data_value, is_public, updated_at FROM player_data WHERE player_id = ? ORDER BY "
        "data_key";
    text[kPublicData] =
        "SELECT data_key, data_value, is_public, updated_at FROM player_data "
        "WHERE player_id = ? AND is_public = 1 ORDER BY data_key";
    text[kUpsertLast] = upsert_statistic("excluded.value");
    text[kUpsertSum] = upsert_statistic(d.greatest + "(" + std::to_string(kInt32Min) + ", " + d.least + "(" +
                                        std::to_string(kInt32Max) + ", statistics.value + excluded.value))");
    text[kUpsertMax] = upsert_statistic(d.greatest + "(statistics.value, excluded.value)");
    text[kUpsertMin] = upsert_statistic(d.least + "(statistics.value, excluded.value)");
    // Walks the rank index from its top: the cost of a page grows with its start, not the board's size.
    text[kBoardPage] =
        "SELECT s.player_id, p.display_name, s.value FROM statistics s JOIN players p ON p.player_id = "
        "s.player_id "
        "WHERE s.board = ? AND s.period = ? ORDER BY s.value DESC, s.player_id ASC LIMIT ? OFFSET ?";
    text[kCountAbove] = "SELECT COUNT(*) FROM statistics WHERE board = ? AND period = ? AND value > ?";
    text[kMemberships] =
        "SELECT g.group_id, g.group_name, m.role FROM group_members m JOIN guilds g ON g.group_id = "
        "m.group_id "
        "WHERE m.entity_id = ? ORDER BY g.group_name";
    text[kInsertGroup] =
        "INSERT INTO guilds (group_id, group_name, created_at) VALUES (?, ?, ?) ON CONFLICT DO NOTHING";
    text[kInsertMember] =
        "INSERT INTO group_members (group_id, entity_id, role, joined_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (group_id, entity_id) DO NOTHING";
    text[kFindGroup] = "SELECT group_id, group_name FROM guilds WHERE group_id = ?";
    text[kMemberRole] = "SELECT role FROM group_members WHERE group_id = ? AND entity_id = ?";
    text[kDeleteGroup] = "DELETE FROM guilds WHERE group_id = ?";
    text[kDeleteGroupMembers] = "DELETE FROM group_members WHERE group_id = ?";
    text[kDeleteGroupInvitations] = "DELETE FROM group_invitations WHERE group_id = ?";
    text[kDeleteGroupApplications] = "DELETE FROM group_applications WHERE group_id = ?";
    text[kUpsertInvitation] =
        "INSERT INTO group_invitations (group_id, entity_id, invited_by, created_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (group_id, entity_id) DO UPDATE SET invited_by = excluded.invited_by, "
        "created_at = excluded.created_at";
    text[kDeleteInvitation] = "DELETE FROM group_invitations WHERE group_id = ? AND entity_id = ?";
    text[kUpsertApplication] =
        "INSERT INTO group_applications (group_id, entity_id, created_at) VALUES (?, ?, ?) "
        "ON CONFLICT (group_id, entity_id) DO UPDATE SET created_at = excluded.created_at";
    text[kDeleteApplication] = "DELETE FROM group_applications WHERE group_id = ? AND entity_id = ?";
    text[kDeleteMember] = "DELETE FROM group_members WHERE group_id = ? AND entity_id = ?";
    text[kCreateMigrationTable] =
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT "
        "NULL)";
    text[kAppliedMigrations] = "SELECT version FROM schema_migrations";
    text[kRecordMigration] = "INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)";
    text[kMigrationLock] = d.migration_lock.empty() ? "SELECT 1" : d.migration_lock;
    // One statement each, generated inside the database: a million rows take seconds, not a million round
    // trips.
    const std::string sequence =
        "WITH RECURSIVE seq (n) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT n + 1 FROM seq "
        "WHERE n < CAST(? AS BIGINT)) ";
    text[kSeedPlayers] =
        "INSERT INTO players (player_id, entity_id, device_hash, display_name, created_at) " + sequence +
        "SELECT 'seed-' || n, 'seed-entity-' || n, 'seed-device-' || n, 'Seed ' || n, CAST(? AS BIGINT) "
        "FROM seq WHERE 1 = 1 ON CONFLICT DO NOTHING";
    text[kSeedStatistics] =
        "INSERT INTO statistics (board, player_id, period, value, updated_at) " + sequence +
        "SELECT CAST(? AS TEXT), 'seed-' || n, CAST(? AS BIGINT), (n * 7919) % 1000003, CAST(? AS BIGINT) "
        "FROM seq WHERE 1 = 1 ON CONFLICT DO NOTHING";

    std::vector<SqlStatement> statements;
    statements.reserve(kStatementCount);
    for (int i = 0; i < kStatementCount; ++i) statements.push_back({i, text[static_cast<std::size_t>(i)]});
    return statements;
}

std::vector<BoardRow> to_rows(const SqlResult& result) {
    std::vector<BoardRow> rows;
    rows.reserve(result.rows.size());
    for (std::size_t r = 0; r < result.rows.size(); ++r)
        rows.push_back({result.text(r, 0), result.text(r, 1), result.integer(r, 2)});
    return rows;
}

std::vector<DataEntry> to_entries(const SqlResult& result) {
    std::vector<DataEntry> entries;
    for (std::size_t r = 0; r < result.rows.size(); ++r)
        entries.push_back(
            {result.text(r, 0), result.text(r, 1), result.integer(r, 2) != 0, result.integer(r, 3)});
    return entries;
}

int upsert_for(Aggregation aggregation) {
    switch (aggregation) {
        case Aggregation::Last:
            return kUpsertLast;
        case Aggregation::Sum:
            return kUpsertSum;
        case Aggregation::Max:
            return kUpsertMax;
        case Aggregation::Min:
            return kUpsertMin;
    }
    return kUpsertLast;
}

}  // namespace

SqlStorage::SqlStorage(ConnectionPool::Factory factory, int connections, SqlDialect dialect)
    : pool_(std::move(factory), connections),
      dialect_(std::move(dialect)),
      statements_(build_statements(dialect_)) {}

void SqlStorage::migrate() {
    in_transaction([&](SqlConnection& c) {
        c.run(sql(kMigrationLock), {});
        c.run(sql(kCreateMigrationTable), {});
        std::set<int> applied;
        const SqlResult done = c.run(sql(kAppliedMigrations), {});
        for (std::size_t r = 0; r < done.rows.size(); ++r)
            applied.insert(static_cast<int>(done.integer(r, 0)));
        for (const Migration& step : migrations()) {
            if (applied.count(step.version)) continue;
            c.run_script(step.script);
            c.run(sql(kRecordMigration), {std::int64_t{step.version}, std::int64_t{0}});
        }
    });
}

int SqlStorage::schema_version() {
    const SqlResult done = run(kAppliedMigrations, {});
    int version = 0;
    for (std::size_t r = 0; r < done.rows.size(); ++r)
        version = std::max(version, static_cast<int>(done.integer(r, 0)));
    return version;
}

SqlResult SqlStorage::run(int id, const std::vector<SqlParam>& params) {
    auto lease = pool_.acquire();
    return lease->run(sql(id), params);
}

void SqlStorage::in_transaction(const std::function<void(SqlConnection&)>& work) {
    auto lease = pool_.acquire();
    lease->begin(true);
    try {
        work(*lease);
        lease->commit();
    } catch (...) {
        lease->rollback();
        throw;
    }
}

std::optional<PlayerRecord> SqlStorage::one_player(int id, const std::string& key) {
    const SqlResult result = run(id, {key});
    if (result.rows.empty()) return std::nullopt;
    return PlayerRecord{result.text(0, 0), result.text(0, 1), result.text(0, 2)};
}

std::optional<PlayerRecord> SqlStorage::find_player_by_device(const std::string& device_hash) {
    return one_player(kFindPlayerByDevice, device_hash);
}

std::optional<PlayerRecord> SqlStorage::find_player(const std::string& player_id) {
    return one_player(kFindPlayer, player_id);
}

std::optional<PlayerRecord> SqlStorage::find_player_by_entity(const std::string& entity_id) {
    return one_player(kFindPlayerByEntity, entity_id);
}

PlayerRecord SqlStorage::create_player(const std::string& device_hash, std::int64_t now) {
    run(kInsertPlayer, {new_identifier(), new_identifier(), device_hash, now});
    auto player = find_player_by_device(device_hash);
    if (!player) throw SqlError("player vanished after insert");
    return *player;
}

void SqlStorage::set_display_name(const std::string& player_id, const std::string& name) {
    run(kSetDisplayName, {name, player_id});
}

void SqlStorage::create_session(const std::string& ticket_hash, const std::string& player_id,
                                std::int64_t expires_at, std::int64_t now) {
    run(kPruneSessions, {now});
    run(kInsertSession, {ticket_hash, player_id, expires_at});
}

std::optional<SessionRecord> SqlStorage::find_session(const std::string& ticket_hash) {
    const SqlResult result = run(kFindSession, {ticket_hash});
    if (result.rows.empty()) return std::nullopt;
    return SessionRecord{result.text(0, 0), result.integer(0, 1)};
}

bool SqlStorage::update_player_data(const std::string& player_id, const std::vector<DataChange>& changes,
                                    bool is_public, std::int64_t now, int max_keys) {
    struct KeyLimitReached {};
    try {
        in_transaction([&](SqlConnection& c) {
            for (const DataChange& change : changes) {
                if (change.value)
                    c.run(sql(kUpsertData),
                          {player_id, change.key, *change.value, std::int64_t{is_public ? 1 : 0}, now});
                else
                    c.run(sql(kDeleteData), {player_id, change.key});
            }
            // Thrown to roll the whole request back.
            if (c.run(sql(kCountData), {player_id}).integer(0, 0) > max_keys) throw KeyLimitReached{};
        });
    } catch (const KeyLimitReached&) {
        return false;
    }
    return true;
}

std::vector<DataEntry> SqlStorage::player_data(const std::string& player_id, bool include_private) {
    return to_entries(run(include_private ? kAllData : kPublicData, {player_id}));
}

void SqlStorage::update_statistics(const std::string& player_id, const std::vector<StatisticUpdate>& updates,
                                   std::int64_t now) {
    in_transaction([&](SqlConnection& c) {
        for (const StatisticUpdate& u : updates)
            c.run(sql(upsert_for(u.aggregation)), {u.board, player_id, u.period, u.value, now});
    });
}

std::vector<BoardRow> SqlStorage::board_page(const std::string& board, std::int64_t period,
                                             std::int64_t start, std::int64_t count) {
    return to_rows(run(kBoardPage, {board, period, count, start}));
}

std::int64_t SqlStorage::count_above(const std::string& board, std::int64_t period, std::int64_t value) {
    return run(kCountAbove, {board, period, value}).integer(0, 0);
}

std::vector<MembershipRecord> SqlStorage::memberships(const std::string& entity_id) {
    const SqlResult result = run(kMemberships, {entity_id});
    std::vector<MembershipRecord> out;
    for (std::size_t r = 0; r < result.rows.size(); ++r)
        out.push_back({result.text(r, 0), result.text(r, 1), result.text(r, 2)});
    return out;
}

bool SqlStorage::create_group(const GroupRecord& group, const std::string& creator_entity, std::int64_t now) {
    bool created = false;
    in_transaction([&](SqlConnection& c) {
        created = c.run(sql(kInsertGroup), {group.group_id, group.group_name, now}).changes == 1;
        if (created)
            c.run(sql(kInsertMember), {group.group_id, creator_entity, std::string("administrator"), now});
    });
    return created;
}

std::optional<GroupRecord> SqlStorage::find_group(const std::string& group_id) {
    const SqlResult result = run(kFindGroup, {group_id});
    if (result.rows.empty()) return std::nullopt;
    return GroupRecord{result.text(0, 0), result.text(0, 1)};
}

std::optional<std::string> SqlStorage::member_role(const std::string& group_id,
                                                   const std::string& entity_id) {
    const SqlResult result = run(kMemberRole, {group_id, entity_id});
    if (result.rows.empty()) return std::nullopt;
    return result.text(0, 0);
}

void SqlStorage::delete_group(const std::string& group_id) {
    in_transaction([&](SqlConnection& c) {
        c.run(sql(kDeleteGroupMembers), {group_id});
        c.run(sql(kDeleteGroupInvitations), {group_id});
        c.run(sql(kDeleteGroupApplications), {group_id});
        c.run(sql(kDeleteGroup), {group_id});
    });
}

void SqlStorage::add_invitation(const std::string& group_id, const std::string& entity_id,
                                const std::string& invited_by, std::int64_t now) {
    run(kUpsertInvitation, {group_id, entity_id, invited_by, now});
}

bool SqlStorage::accept_invitation(const std::string& group_id, const std::string& entity_id,
                                   std::int64_t now) {
    bool found = false;
    in_transaction([&](SqlConnection& c) {
        found = c.run(sql(kDeleteInvitation), {group_id, entity_id}).changes == 1;
        if (!found) return;
        c.run(sql(kDeleteApplication), {group_id, entity_id});
        c.run(sql(kInsertMember), {group_id, entity_id, std::string("member"), now});
    });
    return found;
}

void SqlStorage::add_application(const std::string& group_id, const std::string& entity_id,
                                 std::int64_t now) {
    run(kUpsertApplication, {group_id, entity_id, now});
}

bool SqlStorage::accept_application(const std::string& group_id, const std::string& entity_id,
                                    std::int64_t now) {
    bool found = false;
    in_transaction([&](SqlConnection& c) {
        found = c.run(sql(kDeleteApplication), {group_id, entity_id}).changes == 1;
        if (!found) return;
        c.run(sql(kDeleteInvitation), {group_id, entity_id});
        c.run(sql(kInsertMember), {group_id, entity_id, std::string("member"), now});
    });
    return found;
}

void SqlStorage::remove_members(const std::string& group_id, const std::vector<std::string>& entity_ids) {
    in_transaction([&](SqlConnection& c) {
        for (const std::string& entity : entity_ids) c.run(sql(kDeleteMember), {group_id, entity});
    });
}

std::int64_t SqlStorage::seed_players(std::int64_t count, const std::string& board, std::int64_t period,
                                      std::int64_t now) {
    std::int64_t added = 0;
    in_transaction([&](SqlConnection& c) {
        added = c.run(sql(kSeedPlayers), {count, now}).changes;
        c.run(sql(kSeedStatistics), {count, board, period, now});
    });
    return added;
}

}  // namespace backend
