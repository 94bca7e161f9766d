// ConnectionPool: a fixed set of database connections lent to one request at a time.
#include "connection_pool.h"

namespace backend {

ConnectionPool::ConnectionPool(Factory factory, int size) : factory_(std::move(factory)), size_(size) {}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(mutex_);
    // Wakes for an idle connection or for room to open one; with neither, the caller waits with no
    // time limit.
    available_.wait(lock, [&] { return !idle_.empty() || opened_ < size_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Counting the slot before unlocking keeps the total within size_ while the factory runs
    // without blocking others.
    ++opened_;
    lock.unlock();
    try {
        return Lease(*this, factory_());
    } catch (...) {
        // A failed open must free its slot, or the pool would shrink for good.
        std::lock_guard relock(mutex_);
        --opened_;
        available_.notify_one();
        throw;
    }
}

void ConnectionPool::give_back(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
    available_.notify_one();
}

}  // namespace backend
