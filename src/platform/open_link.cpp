#include "platform/open_link.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace platform {

bool IsWebAddress(const std::string& address) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (address.size() > scheme.size() && std::string_view(address).substr(0, scheme.size()) == scheme)
            rest = std::string_view(address).substr(scheme.size());
    if (rest.empty() || rest.front() == '/' || rest.size() > 2000) return false;
    for (const unsigned char c : address)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

std::string OpenInBrowser(const std::string& address) {
    if (!IsWebAddress(address)) return "not a web address: " + address;
    std::string program = "xdg-open";
    if (const char* command = std::getenv(kOpenCommandVariable); command && *command) program = command;
    std::string url = address;
    char* argv[] = {program.data(), url.data(), nullptr};
    // The opener is not waited for (a browser may keep it); a child nobody waits for must not
    // linger as a zombie, so it runs in a grandchild of a short-lived child.
    pid_t child = ::fork();
    if (child < 0) return std::string("cannot start ") + program + ": " + std::strerror(errno);
    if (child == 0) {
        pid_t opener = 0;
        const int err = ::posix_spawnp(&opener, program.c_str(), nullptr, nullptr, argv, environ);
        ::_exit(err == 0 ? 0 : 127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "cannot start " + program;
    return {};
}

}  // namespace platform
