// Running the wayfarer program as a child process: started in the background with its output in
// a file, waited for with a deadline so that a hung program fails the test instead of stalling it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

// Starts argv[0] with these arguments, stdout and stderr into log (appended to, or started
// afresh); returns its pid, or -1 when it could not be started.
inline pid_t SpawnCommand(std::vector<std::string> all, const std::filesystem::path& log, bool append) {
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string logPath = log.string();
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(),
                                     O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Starts `program --data-dir dataDir args...` (see SpawnCommand).
inline pid_t SpawnProgram(const std::string& program, const std::filesystem::path& dataDir,
                          const std::vector<std::string>& args, const std::filesystem::path& log,
                          bool append) {
    std::vector<std::string> all{program, "--data-dir", dataDir.string()};
    all.insert(all.end(), args.begin(), args.end());
    return SpawnCommand(std::move(all), log, append);
}

// Prints where every thread of a hung process is, when gdb is there to ask: a hang that happens
// only on a loaded machine then fails with its cause instead of a bare timeout.
inline void PrintThreadsOf(pid_t pid) {
    const std::string cmd = "gdb -p " + std::to_string(pid) +
                            " -batch -ex 'thread apply all bt 30' </dev/null 2>&1 | grep -E '^(#|Thread)'";
    std::fprintf(stderr, "process %d did not end in time; its threads:\n", static_cast<int>(pid));
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) std::fputs(line, stderr);
        ::pclose(p);
    }
}

// Polls what until it holds or seconds have passed; returns whether it holds.
inline bool WaitFor(const std::function<bool()>& what, double seconds,
                    std::chrono::milliseconds poll = std::chrono::milliseconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!what() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(poll);
    return what();
}

// Waits up to seconds for the process to end (then kills it); its exit code, or -1 when it was
// killed or did not exit normally.
inline int WaitForExit(pid_t pid, double seconds) {
    int status = 0;
    bool ended = false;
    WaitFor([&] { return ended = ended || ::waitpid(pid, &status, WNOHANG) == pid; }, seconds);
    if (!ended) {
        PrintThreadsOf(pid);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
