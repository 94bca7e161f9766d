// Migrations: the numbered schema steps, applied in order at start and recorded in schema_migrations.
#pragma once

#include <string>
#include <vector>

namespace backend {

struct Migration {
    int version;
    std::string script;  // portable DDL, the same for SQLite and PostgreSQL
};

// Before this step the service fills in the name keys of existing groups.
constexpr int kGroupNameKeyIndexMigration = 4;

// Never edit a released step: add a new one with the next number.
const std::vector<Migration>& migrations();

}  // namespace backend
