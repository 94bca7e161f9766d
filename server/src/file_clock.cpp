// FileClock: test-only clock whose time is the Unix time written in a file.
#include "file_clock.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace backend {

FileClock::FileClock(std::string path) : path_(std::move(path)) {}

std::int64_t FileClock::now() const {
    std::ifstream in(path_);
    std::string text;
    if (in && std::getline(in, text)) {
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end != text.data()) return value;
    }
    return fallback_.now();
}

}  // namespace backend
