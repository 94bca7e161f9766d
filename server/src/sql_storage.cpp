// SqlStorage: Storage written once in portable SQL over a pool of SqlConnections.
#include "sql_storage.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <tuple>

#include "migrations.h"
#include "secrets.h"
#include "text_rules.h"

namespace backend {
namespace {

// Keeps players, sessions, player data, leaderboards and groups in SQL tables, through statements
// built once and picked by these numbers. Single reads borrow a pool connection in run(); writes
// pass a callback to write_transaction(), which runs it on a pool connection or queues it for one
// writer thread that commits several together. update_statistics() keeps board_counts in step with
// the statistics table, and board_page() walks those counts to find a position. migrate() has to
// create the tables before the other calls use them. The numbered families, kRebuildCounts1 to 4
// and those from kAdjustCounts1 on, are reached by arithmetic and must stay consecutive.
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
    kLockPlayer,
    kReadStatistic,
    kWriteStatistic,
    kDeleteOldCounts,
    kCountLevel,
    kBoardTop,
    kBoardFrom,
    kHealthWrite,
    kGroupsWithoutKey,
    kSetGroupKey,
    kDeleteBoardCounts,
    kRebuildCounts1,
    kRebuildCounts2,
    kRebuildCounts3,
    kRebuildCounts4,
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
    kAdjustCounts1,  // ... one statement per number of rows, up to kMaxAdjustRows
    kStatementCount = kAdjustCounts1 + 16
};

// Must equal the 16 added in kStatementCount: build_statements() fills one slot per row count from
// kAdjustCounts1 on, so a larger value here would write past the end of its text vector.
constexpr std::size_t kMaxAdjustRows = 16;

// Writes committed together at most, when that many are waiting.
constexpr std::size_t kMaxWriteBatch = 64;

// How long a failed write keeps the health check failing, unless a later write succeeds.
constexpr std::int64_t kWriteFaultMemorySeconds = 30;

// Uses the steady clock because only the distance between two readings matters, and a change of
// the wall clock must not shorten or stretch it.
std::int64_t steady_seconds() {
    // Never 0, which means "no fault".
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           1;
}

// The order of these columns is what one_player() and sign_in() read by index; change all of them
// together.
constexpr const char* kPlayerColumns = "SELECT player_id, entity_id, display_name FROM players WHERE ";
constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

// The rank tree: board_counts holds, per board and period, how many players
// have a value in each bucket of four levels. A value is keyed as
// k = 2147483647 - value (0 .. 2^32 - 1, ascending where values descend);
// level 1 buckets are k >> 24, level 2 k >> 16, level 3 k >> 8 and level 4
// k itself. Finding the player at any position reads at most 256 counts per
// level, whatever the size of the board.
constexpr int kLevels = 4;
// Each level splits a bucket into 256 children, matching the 8 bits per level that bucket_of()
// shifts: the children of bucket b are b * 256 to b * 256 + 255.
constexpr std::int64_t kFanout = 256;

// Reverses the order so that the best value gets the smallest key: 2147483647 becomes 0, 100
// becomes 2147483547 and -2147483648 becomes 4294967295. The value has to lie in the 32-bit range,
// or the key leaves the range the four levels cover.
std::int64_t rank_key(std::int64_t value) {
    return kInt32Max - value;
}

// Drops the low 8 bits once for each level below this one. Key 2147483547 (value 100) falls into
// bucket 127 at level 1, 32767 at level 2, 8388607 at level 3 and 2147483547 at level 4.
std::int64_t bucket_of(std::int64_t key, int level) {
    return key >> (8 * (kLevels - level));
}

// Builds the statement that recounts one level straight from the statistics table. It is a plain
// INSERT with no conflict clause, so the old counts of the board and period have to be deleted
// first.
std::string rebuild_counts(int level, const std::string& where) {
    // Division by a power of two stands in for the shift in bucket_of(); both give the same bucket
    // because the key is never negative. The divisors are 16777216, 65536, 256 and 1 for levels 1
    // to 4.
    const std::string bucket =
        "(2147483647 - value) / " + std::to_string(std::int64_t{1} << (8 * (kLevels - level)));
    return "INSERT INTO board_counts (board, period, level, bucket, players) SELECT board, period, " +
           std::to_string(level) + ", " + bucket + ", COUNT(*) FROM statistics " + where +
           " GROUP BY board, period, " + bucket;
}

std::vector<SqlStatement> build_statements(const SqlDialect& d) {
    std::vector<std::string> text(kStatementCount);
    text[kFindPlayerByDevice] = std::string(kPlayerColumns) + "device_hash = ?";
    text[kFindPlayer] = std::string(kPlayerColumns) + "player_id = ?";
    text[kFindPlayerByEntity] = std::string(kPlayerColumns) + "entity_id = ?";
    // A device that already has a player leaves the table unchanged and reports no change, which
    // is how sign_in() tells a new player from one that another request has just added.
    text[kInsertPlayer] =
        "INSERT INTO players (player_id, entity_id, device_hash, display_name, created_at) "
        "VALUES (?, ?, ?, NULL, ?) ON CONFLICT (device_hash) DO NOTHING";
    text[kSetDisplayName] = "UPDATE players SET display_name = ? WHERE player_id = ?";
    text[kInsertSession] = "INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)";
    text[kPruneSessions] = "DELETE FROM sessions WHERE expires_at < ?";
    text[kFindSession] =
        "SELECT s.player_id, s.expires_at, p.entity_id FROM sessions s JOIN players p ON p.player_id = "
        "s.player_id "
        "WHERE s.ticket_hash = ?";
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
    // The dialect may supply a statement that really locks the row. Without one this is an
    // ordinary read, and the transaction begun for writing has to keep other writers out.
    text[kLockPlayer] =
        d.lock_player.empty() ? "SELECT player_id FROM players WHERE player_id = ?" : d.lock_player;
    text[kReadStatistic] = "SELECT value, period FROM statistics WHERE board = ? AND player_id = ?";
    text[kWriteStatistic] =
        "INSERT INTO statistics (board, player_id, period, value, updated_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (board, player_id) DO UPDATE SET value = excluded.value, period = excluded.period, "
        "updated_at = excluded.updated_at";
    text[kDeleteOldCounts] = "DELETE FROM board_counts WHERE board = ? AND period < ?";
    // Buckets come back in ascending order, that is best values first, as the walk in board_page()
    // needs. Counts that have dropped to 0 stay in the table as rows and are filtered out here.
    text[kCountLevel] =
        "SELECT bucket, players FROM board_counts WHERE board = ? AND period = ? AND level = ? "
        "AND bucket >= ? AND bucket <= ? AND players > 0 ORDER BY bucket";
    const std::string page =
        "SELECT s.player_id, p.display_name, s.value FROM statistics s JOIN players p ON p.player_id = "
        "s.player_id WHERE s.board = ? AND s.period = ? ";
    // Ties are broken by player_id here and in kBoardFrom alike; without one fixed order, the
    // offset among tied players could repeat or miss someone between pages.
    text[kBoardTop] = page + "ORDER BY s.value DESC, s.player_id ASC LIMIT ?";
    // From the first player of one value on: the offset skips only players tied on it.
    text[kBoardFrom] = page + "AND s.value <= ? ORDER BY s.value DESC, s.player_id ASC LIMIT ? OFFSET ?";
    // The row always has id 1, so repeated probes overwrite it and the table does not grow.
    text[kHealthWrite] =
        "INSERT INTO service_health (id, checked_at) VALUES (1, ?) "
        "ON CONFLICT (id) DO UPDATE SET checked_at = excluded.checked_at";
    text[kGroupsWithoutKey] =
        "SELECT group_id, group_name FROM guilds WHERE name_key IS NULL ORDER BY created_at, group_id";
    text[kSetGroupKey] = "UPDATE guilds SET name_key = ? WHERE group_id = ?";
    text[kDeleteBoardCounts] = "DELETE FROM board_counts WHERE board = ? AND period = ?";
    for (int level = 1; level <= kLevels; ++level)
        text[kRebuildCounts1 + level - 1] = rebuild_counts(level, "WHERE board = ? AND period = ?");
    // A statement's text fixes its number of rows, so there is one for every size from 1 to 16,
    // with five parameters per row. The conflict clause adds the bound number to the stored count,
    // so a delta of -1 takes one player out of a bucket.
    for (std::size_t rows = 1; rows <= kMaxAdjustRows; ++rows) {
        std::string values;
        for (std::size_t r = 0; r < rows; ++r) values += r == 0 ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
        text[kAdjustCounts1 + rows - 1] =
            "INSERT INTO board_counts (board, period, level, bucket, players) VALUES " + values +
            " ON CONFLICT (board, period, level, bucket) DO UPDATE SET players = board_counts.players + "
            "excluded.players";
    }
    text[kMemberships] =
        "SELECT g.group_id, g.group_name, m.role FROM group_members m JOIN guilds g ON g.group_id = "
        "m.group_id "
        "WHERE m.entity_id = ? ORDER BY g.group_name";
    // The conflict clause names no column, so a clash on any unique key, whether the id or the
    // name key, inserts nothing and create_group() returns false.
    text[kInsertGroup] =
        "INSERT INTO guilds (group_id, group_name, name_key, created_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING";
    // Someone who is already a member keeps their present role: an administrator who accepts an
    // invitation is not turned into an ordinary member.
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
    // Rows that exist already are skipped, so seeding can be repeated. The condition 1 = 1 changes
    // no result; it keeps a parser such as SQLite's from taking ON CONFLICT for the join condition
    // of the SELECT.
    text[kSeedPlayers] =
        "INSERT INTO players (player_id, entity_id, device_hash, display_name, created_at) " + sequence +
        "SELECT 'seed-' || n, 'seed-entity-' || n, 'seed-device-' || n, 'Seed ' || n, CAST(? AS BIGINT) "
        "FROM seq WHERE 1 = 1 ON CONFLICT DO NOTHING";
    // The multiplication spreads the scores over 0 to 1000002 in a repeatable way: player 1 gets
    // 7919, and player 127 gets 1005713 % 1000003 = 5710.
    text[kSeedStatistics] =
        "INSERT INTO statistics (board, player_id, period, value, updated_at) " + sequence +
        "SELECT CAST(? AS TEXT), 'seed-' || n, CAST(? AS BIGINT), (n * 7919) % 1000003, CAST(? AS BIGINT) "
        "FROM seq WHERE 1 = 1 ON CONFLICT DO NOTHING";

    std::vector<SqlStatement> statements;
    statements.reserve(kStatementCount);
    // The id equals the position in the list, so a Statement number serves both as the index and
    // as the id by which a connection recognises the statement.
    for (int i = 0; i < kStatementCount; ++i) statements.push_back({i, text[static_cast<std::size_t>(i)]});
    return statements;
}

// Expects the columns player id, display name, value, as both board page statements select them. A
// player without a name gets an empty string.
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

// Combines a new value with the one held for the same period; update_statistics() does not call it
// for the first value of a period.
std::int64_t aggregate(Aggregation aggregation, std::int64_t old_value, std::int64_t value) {
    switch (aggregation) {
        case Aggregation::Last:
            return value;
        case Aggregation::Sum:
            // The sum is formed in 64 bits and then held to the 32-bit range, which rank_key()
            // relies on: 2147483600 plus 100 is stored as 2147483647.
            return std::clamp(old_value + value, kInt32Min, kInt32Max);
        case Aggregation::Max:
            return std::max(old_value, value);
        case Aggregation::Min:
            return std::min(old_value, value);
    }
    return value;
}

// A player's row on one board: as found, and as the updates leave it.
struct BoardState {
    bool found = false;  // the row was there before this request
    // Becomes true after the first update of the request, so a second update to the same board is
    // aggregated with the first even if no row was stored before.
    bool existed = false;
    // These stay as read from the table, because the counts to take back are those of the stored
    // value and not of any value in between.
    std::int64_t old_period = 0, old_value = 0;
    std::int64_t period = 0, value = 0;
};

using CountKey = std::tuple<std::string, std::int64_t, int, std::int64_t>;  // board, period, level, bucket

// Adds delta to the player's bucket at from_level and at every level below it. Nothing is written
// yet: the caller collects the changes in the map, whose key order later decides the order of the
// writes.
void add_counts(std::map<CountKey, std::int64_t>& deltas, const std::string& board, std::int64_t period,
                std::int64_t value, std::int64_t delta, int from_level = 1) {
    const std::int64_t key = rank_key(value);
    for (int level = from_level; level <= kLevels; ++level)
        deltas[{board, period, level, bucket_of(key, level)}] += delta;
}

}  // namespace

