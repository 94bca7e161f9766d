// Crash reports through the real program: a test exception and a fatal signal each leave one
// report in the data folder and a failure status; the next start tells the player once; the
// report holds no identifier and nothing of the save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Starts the real executable as a child process and judges it from outside: by its wait status,
// the files in its data folder and a scene dump from a later start. Spawn and Wait are the base,
// and Reports, Read and NextStartScene look at what a run left behind. One test ends the run by an
// exception, the other by a signal. The variable declared here hands this process's environment on
// to the child.
extern char** environ;

namespace fs = std::filesystem;

namespace {

class CrashReports : public ::testing::Test {
  protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("wayfarer-crash-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name holds the process id and the test name, so parallel runs stay apart. A process
        // id can come round again, so leftovers are removed first.
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // Returns without waiting: the child's id, or -1 when it could not be started. The caller has
    // to pass the id to Wait to collect the child.
    pid_t Spawn(std::vector<std::string> args) {
        std::vector<std::string> all{WAYFARER_EXECUTABLE, "--data-dir", data.string(), "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of all, which must not change or go away before
        // posix_spawn has run.
        for (auto& a : all) argv.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Beside the data folder, not in it, so the folder holds just what the program itself
        // writes.
        const std::string log = (data.parent_path() / (data.filename().string() + ".out")).string();
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    // The wait status of a run.
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The raw status, not an exit code: the callers take it apart with WIFEXITED, WIFSIGNALED
        // and their partners.
        return status;
    }
    // Gives an empty list when the folder does not exist. The order of the files is unspecified,
    // so the tests check that there is exactly one before they use it.
    std::vector<fs::path> Reports() const {
        std::vector<fs::path> out;
        if (fs::exists(data / "crash-reports"))
            for (const auto& e : fs::directory_iterator(data / "crash-reports"))
                if (e.path().extension() == ".txt") out.push_back(e.path());
        return out;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The scene of a short run after the crash, as text.
    std::string NextStartScene() {
        // Named after the data folder but outside it, and deleted once read, so a second call
        // cannot see the first one's dump.
        const fs::path dump = data.parent_path() / (data.filename().string() + ".dump.json");
        const int status = Wait(Spawn({"--run-for", "3", "--dump-scene", dump.string()}));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::string text = Read(dump);
        fs::remove(dump);
        return text;
    }

    fs::path data;
};

std::string TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The date takes ten characters and a terminator, so it fits.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace

TEST_F(CrashReports, ATestExceptionEndsTheRunWithOneReportThatTheNextStartTellsOnce) {
    // A first run leaves a save and the device identifier, which the report must not carry.
    ASSERT_EQ(Wait(Spawn({"--run-for", "2"})), 0);
    const std::string deviceId = Read(data / "device-id");
    // An empty identifier would be found in any text and would spoil the search of the report
    // further down.
    ASSERT_FALSE(deviceId.empty());
    const std::string save = Read(data / "PlayerSave.json");

    const int status = Wait(Spawn({"--run-for", "5", "--crash-test"}));
    // Either way of ending counts as a failure status: death by a signal, or an exit code other
    // than 0.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports[0]);
    EXPECT_NE(report.find("stopped by: uncaught exception: test exception please ignore\n"),
              std::string::npos)
        << report;
    // Just the day is compared, in UTC, since the exact second of the crash is not known here.
    EXPECT_NE(report.find("time: " + TodayUtc() + "T"), std::string::npos) << report;
    EXPECT_NE(report.find("version: "), std::string::npos);
    EXPECT_NE(report.find("backtrace ("), std::string::npos);
    // Cut at the line break, because the report could hold the identifier without the break that
    // follows it in the file.
    EXPECT_EQ(report.find(deviceId.substr(0, deviceId.find('\n'))), std::string::npos)
        << "no device identifier";
    // Compared byte for byte, so a crashing run that wrote a save at all would most likely show
    // here.
    EXPECT_EQ(Read(data / "PlayerSave.json"), save) << "the save of the last good run stays";

    const std::string scene = NextStartScene();
    EXPECT_NE(
        scene.find("The game stopped unexpectedly last time. A report was written to " + reports[0].string()),
        std::string::npos);
    // A second start on the same folder: the one above has already shown the notice.
    EXPECT_EQ(NextStartScene().find("stopped unexpectedly"), std::string::npos) << "told once";
}

TEST_F(CrashReports, AFatalSignalLeavesAReportAndTheProcessEndsByThatSignal) {
    // Far longer than the test, so that the signal and not the time limit ends the run.
    const pid_t pid = Spawn({"--run-for", "1000000"});
    // Needed before the kill below, where -1 would send the signal to every process this user may
    // signal.
    ASSERT_GT(pid, 0);
    // Let it reach the first frames, where crash reporting has started.
    for (int i = 0; i < 500 && !fs::exists(data / "crash-reports"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The folder shows that crash reporting has begun; the extra time lets the start go on before
    // the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, SIGSEGV);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // The process must die by the signal itself, so that its parent sees a crash and not an
    // ordinary exit code.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(Read(reports[0]).find("stopped by: SIGSEGV"), std::string::npos) << Read(reports[0]);
}
