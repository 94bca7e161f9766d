// Text rules: length and character checks for every name, key and value a client sends.
#pragma once

#include <string>

namespace backend {

bool is_valid_device_id(const std::string& text);       // 8..128 of [A-Za-z0-9._:-]
bool is_valid_display_name(const std::string& text);    // 3..25 letters, digits, " _-."
bool is_valid_group_name(const std::string& text);      // 3..40, as display names
bool is_valid_data_key(const std::string& text);        // 1..64 of [A-Za-z0-9_.-]
bool is_valid_data_value(const std::string& text);      // 0..1000 bytes of UTF-8, no controls
bool is_valid_statistic_name(const std::string& text);  // 1..64 of [A-Za-z0-9 _-]
bool is_valid_leaderboard_id(const std::string& text);  // 1..128 of [A-Za-z0-9_.:-]
bool is_valid_identifier(const std::string& text);      // 1..64 of [A-Za-z0-9-]

// The form under which group names are unique: NFKC with Unicode case folding,
// so "Rangers", "RANGERS" and "ｒａｎｇｅｒｓ" are one name.
std::string group_name_key(const std::string& name);

}  // namespace backend