// The pool takes its copy of the factory before factory_ moves it away, and dialect_ is filled
// before build_statements() reads it. Members are initialised in the order the class declares
// them, so that declaration order has to stay the same as here.
SqlStorage::SqlStorage(ConnectionPool::Factory factory, int connections, bool batch_writes,
                       SqlDialect dialect)
    : pool_(factory, connections),
      factory_(std::move(factory)),
      batch_writes_(batch_writes),
      dialect_(std::move(dialect)),
      statements_(build_statements(dialect_)) {}

// All pending steps and their records share one transaction, so a step that fails also undoes the
// ones before it in this run. The lock comes first, so that the list of applied versions is read
// only once it is held.
void SqlStorage::migrate() {
    in_transaction([&](SqlConnection& c) {
        c.run(sql(kMigrationLock), {});
        c.run(sql(kCreateMigrationTable), {});
        std::set<int> applied;
        const SqlResult done = c.run(sql(kAppliedMigrations), {});
        for (std::size_t r = 0; r < done.rows.size(); ++r)
            applied.insert(static_cast<int>(done.integer(r, 0)));
        // Steps run in the order of the list, and a version already recorded is skipped, so
        // calling this on every start is harmless to applied steps.
        for (const Migration& step : migrations()) {
            if (applied.contains(step.version)) continue;
            // Case-insensitive names need a key computed here before the unique index on it.
            if (step.version == kGroupNameKeyIndexMigration) backfill_group_name_keys(c);
            c.run_script(step.script);
            c.run(sql(kRecordMigration), {std::int64_t{step.version}, std::int64_t{0}});
        }
    });
}

