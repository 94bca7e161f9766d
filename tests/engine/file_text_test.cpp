// Reading and replacing the small files of the data folder whatever stands in their place: nothing
// blocks, nothing endless is read, and a replacement never writes through a link or into a FIFO.
#include "engine/file_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ReadCase {
    const char* name;
    void (*make)(const fs::path& at);
    engine::FileText::Status status;
    const char* fault;  // part of the fault, which also names the file
};

const ReadCase kReadCases[] = {
    {"Regular", [](const fs::path& at) { std::ofstream(at) << "{\"a\": 1}"; }, engine::FileText::Status::Read,
     ""},
    {"Empty", [](const fs::path& at) { std::ofstream{at}; }, engine::FileText::Status::Read, ""},
    {"AtTheLimit", [](const fs::path& at) { std::ofstream(at) << std::string(100, 'x'); },
     engine::FileText::Status::Read, ""},
    {"Missing", [](const fs::path&) {}, engine::FileText::Status::Missing, "No such file"},
    {"DanglingLink", [](const fs::path& at) { fs::create_symlink("/nonexistent/wayfarer", at); },
     engine::FileText::Status::Missing, "No such file"},
    {"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
     engine::FileText::Status::Refused, "is not a regular file"},
    {"LinkToAnEndlessDevice", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
     engine::FileText::Status::Refused, "is not a regular file"},
    {"Folder", [](const fs::path& at) { fs::create_directory(at); }, engine::FileText::Status::Refused,
     "is not a regular file"},
    {"OverTheLimit", [](const fs::path& at) { std::ofstream(at) << std::string(101, 'x'); },
     engine::FileText::Status::Refused, "is larger than 100 bytes"},
};

struct ReadRegularFile : ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRegularFile, ReadsOnlyARegularFileWithinTheLimit) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "settings.json";
    GetParam().make(file);
    const engine::FileText read = engine::ReadRegularFile(file, 100);
    EXPECT_EQ(read.status, GetParam().status) << read.fault;
    if (read.ok()) {
        EXPECT_EQ(read.text, ReadText(file));
        EXPECT_EQ(read.fault, "");
    } else {
        EXPECT_EQ(read.text, "");
        EXPECT_NE(read.fault.find(file.string()), std::string::npos) << read.fault;
        EXPECT_NE(read.fault.find(GetParam().fault), std::string::npos) << read.fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadRegularFile, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFileAtomically, ReplacesWhateverStandsThereWithoutWritingThroughIt) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "device-id";
    const fs::path target = dir.path() / "elsewhere";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, file);
    // A FIFO where the temporary file goes would block an ordinary open for writing.
    ASSERT_EQ(::mkfifo((file.string() + ".tmp").c_str(), 0600), 0);

    EXPECT_EQ(engine::WriteFileAtomically(file, "new\n"), "");
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
    EXPECT_EQ(ReadText(file), "new\n");
    EXPECT_EQ(ReadText(target), "keep") << "the link was replaced, not followed";
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".tmp")));

    // A folder in the way cannot be replaced: the fault says so and the folder stays.
    const fs::path folder = dir.path() / "settings.json";
    fs::create_directories(folder / "inside");
    const std::string fault = engine::WriteFileAtomically(folder, "{}");
    EXPECT_NE(fault.find(folder.string()), std::string::npos) << fault;
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_FALSE(fs::exists(folder.string() + ".tmp"));
}

}  // namespace
