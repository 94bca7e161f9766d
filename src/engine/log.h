// Developer log: debug lines for the platform log, never shown to the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    // A debug line of the game ("Error. Check internet connection!" and the like).
    static void Debug(std::string_view line);
    static void Warning(std::string_view line);
    // Logs the line only the first time this key is seen (missing pictures, missing terms).
    static void Once(std::string_view key, std::string_view line);

    // Lines kept in memory so tests and the debug panel can read them.
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view fragment);
    static void Clear();
    // Echo lines to standard error (off by default so headless runs stay quiet).
    static void SetEcho(bool echo);
    // Writes the newest lines to a file descriptor without allocating or locking, so a crash
    // handler may call it; a line being replaced at that moment may come out torn.
    static void WriteRecent(int fd);
};

}  // namespace engine
