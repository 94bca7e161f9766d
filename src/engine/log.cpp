// Developer log kept in memory with an optional echo to standard error.
#include "engine/log.h"

#include <iostream>
#include <set>

namespace engine {
namespace {

constexpr std::size_t kMaxLines = 2000;

struct LogState {
    std::vector<std::string> lines;
    std::set<std::string, std::less<>> onceKeys;
    bool echo = false;
};

LogState& state() {
    static LogState s;
    return s;
}

void append(std::string line) {
    auto& s = state();
    if (s.echo) std::cerr << line << '\n';
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.push_back(std::move(line));
}

}  // namespace

void Log::Debug(std::string_view line) {
    append(std::string(line));
}

void Log::Warning(std::string_view line) {
    append("warning: " + std::string(line));
}

void Log::Once(std::string_view key, std::string_view line) {
    auto& s = state();
    if (s.onceKeys.contains(key)) return;
    s.onceKeys.emplace(key);
    Warning(line);
}

const std::vector<std::string>& Log::Lines() {
    return state().lines;
}

bool Log::Contains(std::string_view fragment) {
    for (const auto& l : state().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    state().lines.clear();
    state().onceKeys.clear();
}

void Log::SetEcho(bool echo) {
    state().echo = echo;
}

}  // namespace engine