// Returns the highest recorded version, or 0 if none is recorded. It reads the table that
// migrate() creates, so migrate() has to have run once.
int SqlStorage::schema_version() {
    const SqlResult done = run(kAppliedMigrations, {});
    int version = 0;
    for (std::size_t r = 0; r < done.rows.size(); ++r)
        version = std::max(version, static_cast<int>(done.integer(r, 0)));
    return version;
}

// Runs one statement on a pool connection, outside any transaction of the caller. Code inside a
// transaction callback must use the connection it was given instead: this one could be another,
// which does not see the uncommitted changes.
SqlResult SqlStorage::run(int id, const std::vector<SqlParam>& params) {
    auto lease = pool_.acquire();
    return lease->run(sql(id), params);
}

// The groups arrive oldest first, so of several that share a key the oldest keeps it plain, and a
// later one with id g7 gets the key followed by #g7. All of them are then distinct, which the
// unique index created next requires.
void SqlStorage::backfill_group_name_keys(SqlConnection& c) {
    const SqlResult groups = c.run(sql(kGroupsWithoutKey), {});
    std::set<std::string> taken;
    for (std::size_t r = 0; r < groups.rows.size(); ++r) {
        std::string key = group_name_key(groups.text(r, 1));
        // Names that differed only in case before keep existing; "#" is in no name, so
        // the later ones' keys can never equal a new name's.
        if (!taken.insert(key).second) key += "#" + groups.text(r, 0);
        c.run(sql(kSetGroupKey), {key, groups.text(r, 0)});
    }
}

