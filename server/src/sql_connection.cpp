// SqlConnection: one database connection that runs prepared statements with bound parameters.
#include "sql_connection.h"

#include <charconv>

namespace backend {

// Turns result cells, which arrive as text, into numbers and strings, reading NULL as 0 or an
// empty string; a number must fill its whole cell, so 12 parses while 12x, empty text or an
// overflow throws SqlError.
std::int64_t SqlResult::integer(std::size_t row, std::size_t column) const {
    const auto& value = cell(row, column);
    if (!value) return 0;
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), out);
    if (ec != std::errc() || end != value->data() + value->size())
        throw SqlError("integer column holds non-integer text");
    return out;
}

std::string SqlResult::text(std::size_t row, std::size_t column) const {
    const auto& value = cell(row, column);
    return value ? *value : std::string();
}

}  // namespace backend
