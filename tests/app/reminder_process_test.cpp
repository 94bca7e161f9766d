// The reminders of a closed game, through the real program: a headless run leaves, its reminder
// process shows each reminder when it falls due and ends; a launch in between cancels them; a
// switched-off option, a second reminder process or a hostile notifications file start nothing.
// The delays are shortened by the test hook and the reminders are recorded by a small command
// instead of reaching the desktop.
#include "platform/reminder_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/file_notifications.h"
#include "state/save_file.h"
#include "state/save_json.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One reminder seen by the recording command.
struct Shown {
    double at = 0;  // seconds since 1970, wall clock
    std::string title, text;
};

// 7200 s become 0.25 s, a day 3 s.
constexpr double kScale = 1.0 / 28800;

std::string Exact(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

double WallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class Reminders : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wayfarer-remind-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        data = dir / "data";
        const fs::path command = dir / "show";
        std::ofstream(command) << "#!/bin/sh\nprintf '%s\\t%s\\t%s\\n' \"$(date +%s.%N)\" \"$2\" \"$3\" >> '"
                               << (dir / "shown.txt").string() << "'\n";
        fs::permissions(command, fs::perms::owner_all);
        ::setenv(platform::kShowCommandVariable, command.c_str(), 1);
        ::setenv(platform::FileNotifications::kDelayScaleVariable, Exact(kScale).c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(platform::kShowCommandVariable);
        ::unsetenv(platform::FileNotifications::kDelayScaleVariable);
        // A reminder process still waiting sees its folder go and ends; it may still be touching
        // its lock there for a moment.
        std::error_code ec;
        for (int i = 0; i < 50 && fs::exists(dir) && !fs::remove_all(dir, ec); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    // Runs wayfarer on the data folder; returns the exit code, or -1 when it had to be killed.
    int Run(std::vector<std::string> args, double seconds = 120) {
        const pid_t pid = Spawn(std::move(args));
        return pid > 0 ? Wait(pid, seconds) : -1;
    }
    pid_t Spawn(std::vector<std::string> args) {
        std::vector<std::string> all{WAYFARER_EXECUTABLE, "--data-dir", data.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (dir / "output.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    int Wait(pid_t pid, double seconds) {
        int status = 0;
        bool ended = false;
        WaitFor([&] { return ended = ended || ::waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static bool WaitFor(const std::function<bool()>& what, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!what() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return what();
    }
    std::string Output() const {
        std::ifstream in(dir / "output.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The reminder process at work for the folder (its id is in the lock it holds), or 0.
    pid_t ReminderProcess() const {
        std::ifstream in(data / platform::kReminderLockName);
        pid_t pid = 0;
        in >> pid;
        return pid > 0 && Alive(pid) ? pid : 0;
    }
    // Running, and not a zombie waiting for a parent that does not reap.
    static bool Alive(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        const auto close = line.rfind(')');
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
    }
    std::vector<Shown> ShownSoFar() const {
        std::vector<Shown> all;
        std::ifstream in(dir / "shown.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Shown s;
            std::string at;
            std::getline(fields, at, '\t');
            std::getline(fields, s.title, '\t');
            std::getline(fields, s.text);
            s.at = std::atof(at.c_str());
            all.push_back(s);
        }
        return all;
    }
    // Seconds since 1970 at which the last run left (its quit time).
    double QuitTime() {
        SaveFile file(data);
        auto report = file.Load();
        EXPECT_TRUE(report.save) << report.message;
        if (!report.save) return 0;
        return static_cast<double>(report.save->SessionQuitTime.ToUniversalTime().ToUnixMilliseconds()) /
               1000;
    }
    void SwitchNotificationsOff() {
        SaveFile file(data);
        auto report = file.Load();
        ASSERT_TRUE(report.save) << report.message;
        report.save->isNotyficationOff = true;
        ASSERT_TRUE(file.SaveNow(SaveJson::Write(*report.save)));
    }

    fs::path dir, data;
};

TEST_F(Reminders, TheReminderProcessShowsEachReminderAtItsTimeAndEnds) {
    ASSERT_EQ(Run({"--headless", "--run-for", "2", "--lang", "en"}), 0) << Output();
    const double left = QuitTime();
    ASSERT_TRUE(WaitFor([&] { return ReminderProcess() != 0; }, 10))
        << "the leave started a reminder process";
    const pid_t reminder = ReminderProcess();
    EXPECT_NE(::getsid(reminder), ::getsid(0)) << "detached into a session of its own";

    // One per folder: a second one started by hand ends at once and shows nothing.
    EXPECT_EQ(Run({"--remind"}, 10), 0);
    EXPECT_EQ(ReminderProcess(), reminder);

    ASSERT_TRUE(WaitFor([&] { return ShownSoFar().size() >= 4; }, 30)) << ShownSoFar().size();
    const auto shown = ShownSoFar();
    ASSERT_EQ(shown.size(), 4u) << "each reminder is shown once";
    const double delays[] = {7200 * kScale, 86400 * kScale, 2 * 86400 * kScale, 3 * 86400 * kScale};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].title, i == 0 ? "Your hero is waiting" : "A new day of adventure");
        EXPECT_FALSE(shown[i].text.empty());
        EXPECT_GE(shown[i].at, left + delays[i] - 0.05) << "not before it falls due";
        EXPECT_LE(shown[i].at, left + delays[i] + 2.0) << "when it falls due";
    }
    EXPECT_TRUE(WaitFor([&] { return !Alive(reminder); }, 5)) << "none left: the process ends";
    EXPECT_TRUE(platform::FileNotifications(data).Pending().empty());
    std::ifstream record(data / platform::kReminderRecordName);
    const std::string text{std::istreambuf_iterator<char>(record), {}};
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_NE(text.find("shown through"), std::string::npos) << text;
}

TEST_F(Reminders, ALaunchInBetweenCancelsThemAndTheProcessEndsWithoutShowing) {
    // 7200 s become 4 s: time enough to launch again before the first falls due.
    ::setenv(platform::FileNotifications::kDelayScaleVariable, Exact(4.0 / 7200).c_str(), 1);
    ASSERT_EQ(Run({"--headless", "--run-for", "2"}), 0) << Output();
    const double left = QuitTime();
    ASSERT_TRUE(WaitFor([&] { return ReminderProcess() != 0; }, 10));
    const pid_t reminder = ReminderProcess();

    const pid_t game = Spawn({"--headless", "--run-for", "1000000"});
    ASSERT_GT(game, 0);
    EXPECT_TRUE(WaitFor([&] { return !Alive(reminder); }, 10))
        << "the launch's cancel ended the reminder process";
    EXPECT_TRUE(WaitFor([&] { return WallNow() > left + 5; }, 30));
    EXPECT_TRUE(ShownSoFar().empty()) << "nothing was shown";
    EXPECT_EQ(ReminderProcess(), 0);

    // Leaving again hands the new reminders to a new process.
    ::kill(game, SIGTERM);
    ASSERT_EQ(Wait(game, 60), 0) << Output();
    EXPECT_EQ(platform::FileNotifications(data).Pending().size(), 4u);
    EXPECT_TRUE(WaitFor([&] { return ReminderProcess() != 0; }, 10));
}

TEST_F(Reminders, SwitchedOffNothingIsScheduledAndNoProcessStarts) {
    ::unsetenv(platform::FileNotifications::kDelayScaleVariable);  // nothing falls due meanwhile
    ASSERT_EQ(Run({"--headless", "--run-for", "2"}), 0) << Output();
    ASSERT_TRUE(WaitFor([&] { return ReminderProcess() != 0; }, 10));
    const pid_t first = ReminderProcess();
    SwitchNotificationsOff();
    fs::remove(data / platform::kReminderLockName);

    ASSERT_EQ(Run({"--headless", "--run-for", "2"}), 0) << Output();
    EXPECT_TRUE(platform::FileNotifications(data).Pending().empty());
    EXPECT_TRUE(WaitFor([&] { return !Alive(first); }, 10)) << "the launch ended the first one";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(fs::exists(data / platform::kReminderLockName)) << "no reminder process started";
    EXPECT_TRUE(ShownSoFar().empty());
}

TEST_F(Reminders, WithoutASessionBusAReminderIsRecordedAsShown) {
    ::unsetenv(platform::kShowCommandVariable);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = bus ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The first after a second, the next ones far later than this test looks.
    ::setenv(platform::FileNotifications::kDelayScaleVariable, Exact(1.0 / 7200).c_str(), 1);
    ASSERT_EQ(Run({"--headless", "--run-for", "2", "--lang", "en"}), 0) << Output();
    if (!savedBus.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    const fs::path record = data / platform::kReminderRecordName;
    ASSERT_TRUE(WaitFor([&] { return fs::exists(record); }, 10));
    std::string text;
    WaitFor(
        [&] {
            std::ifstream in(record);
            text.assign(std::istreambuf_iterator<char>(in), {});
            return text.find('\n') != std::string::npos;
        },
        5);
    EXPECT_NE(text.find("recorded (no session bus)\tYour hero is waiting\t"), std::string::npos) << text;
    EXPECT_EQ(platform::FileNotifications(data).Pending().size(), 3u) << "taken off the pending ones";
}

// Hostile notifications files: the reminder process ends promptly and shows nothing.
struct HostileFile {
    const char* name;
    void (*make)(const fs::path& at);
};

const HostileFile kHostileFiles[] = {
    {"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    {"LinkToAnEndlessDevice", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
    {"NotJson", [](const fs::path& at) { std::ofstream(at) << "{\"pending\": [ {\"title\": "; }},
    {"DueTimeOutOfRange",
     [](const fs::path& at) {
         std::ofstream(at) << R"({"pending": [{"title": "t", "text": "x", "dueUtcTicks": -5}]})";
     }},
    {"DueInTheYear9999",  // no reminder of the game is that far ahead: waiting for it is for ever
     [](const fs::path& at) {
         std::ofstream(at)
             << R"({"pending": [{"title": "t", "text": "x", "dueUtcTicks": 3155378975999999999}]})";
     }},
};

struct HostileNotifications : Reminders, ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileNotifications, TheReminderProcessEndsAtOnceShowingNothing) {
    GetParam().make(data / platform::FileNotifications::kFileName);
    std::ofstream{data / platform::kReminderLockName};  // as the game leaves it
    EXPECT_EQ(Run({"--remind"}, 10), 0) << Output();
    EXPECT_TRUE(ShownSoFar().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileNotifications, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
