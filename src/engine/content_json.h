// Reads one JSON content file, with the message every content loader gives for a missing or
// malformed file.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Empty on success; otherwise "<file>: cannot be read" or "<file>: not valid JSON: <where>".
std::string ReadContentJson(const std::string& file, nlohmann::json& out);

}  // namespace engine