// For reads that need several statements to belong together. Any exception from the work ends the
// transaction and goes on to the caller.
void SqlStorage::in_read_transaction(const std::function<void(SqlConnection&)>& work) {
    auto lease = pool_.acquire();
    lease->begin(false);
    try {
        work(*lease);
        lease->commit();
    } catch (...) {
        lease->rollback();
        throw;
    }
}

void SqlStorage::in_transaction(const std::function<void(SqlConnection&)>& work) {
    write_transaction(work, true);
}

// The writer leaves its loop only when the queue is empty, so joining it lets queued writes finish
// before the queue and mutex are destroyed. The flag is set under the mutex so that the writer
// cannot miss it between testing its condition and going to sleep.
SqlStorage::~SqlStorage() {
    {
        std::lock_guard lock(queue_mutex_);
        writer_stopping_ = true;
    }
    queue_ready_.notify_all();
    if (writer_.joinable()) writer_.join();
}

// Does nothing when batching is off or the writer already runs. Until it is called, writes take
// the pool path. Call it before other threads write, since write_transaction() looks at writer_
// without a lock.
void SqlStorage::start_writer() {
    if (!batch_writes_ || writer_.joinable()) return;
    // The connection is opened here, on the calling thread, so a failure to connect reaches the
    // caller instead of ending the new thread. The lambda owns the connection for as long as the
    // loop runs.
    writer_ = std::thread(
        [this, connection = std::shared_ptr<SqlConnection>(factory_())] { writer_loop(*connection); });
}

