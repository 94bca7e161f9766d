// Content file reading.
#include "engine/content_json.h"

#include <fstream>

namespace engine {

std::string ReadContentJson(const std::string& file, nlohmann::json& out) {
    std::ifstream in(file);
    if (!in) return file + ": cannot be read";
    try {
        in >> out;
    } catch (const std::exception& e) {
        return file + ": not valid JSON: " + e.what();
    }
    return {};
}

}  // namespace engine
