// ConnectionPool: a fixed set of database connections lent to one request at a time.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sql_connection.h"

namespace backend {

class ConnectionPool {
  public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;

    // Connections are opened lazily, up to `size`, so start-up stays quick.
    ConnectionPool(Factory factory, int size);

    class Lease {
      public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (connection_) pool_->give_back(std::move(connection_));
        }
        SqlConnection& operator*() { return *connection_; }
        SqlConnection* operator->() { return connection_.get(); }

      private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    Lease acquire();

  private:
    void give_back(std::unique_ptr<SqlConnection> connection);

    Factory factory_;
    int size_;
    int opened_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

}  // namespace backend
