// Fuzz target helpers.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// The game tells of every unreadable file on standard error: thousands of inputs a second would
// bury the fuzzer's report. Broken invariants and the sanitizers write to the descriptor directly.
const struct QuietGameMessages {
    // Without a buffer the stream goes bad and drops all output. Only std::cerr is muted; C's
    // stderr still works, and Fail relies on that.
    QuietGameMessages() { std::cerr.rdbuf(nullptr); }
} quietGameMessages;

struct ScratchHolder {
    fs::path path;
    ScratchHolder() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps fuzzers running in parallel out of each other's files; a folder
        // left by an earlier process with the same id is emptied next.
        path = base / ("wayfarer-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path, ec);
        fs::create_directories(path);
    }
    // Uses the error code overload because an exception leaving a destructor would end the
    // program.
    ~ScratchHolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

void Fail(const char* invariant, const std::string& detail) {
    std::fprintf(stderr, "\n==fuzz== invariant broken: %s\n==fuzz== %s\n", invariant, detail.c_str());
    std::fflush(stderr);
    // Aborting skips static destructors, so the scratch folder of a failed run stays on disk.
    std::abort();
}

const fs::path& ScratchRoot() {
    static ScratchHolder holder;
    return holder.path;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path folder = ScratchRoot() / name;
    std::error_code ec;
    // Symbolic links are removed, not followed, so clearing a folder of links leaves the real
    // content files alone.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opening a symbolic link would truncate its target, so a caller replacing a link removes it
// first.
void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

int CountFiles(const fs::path& folder, std::string_view part) {
    int n = 0;
    std::error_code ec;
    // On a folder that cannot be opened the iterator equals the end, and the count is 0.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

// Both parts are views into the caller's text, which must outlive them. "a\nb" gives "a" and "b";
// "a\n" and "a" both give "a" and an empty rest, which ends the callers' loops.
FirstLine SplitFirstLine(std::string_view text) {
    const auto nl = text.find('\n');
    if (nl == std::string_view::npos) return {text, {}};
    return {text.substr(0, nl), text.substr(nl + 1)};
}

}  // namespace fuzz
