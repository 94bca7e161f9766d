// Notifications file and desktop delivery.
#include "platform/file_notifications.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

extern char** environ;

namespace platform {

FileNotifications::FileNotifications(std::filesystem::path dataFolder)
    : show(ShowOnDesktop), file_(std::move(dataFolder) / kFileName) {
    std::ifstream in(file_);
    if (!in) return;
    try {
        nlohmann::json j;
        in >> j;
        for (const auto& e : j.at("pending")) {
            engine::LocalNotification n;
            n.title = e.at("title").get<std::string>();
            n.text = e.at("text").get<std::string>();
            n.dueUtc = engine::DateTime{e.at("dueUtcTicks").get<std::int64_t>(), engine::DateTimeKind::Utc};
            pending_.push_back(n);
        }
    } catch (const std::exception& e) {
        // A broken file only loses reminders, never game state.
        engine::Log::Warning(std::string("notifications file ignored: ") + e.what());
        pending_.clear();
    }
}

void FileNotifications::Write() const {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& n : pending_)
        arr.push_back(
            {{"title", n.title}, {"text", n.text}, {"dueUtcTicks", n.dueUtc.ToUniversalTime().ticks}});
    const auto tmp = file_.string() + ".tmp";
    {
        std::ofstream out(tmp);
        out << nlohmann::json{{"pending", arr}}.dump(2) << '\n';
        if (!out) {
            engine::Log::Warning("notifications could not be written to " + tmp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file_, ec);
}

void FileNotifications::Schedule(const engine::LocalNotification& n) {
    pending_.push_back(n);
    Write();
}

void FileNotifications::CancelAll() {
    if (pending_.empty() && !std::filesystem::exists(file_)) return;
    pending_.clear();
    Write();
}

std::vector<engine::LocalNotification> FileNotifications::Pending() const {
    return pending_;
}

std::vector<engine::LocalNotification> FileNotifications::TakeDue(engine::DateTime nowUtc) {
    std::vector<engine::LocalNotification> due;
    std::erase_if(pending_, [&](const engine::LocalNotification& n) {
        if (n.dueUtc.ToUniversalTime().ticks > nowUtc.ticks) return false;
        due.push_back(n);
        return true;
    });
    if (!due.empty()) {
        Write();
        if (show)
            for (const auto& n : due) show(n);
    }
    return due;
}

void ShowOnDesktop(const engine::LocalNotification& n) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    std::string title = n.title, text = n.text, app = "--app-name=Wayfarer";
    char* argv[] = {const_cast<char*>("notify-send"), app.data(), title.data(), text.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

}  // namespace platform
