// Migrations: the numbered schema steps, applied in order at start and recorded in schema_migrations.
#include "migrations.h"

namespace backend {

// Keeps the whole database schema as an ordered list of numbered SQL scripts and hands out the
// same list on each call. The order carries meaning: step 3 fills its counts from the statistics
// table of step 1 and adds a column to the guilds table of step 2, and step 4 indexes that new
// column. The column starts out NULL in existing rows, so the caller has to fill it between steps
// 3 and 4. Once the index exists, two groups can no longer share a key.
const std::vector<Migration>& migrations() {
    // Built once, on the first call, even if several threads arrive together. The counts in step 3
    // subtract each value from 2147483647, so a higher score gets a lower bucket and ascending
    // buckets follow the ranking. Each level splits a bucket of the level before into 256: a value
    // of 1000 becomes 2147482647 and is counted in bucket 127 at level 1, 32767 at level 2,
    // 8388604 at level 3 and 2147482647 at level 4.
    static const std::vector<Migration> steps = {
        {1, R"sql(
CREATE TABLE players (
    player_id    TEXT PRIMARY KEY,
    entity_id    TEXT NOT NULL UNIQUE,
    device_hash  TEXT NOT NULL UNIQUE,
    display_name TEXT,
    created_at   BIGINT NOT NULL
);
CREATE TABLE sessions (
    ticket_hash TEXT PRIMARY KEY,
    player_id   TEXT NOT NULL,
    expires_at  BIGINT NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions (expires_at);
CREATE TABLE player_data (
    player_id  TEXT NOT NULL,
    data_key   TEXT NOT NULL,
    data_value TEXT NOT NULL,
    is_public  INTEGER NOT NULL,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, data_key)
);
CREATE TABLE statistics (
    board      TEXT NOT NULL,
    player_id  TEXT NOT NULL,
    period     BIGINT NOT NULL,
    value      BIGINT NOT NULL,
    updated_at BIGINT NOT NULL,
    PRIMARY KEY (board, player_id)
);
CREATE INDEX statistics_by_rank ON statistics (board, period, value DESC, player_id);
)sql"},
        {2, R"sql(
CREATE TABLE guilds (
    group_id   TEXT PRIMARY KEY,
    group_name TEXT NOT NULL UNIQUE,
    created_at BIGINT NOT NULL
);
CREATE TABLE group_members (
    group_id  TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    role      TEXT NOT NULL,
    joined_at BIGINT NOT NULL,
    PRIMARY KEY (group_id, entity_id)
);
CREATE INDEX group_members_by_entity ON group_members (entity_id);
CREATE TABLE group_invitations (
    group_id   TEXT NOT NULL,
    entity_id  TEXT NOT NULL,
    invited_by TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    PRIMARY KEY (group_id, entity_id)
);
CREATE TABLE group_applications (
    group_id   TEXT NOT NULL,
    entity_id  TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    PRIMARY KEY (group_id, entity_id)
);
)sql"},
        // Per-value player counts for positions in bounded time (see SqlStorage::board_page),
        // filled from the boards as they stand; the row the health check writes; the
        // case-insensitive key of group names.
        {3, R"sql(
CREATE TABLE board_counts (
    board   TEXT NOT NULL,
    period  BIGINT NOT NULL,
    level   INTEGER NOT NULL,
    bucket  BIGINT NOT NULL,
    players BIGINT NOT NULL,
    PRIMARY KEY (board, period, level, bucket)
);
INSERT INTO board_counts (board, period, level, bucket, players)
    SELECT board, period, 1, (2147483647 - value) / 16777216, COUNT(*) FROM statistics
    GROUP BY board, period, (2147483647 - value) / 16777216;
INSERT INTO board_counts (board, period, level, bucket, players)
    SELECT board, period, 2, (2147483647 - value) / 65536, COUNT(*) FROM statistics
    GROUP BY board, period, (2147483647 - value) / 65536;
INSERT INTO board_counts (board, period, level, bucket, players)
    SELECT board, period, 3, (2147483647 - value) / 256, COUNT(*) FROM statistics
    GROUP BY board, period, (2147483647 - value) / 256;
INSERT INTO board_counts (board, period, level, bucket, players)
    SELECT board, period, 4, 2147483647 - value, COUNT(*) FROM statistics
    GROUP BY board, period, 2147483647 - value;
CREATE TABLE service_health (
    id         INTEGER PRIMARY KEY,
    checked_at BIGINT NOT NULL
);
ALTER TABLE guilds ADD COLUMN name_key TEXT;
)sql"},
        // Run after the keys of existing groups are filled in.
        {kGroupNameKeyIndexMigration, R"sql(
CREATE UNIQUE INDEX guilds_by_name_key ON guilds (name_key);
)sql"},
    };
    // The list is static, so the reference stays valid after the call returns.
    return steps;
}

}  // namespace backend