// Returns only once the work is committed, and otherwise throws what the work or the commit threw.
// The work must not start another write transaction: on the writer thread it would wait for a job
// that only that same thread can run.
void SqlStorage::write_transaction(const std::function<void(SqlConnection&)>& work, bool remembered) {
    try {
        if (writer_.joinable()) {
            // The job lives on this stack and the queue holds only a pointer to it, so this
            // function must not leave before done is set.
            WriteJob job{&work};
            {
                std::lock_guard lock(queue_mutex_);
                queue_.push_back(&job);
            }
            queue_ready_.notify_one();
            std::unique_lock lock(queue_mutex_);
            // The condition is tested before sleeping, so a job finished before this line is not
            // missed. Every waiting caller is woken after a batch, and each looks at its own flag.
            job_done_.wait(lock, [&] { return job.done; });
            if (job.error) std::rethrow_exception(job.error);
        } else {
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
    } catch (const SqlError&) {
        // Only database errors count as write faults. An exception the work throws for its own
        // reasons, such as the key limit in update_player_data(), passes by without marking the
        // service unhealthy.
        if (remembered) last_write_fault_ = steady_seconds();
        throw;
    }
    // Reads before storing, so that ordinary successful writes do not keep modifying a value all
    // threads share.
    if (remembered && last_write_fault_.load(std::memory_order_relaxed) != 0) last_write_fault_ = 0;
}

// Takes up to 64 waiting jobs, runs them in one transaction, then wakes their callers. While one
// batch commits, new jobs gather for the next: with 100 waiting, the first round takes 64 and the
// second the other 36.
void SqlStorage::writer_loop(SqlConnection& c) {
    std::vector<WriteJob*> batch;
    for (;;) {
        {
            std::unique_lock lock(queue_mutex_);
            queue_ready_.wait(lock, [&] { return writer_stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to write
            // Jobs are taken in the order they were queued, and the mutex is released before any
            // SQL runs, so callers can queue more meanwhile.
            while (!queue_.empty() && batch.size() < kMaxWriteBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        // The writes that queued up meanwhile share one commit; each is a savepoint
        // of its own, so one that fails is undone alone.
        try {
            c.begin(true);
            for (WriteJob* job : batch) {
                c.run_script("SAVEPOINT job");
                try {
                    (*job->work)(c);
                    c.run_script("RELEASE job");
                } catch (...) {
                    // The exception is kept for the caller, which rethrows it on its own thread.
                    // Rolling back to a savepoint leaves the savepoint in place, so it still has
                    // to be released before the next job opens one of the same name.
                    job->error = std::current_exception();
                    c.run_script("ROLLBACK TO job");
                    c.run_script("RELEASE job");
                }
            }
            c.commit();
        } catch (...) {
            // The commit (or the connection) failed: none of the batch was written.
            const std::exception_ptr error = std::current_exception();
            c.rollback();
            // A job that had already failed keeps its own error; the others, though their work
            // succeeded, report the shared one because nothing of theirs was stored.
            for (WriteJob* job : batch)
                if (!job->error) job->error = error;
        }
        {
            std::lock_guard lock(queue_mutex_);
            // From the moment the lock is released a caller may return and destroy its job, so the
            // pointers in the batch must not be followed after this; clearing the batch only drops
            // them.
            for (WriteJob* job : batch) job->done = true;
        }
        job_done_.notify_all();
        batch.clear();
    }
}

// The id must be one of the statements built on kPlayerColumns with a single parameter. A player
// whose display name is NULL comes back with an empty one.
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

void SqlStorage::set_display_name(const std::string& player_id, const std::string& name) {
    in_transaction([&](SqlConnection& c) { c.run(sql(kSetDisplayName), {name, player_id}); });
}

// Opens a session for the device's player, adding the player first if create allows it. An unknown
// device with create false returns nothing and writes nothing.
std::optional<Storage::SignIn> SqlStorage::sign_in(const std::string& device_hash, bool create,
                                                   const std::string& ticket_hash, std::int64_t expires_at,
                                                   std::int64_t now) {
    std::optional<SignIn> result;
    // This lookup runs before the write transaction, so a device may gain its player in between;
    // the insert and second lookup below settle that case.
    if (auto player = find_player_by_device(device_hash)) result = SignIn{*player, false};
    if (!result && !create) return std::nullopt;
    in_transaction([&](SqlConnection& c) {
        if (!result) {
            const bool created =
                c.run(sql(kInsertPlayer), {new_identifier(), new_identifier(), device_hash, now}).changes ==
                1;
            // Reads the row back instead of using the new identifiers: if another request inserted
            // the device first, the insert did nothing and the player stored has other ids.
            const SqlResult row = c.run(sql(kFindPlayerByDevice), {device_hash});
            if (row.rows.empty()) throw SqlError("player vanished after insert");
            result = SignIn{{row.text(0, 0), row.text(0, 1), row.text(0, 2)}, created};
        }
        // Each sign-in also clears sessions that expired before now, so they do not pile up
        // without a separate cleanup job.
        c.run(sql(kPruneSessions), {now});
        c.run(sql(kInsertSession), {ticket_hash, result->player.player_id, expires_at});
    });
    return result;
}

std::optional<SessionRecord> SqlStorage::find_session(const std::string& ticket_hash) {
    const SqlResult result = run(kFindSession, {ticket_hash});
    if (result.rows.empty()) return std::nullopt;
    return SessionRecord{result.text(0, 0), result.integer(0, 1), result.text(0, 2)};
}

// Applies all changes or none. A change without a value deletes its key. The keys are counted
// after the changes, so deletions make room: with a limit of 10 and 10 keys held, removing one and
// adding another passes, while adding an eleventh returns false.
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

// Works out each board's final value in memory first, then writes one row per board and adjusts
// the counts by the difference. Three updates to one board therefore cost one read and one write
// of its row.
void SqlStorage::update_statistics(const std::string& player_id, const std::vector<StatisticUpdate>& updates,
                                   std::int64_t now) {
    in_transaction([&](SqlConnection& c) {
        // The new value depends on the one read below, so updates of one player must follow one
        // another: two additions of 1 that both read 5 would store 6 instead of 7.
        c.run(sql(kLockPlayer), {player_id});
        std::map<std::string, BoardState> boards;
        for (const StatisticUpdate& u : updates) {
            auto it = boards.find(u.board);
            if (it == boards.end()) {
                BoardState state;
                const SqlResult row = c.run(sql(kReadStatistic), {u.board, player_id});
                if (!row.rows.empty()) {
                    state.found = state.existed = true;
                    state.old_value = state.value = row.integer(0, 0);
                    state.old_period = state.period = row.integer(0, 1);
                }
                it = boards.emplace(u.board, state).first;
            }
            BoardState& state = it->second;
            // The first value of a new period replaces the old one.
            const bool fresh = !state.existed || state.period != u.period;
            state.value = fresh ? u.value : aggregate(u.aggregation, state.value, u.value);
            state.period = u.period;
            state.existed = true;
        }
        std::map<CountKey, std::int64_t> deltas;
        for (const auto& [board, state] : boards) {
            c.run(sql(kWriteStatistic), {board, player_id, state.period, state.value, now});
            // Same period, so the player only moves. Going from 100 to 120 changes the level 4
            // bucket alone, as both keys share 8388607 at level 3; going from 100 to 400 changes
            // levels 3 and 4. An unchanged value touches no counts.
            if (state.found && state.old_period == state.period) {
                // Only the levels whose bucket changed move a player.
                const std::int64_t before = rank_key(state.old_value), after = rank_key(state.value);
                int level = 1;
                while (level <= kLevels && bucket_of(before, level) == bucket_of(after, level)) ++level;
                if (level <= kLevels) {
                    add_counts(deltas, board, state.period, state.old_value, -1, level);
                    add_counts(deltas, board, state.period, state.value, +1, level);
                }
                continue;
            }
            // Compares with the period of the player's own stored row. The statement then deletes
            // the counts of every earlier period of the board, which also removes this player's
            // old entry, so no -1 is needed in this branch.
            if (state.found && state.old_period < state.period) {
                // The board started a new period: the old periods' counts are read no more.
                c.run(sql(kDeleteOldCounts), {board, state.period});
            } else if (state.found) {
                // Written from an older period (a clock behind the others): the newer one loses a player.
                add_counts(deltas, board, state.old_period, state.old_value, -1);
            }
            add_counts(deltas, board, state.period, state.value, +1);
        }
        // One statement for a few rows, in key order, so that two writers never wait on each other crosswise.
        std::vector<SqlParam> params;
        std::size_t rows = 0;
        // Sends the collected rows with the statement made for exactly that many. Five boards
        // written for the first time give 20 rows: one statement of 16, then one of 4 from the
        // last call.
        auto flush = [&] {
            if (rows == 0) return;
            c.run(sql(kAdjustCounts1 + static_cast<int>(rows) - 1), params);
            params.clear();
            rows = 0;
        };
        for (const auto& [key, delta] : deltas) {
            if (delta == 0) continue;
            const auto& [board, period, level, bucket] = key;
            params.insert(params.end(), {board, period, std::int64_t{level}, bucket, delta});
            if (++rows == kMaxAdjustRows) flush();
        }
        flush();
    });
}

// Returns up to count rows starting at the zero-based position start. The first page needs no
// counts and reads the top directly; a later one finds the value at that position through the rank
// tree, without stepping over all the rows before it.
BoardPage SqlStorage::board_page(const std::string& board, std::int64_t period, std::int64_t start,
                                 std::int64_t count) {
    BoardPage page;
    if (start == 0) {
        page.rows = to_rows(run(kBoardTop, {board, period, count}));
        return page;
    }
    in_read_transaction([&](SqlConnection& c) {
        // Walk down the rank tree to the value of the player at `start`.
        std::int64_t remaining = start;
        std::int64_t parent = 0;
        for (int level = 1; level <= kLevels; ++level) {
            // Looks only at the children of the bucket chosen one level up: after bucket 127 at
            // level 1, level 2 reads buckets 32512 to 32767.
            const std::int64_t low = level == 1 ? 0 : parent * kFanout;
            const SqlResult counts =
                c.run(sql(kCountLevel), {board, period, std::int64_t{level}, low, low + kFanout - 1});
            bool found = false;
            for (std::size_t r = 0; r < counts.rows.size() && !found; ++r) {
                const std::int64_t players = counts.integer(r, 1);
                // The position lies in this bucket if fewer players remain to be skipped than it
                // holds; otherwise the whole bucket is skipped. What remains carries over to the
                // next level, where the same players are split more finely.
                if (remaining < players) {
                    parent = counts.integer(r, 0);
                    found = true;
                } else {
                    remaining -= players;
                }
            }
            if (!found) return;  // past the end of the board
        }
        // After level 4, parent is the exact key, and remaining counts the players to skip among
        // those tied on its value. With values 100, 90, 90, 90, 50 and start 3, the walk ends at
        // 90 with remaining 2, so first_position is 1, where the tie begins, while the rows begin
        // at position 3.
        page.first_position = start - remaining;
        page.rows = to_rows(c.run(sql(kBoardFrom), {board, period, kInt32Max - parent, count, remaining}));
    });
    return page;
}

std::vector<MembershipRecord> SqlStorage::memberships(const std::string& entity_id) {
    const SqlResult result = run(kMemberships, {entity_id});
    std::vector<MembershipRecord> out;
    for (std::size_t r = 0; r < result.rows.size(); ++r)
        out.push_back({result.text(r, 0), result.text(r, 1), result.text(r, 2)});
    return out;
}

// The group and its first member are stored together, so no group appears without its
// administrator. Returns false, adding no member, if the group could not be inserted.
bool SqlStorage::create_group(const GroupRecord& group, const std::string& creator_entity, std::int64_t now) {
    bool created = false;
    in_transaction([&](SqlConnection& c) {
        created = c.run(sql(kInsertGroup),
                        {group.group_id, group.group_name, group_name_key(group.group_name), now})
                      .changes == 1;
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

// Rows that refer to the group go first and the group itself last, all in one transaction, so none
// of them is left pointing to a group that is gone.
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
    in_transaction([&](SqlConnection& c) {
        c.run(sql(kUpsertInvitation), {group_id, entity_id, invited_by, now});
    });
}

bool SqlStorage::accept_invitation(const std::string& group_id, const std::string& entity_id,
                                   std::int64_t now) {
    bool found = false;
    in_transaction([&](SqlConnection& c) {
        // The delete is also the test: of two requests accepting the same invitation, only the one
        // that removes the row goes on to add the member.
        found = c.run(sql(kDeleteInvitation), {group_id, entity_id}).changes == 1;
        if (!found) return;
        // An application by the same player is settled by joining, so it is removed as well;
        // accept_application() does the same with a pending invitation.
        c.run(sql(kDeleteApplication), {group_id, entity_id});
        c.run(sql(kInsertMember), {group_id, entity_id, std::string("member"), now});
    });
    return found;
}

void SqlStorage::add_application(const std::string& group_id, const std::string& entity_id,
                                 std::int64_t now) {
    in_transaction([&](SqlConnection& c) { c.run(sql(kUpsertApplication), {group_id, entity_id, now}); });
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

// Entities that are not members are passed over without an error, and the removals take effect
// together.
void SqlStorage::remove_members(const std::string& group_id, const std::vector<std::string>& entity_ids) {
    in_transaction([&](SqlConnection& c) {
        for (const std::string& entity : entity_ids) c.run(sql(kDeleteMember), {group_id, entity});
    });
}

// Returns how many players were new. The seeded statistics bypass update_statistics() and so leave
// the counts behind; that is why the counts of this board and period are deleted and rebuilt from
// the table, real players included.
std::int64_t SqlStorage::seed_players(std::int64_t count, const std::string& board, std::int64_t period,
                                      std::int64_t now) {
    std::int64_t added = 0;
    in_transaction([&](SqlConnection& c) {
        added = c.run(sql(kSeedPlayers), {count, now}).changes;
        c.run(sql(kSeedStatistics), {count, board, period, now});
        c.run(sql(kDeleteBoardCounts), {board, period});
        for (int level = 1; level <= kLevels; ++level)
            c.run(sql(kRebuildCounts1 + level - 1), {board, period});
    });
    return added;
}

// Throws if the database cannot take a write now, or if one of the service's own writes failed
// within the last 30 seconds with no success since. The probe passes false for remembered, so its
// own success does not erase such a fault.
void SqlStorage::check_writable() {
    write_transaction(
        [&](SqlConnection& c) {
            c.run(sql(kFindPlayer), {std::string("health-check")});
            c.run(sql(kHealthWrite), {static_cast<std::int64_t>(std::time(nullptr))});
        },
        false);
    // A full disk still takes a write that fits in pages the files already have,
    // as the probe's does: the service's own writes failing tells the rest.
    const std::int64_t fault = last_write_fault_;
    // A fault 29 seconds old still fails the check and one 30 seconds old no longer does, so a
    // service that has had no writes since can recover.
    if (fault != 0 && steady_seconds() - fault < kWriteFaultMemorySeconds)
        throw SqlError("the last write failed " + std::to_string(steady_seconds() - fault) + " s ago");
}

}  // namespace backend
