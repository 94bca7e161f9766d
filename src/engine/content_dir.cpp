// Content folder lookup.
#include "engine/content_dir.h"

#include <unistd.h>

#include <array>
#include <vector>

namespace engine {
namespace {

std::filesystem::path& current() {
    static std::filesystem::path p = WAYFARER_SOURCE_CONTENT_DIR;
    return p;
}

bool looksLikeContent(const std::filesystem::path& p) {
    // With an error code, a path that cannot be examined counts as no content instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(p / "lang" / "en.json", ec);
}

std::filesystem::path programDir() {
    std::array<char, 4096> buf{};
    // readlink writes no terminating zero, so the path is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n))).parent_path();
}

}  // namespace

std::string ContentDir::Locate(const std::string& override) {
    if (!override.empty()) {
        // A bad override is an error, with no fallback to the other folders, and the current
        // folder stays as it was.
        if (!looksLikeContent(override)) return "--content-dir " + override + " holds no lang/en.json";
        // Made absolute so that a later change of working directory does not move it.
        current() = std::filesystem::absolute(override);
        return {};
    }
    std::vector<std::filesystem::path> candidates;
    const auto dir = programDir();
    if (!dir.empty()) {
        candidates.push_back(dir / "content");
        candidates.push_back(dir / ".." / "share" / "wayfarer" / "content");
    }
    // Comes last, so content installed with the program wins over the source tree.
    candidates.emplace_back(WAYFARER_SOURCE_CONTENT_DIR);
    for (const auto& c : candidates) {
        if (looksLikeContent(c)) {
            // Resolves the "..": /usr/bin/../share/wayfarer/content becomes
            // /usr/share/wayfarer/content when no links are involved.
            current() = std::filesystem::weakly_canonical(c);
            return {};
        }
    }
    return "the content folder was not found beside the program or in the source tree";
}

const std::filesystem::path& ContentDir::Path() {
    return current();
}

void ContentDir::Set(std::filesystem::path p) {
    current() = std::move(p);
}

}  // namespace engine
