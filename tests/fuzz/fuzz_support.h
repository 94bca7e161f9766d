// Shared by the fuzz targets: the check that turns a broken invariant into a crash libFuzzer
// reports with its input, a scratch folder per process, and small file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Writes the broken invariant and its detail to standard error and aborts.
[[noreturn]] void Fail(const char* invariant, const std::string& detail);

#define FUZZ_CHECK(condition, detail)                                    \
    do {                                                                 \
        if (!(condition)) ::fuzz::Fail(#condition, std::string(detail)); \
    } while (0)

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process under /dev/shm when it exists (no disk writes per input), otherwise
// under the temporary folder; removed at exit.
const std::filesystem::path& ScratchRoot();
// An empty folder `name` under the scratch root (emptied when it exists).
std::filesystem::path FreshFolder(const std::string& name);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view text);

// Files whose name holds `part` in a folder.
int CountFiles(const std::filesystem::path& folder, std::string_view part);

// The first line of a text and the rest after its line end.
struct FirstLine {
    std::string_view line;
    std::string_view rest;
};
FirstLine SplitFirstLine(std::string_view text);

}  // namespace fuzz
