// Developer log kept in memory with an optional echo to standard error.
#include "engine/log.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <set>

namespace engine {
namespace {

// Keeps log lines in two places: a list that Lines and Contains read, and a fixed ring that
// WriteRecent prints after a crash. Debug, Warning and Once all reach both through append. Clear
// empties the list and the keys of Once, but leaves the ring as it is.
constexpr std::size_t kMaxLines = 2000;

// The newest lines in fixed buffers for a crash report; constant-initialised, so a signal handler
// never runs their construction.
constexpr std::size_t kRecentLines = 40, kRecentWidth = 240;
char recentText[kRecentLines][kRecentWidth];
std::atomic<std::size_t> recentNext{0};

// The slot is the running count modulo 40, so the 43rd line overwrites slot 2. The count rises
// only after the text is in place, so a reader that acquires it finds the new line finished.
void keepRecent(const std::string& line) {
    const std::size_t slot = recentNext.load(std::memory_order_relaxed) % kRecentLines;
    const std::size_t n = std::min(line.size(), kRecentWidth - 1);
    std::memcpy(recentText[slot], line.data(), n);
    recentText[slot][n] = '\0';
    recentNext.fetch_add(1, std::memory_order_release);
}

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
    // Drops the oldest 1000 lines in one go, so the costly shift doesn't happen on each new line.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    keepRecent(line);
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

void Log::WriteRecent(int fd) {
    const std::size_t end = recentNext.load(std::memory_order_acquire);
    // With 100 lines logged it prints 60 to 99, oldest first; with fewer than 40 it starts at 0.
    for (std::size_t i = end > kRecentLines ? end - kRecentLines : 0; i < end; ++i) {
        const char* text = recentText[i % kRecentLines];
        if (::write(fd, text, std::strlen(text)) < 0 || ::write(fd, "\n", 1) < 0) return;
    }
}

void Log::SetEcho(bool echo) {
    state().echo = echo;
}

}  // namespace engine
