// Tests of the wayfarer-save command-line tool, run as a separate program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "state/save_cipher.h"

namespace fs = std::filesystem;

namespace {

// Tests the save tool from outside, by its exit code and the text it prints. Tool runs the built
// program through the shell, and the tests compare its output, or the files it wrote, with the
// fixtures. Code 0 is expected for success, 1 for input that the tool refuses and 2 for wrong
// usage. Tests that write files do so in a directory named after their process id, so that test
// processes running side by side do not share one, and remove it at the end.
struct ToolRun {
    int code;
    std::string out;
};

// Arguments are our own fixed paths, quoted for the shell.
ToolRun Tool(const std::string& args) {
    // The error stream is joined to the output, so that a test can look for a message without
    // knowing which stream carried it.
    const std::string command = "'" WAYFARER_BINARY_DIR "/tools/wayfarer-save' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // Called only after the output was read to its end, since pclose waits for the command. It
    // returns a wait status, from which the exit code still has to be taken.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Keeps spaces and shell characters in a path literal. The path itself must not hold a single
// quote, which would end the quoting.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Opened in binary mode because the results are compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path kFixture = fs::path(WAYFARER_TEST_DATA_DIR) / "fixture_save.bin";
const fs::path kFixtureJson = fs::path(WAYFARER_TEST_DATA_DIR) / "fixture_save.json";

TEST(WayfarerSave, DecodePrintsTheDecipheredText) {
    const ToolRun run = Tool("decode " + Quote(kFixture));
    EXPECT_EQ(run.code, 0) << run.out;
    // The tool adds one newline after the deciphered text, which the JSON fixture lacks.
    EXPECT_EQ(run.out, ReadText(kFixtureJson) + "\n");
}

TEST(WayfarerSave, ShowPrintsTheRecordAsTheGameLoadsIt) {
    const ToolRun run = Tool("show " + Quote(kFixture));
    ASSERT_EQ(run.code, 0) << run.out;
    // The newlines and indentation are part of the match and so pin the nesting: two spaces for a
    // top-level member, six for one two levels further in.
    EXPECT_NE(run.out.find("\n  \"NumberOfSlotsInInventory\": 100,\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n      \"isFirstLoad\": true,\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n  \"CartMapBonus\": 1E+20,\n"), std::string::npos);
    EXPECT_EQ(run.out.find("SomeFutureMember"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // output begins.
    EXPECT_EQ(run.out.rfind("{\n  \"FreeStarterChest\": 4,\n", 0), 0u);
}

TEST(WayfarerSave, EncodeWritesAFileTheGameReads) {
    const fs::path dir = fs::temp_directory_path() / ("wayfarer-save-tool-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "PlayerSave.json";
    ToolRun run = Tool("--passphrase abcdefghijklmnopqr encode " + Quote(kFixtureJson) + " " + Quote(out));
    ASSERT_EQ(run.code, 0) << run.out;
    run = Tool("--passphrase abcdefghijklmnopqr decode " + Quote(out));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, ReadText(kFixtureJson) + "\n");
    run = Tool("decode " + Quote(out));  // the default passphrase does not open it
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("another passphrase"), std::string::npos) << run.out;
    fs::remove_all(dir);
}

TEST(WayfarerSave, ExportThenImportGivesTheSameSaveAndKeepsTheReplacedFile) {
    const fs::path dir = fs::temp_directory_path() / ("wayfarer-save-transfer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path text = dir / "export.txt", out = dir / "PlayerSave.json";
    ToolRun run = Tool("export " + Quote(kFixture));
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.rfind("-----BEGIN WAYFARER SAVE v1-----\n", 0), 0u);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(text, std::ios::binary) << run.out;
    // Puts a file in the target's place, so that the import has something to keep as
    // PlayerSave.json.bak.
    std::ofstream(out, std::ios::binary) << "the save being replaced";
    run = Tool("import " + Quote(text) + " " + Quote(out));
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("land Murgia"), std::string::npos) << run.out;
    EXPECT_EQ(ReadText(out), ReadText(kFixture));
    EXPECT_EQ(ReadText(dir / "PlayerSave.json.bak"), "the save being replaced");

    // A cut-off paste writes nothing.
    const std::string exported = Tool("export " + Quote(kFixture)).out;
    std::ofstream(text, std::ios::binary | std::ios::trunc) << exported.substr(0, exported.size() / 2);
    run = Tool("import " + Quote(text) + " " + Quote(out));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("cut off"), std::string::npos) << run.out;
    // Still the save from the first import: the refused one must not have touched it.
    EXPECT_EQ(ReadText(out), ReadText(kFixture));
    fs::remove_all(dir);
}

TEST(WayfarerSave, FaultsAndUsageErrors) {
    const fs::path dir = fs::temp_directory_path() / ("wayfarer-save-faults-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path badJson = dir / "bad.json";
    std::ofstream(badJson) << "{\"PlayerGold\": \"many\"}";
    const fs::path notBase64 = dir / "not-base64";
    std::ofstream(notBase64) << "%%%%";
    // Well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308.
    const std::string beyondDouble = "{\"PlayerGold\": 1e400}";
    const fs::path hugeJson = dir / "huge.json";
    std::ofstream(hugeJson) << beyondDouble;
    const fs::path hugeSave = dir / "huge.save";
    // Encrypted here directly, because the tool's own encode refuses this text, as a case below
    // checks. Only so can show be given such a save.
    std::ofstream(hugeSave) << SaveCipher(SaveCipher::ConfiguredPassphrase()).Encrypt(beyondDouble).text;
    const fs::path fifo = dir / "fifo";
    // Opening a FIFO for reading blocks until a writer comes, and none does here. The tool has to
    // look at the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"decode " + Quote(dir / "missing"), 1, "cannot be read"},
        {"decode " + Quote(notBase64), 1, "not Base64"},
        {"encode " + Quote(badJson) + " " + Quote(dir / "out"), 1, "member PlayerGold"},
        {"encode " + Quote(hugeJson) + " " + Quote(dir / "out"), 1, "number overflow parsing '1e400'"},
        {"show " + Quote(hugeSave), 1, "number overflow parsing '1e400'"},
        {"decode " + Quote(fifo), 1, "not a regular file"},
        {"", 2, ""},
        {"frobnicate", 2, ""},
        {"decode", 2, ""},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.code, c.code) << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
    // Both encode cases name this path, and neither may leave a file there when it fails.
    EXPECT_FALSE(fs::exists(dir / "out"));
    fs::remove_all(dir);
}

}  // namespace
