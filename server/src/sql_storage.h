// SqlStorage: Storage written once in portable SQL over a pool of SqlConnections.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "connection_pool.h"
#include "storage.h"

namespace backend {

// The few spellings in which SQLite and PostgreSQL differ.
struct SqlDialect {
    // Statement run first in the migration transaction so that instances
    // starting together apply each migration once ("" when the write lock suffices).
    std::string migration_lock;
    // Takes the player's row lock for the rest of the transaction, so that one
    // player's concurrent statistic updates apply one after the other ("" when
    // the write lock already serialises every writer).
    std::string lock_player;
};

class SqlStorage : public Storage {
  public:
    std::optional<PlayerRecord> find_player_by_device(const std::string& device_hash) override;
    std::optional<PlayerRecord> find_player(const std::string& player_id) override;
    std::optional<PlayerRecord> find_player_by_entity(const std::string& entity_id) override;
    void set_display_name(const std::string& player_id, const std::string& name) override;

    std::optional<SignIn> sign_in(const std::string& device_hash, bool create, const std::string& ticket_hash,
                                  std::int64_t expires_at, std::int64_t now) override;
    std::optional<SessionRecord> find_session(const std::string& ticket_hash) override;

    bool update_player_data(const std::string& player_id, const std::vector<DataChange>& changes,
                            bool is_public, std::int64_t now, int max_keys) override;
    std::vector<DataEntry> player_data(const std::string& player_id, bool include_private) override;

    void update_statistics(const std::string& player_id, const std::vector<StatisticUpdate>& updates,
                           std::int64_t now) override;
    BoardPage board_page(const std::string& board, std::int64_t period, std::int64_t start,
                         std::int64_t count) override;

    std::vector<MembershipRecord> memberships(const std::string& entity_id) override;
    bool create_group(const GroupRecord& group, const std::string& creator_entity, std::int64_t now) override;
    std::optional<GroupRecord> find_group(const std::string& group_id) override;
    std::optional<std::string> member_role(const std::string& group_id,
                                           const std::string& entity_id) override;
    void delete_group(const std::string& group_id) override;
    void add_invitation(const std::string& group_id, const std::string& entity_id,
                        const std::string& invited_by, std::int64_t now) override;
    bool accept_invitation(const std::string& group_id, const std::string& entity_id,
                           std::int64_t now) override;
    void add_application(const std::string& group_id, const std::string& entity_id,
                         std::int64_t now) override;
    bool accept_application(const std::string& group_id, const std::string& entity_id,
                            std::int64_t now) override;
    void remove_members(const std::string& group_id, const std::vector<std::string>& entity_ids) override;

    void check_writable() override;

    std::int64_t seed_players(std::int64_t count, const std::string& board, std::int64_t period,
                              std::int64_t now) override;

    // Highest migration applied; for tests and the start-up log line.
    int schema_version();

  protected:
    // `batch_writes`: once start_writer() has run, every write transaction runs on one
    // connection and thread of its own, and those waiting share a commit (SQLite, with one
    // writer at a time anyway); else each runs on a pool connection (PostgreSQL).
    SqlStorage(ConnectionPool::Factory factory, int connections, bool batch_writes, SqlDialect dialect);
    ~SqlStorage() override;
    void start_writer();
    // Applies the numbered migrations not yet recorded; called by the constructors of the two stores.
    void migrate();

  private:
    const SqlStatement& sql(int id) const { return statements_.at(static_cast<std::size_t>(id)); }
    // Reads outside a transaction; every write goes through in_transaction.
    SqlResult run(int id, const std::vector<SqlParam>& params);
    void in_transaction(const std::function<void(SqlConnection&)>& work);
    // `remembered`: a failure makes the health check fail for a while; a success clears that.
    void write_transaction(const std::function<void(SqlConnection&)>& work, bool remembered);
    // Several reads that see one snapshot.
    void in_read_transaction(const std::function<void(SqlConnection&)>& work);
    void backfill_group_name_keys(SqlConnection& c);
    std::optional<PlayerRecord> one_player(int id, const std::string& key);

    struct WriteJob {
        const std::function<void(SqlConnection&)>* work;
        std::exception_ptr error;
        bool done = false;
    };
    void writer_loop(SqlConnection& c);

    ConnectionPool pool_;
    ConnectionPool::Factory factory_;
    bool batch_writes_;
    std::mutex queue_mutex_;
    std::condition_variable queue_ready_;
    std::condition_variable job_done_;
    std::deque<WriteJob*> queue_;
    bool writer_stopping_ = false;
    std::thread writer_;
    SqlDialect dialect_;
    std::vector<SqlStatement> statements_;
    std::atomic<std::int64_t> last_write_fault_{0};  // steady seconds of the last failed write, 0: none since
};

}  // namespace backend
