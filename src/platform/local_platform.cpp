// Desktop data folder, version, connectivity and device identifier.
#include "platform/local_platform.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/file_text.h"
#include "engine/log.h"
#include "platform/desktop_store.h"
#include "platform/file_notifications.h"
#include "platform/http_network_time.h"
#include "platform/local_game_services.h"
#include "platform/sponsor_ads.h"

namespace platform {

// Supplies the data folder, the network check and the device identifier, and registers these with
// the other desktop services in engine::Platform. The folder comes first, since services that keep
// files take their path from it. An empty override selects DefaultPath, and the folder is created
// at once; a failure there is not reported here.
XdgDataFolder::XdgDataFolder(std::filesystem::path override)
    : path_(override.empty() ? DefaultPath() : std::move(override)) {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
}

std::filesystem::path XdgDataFolder::DefaultPath() {
    // A variable that is set but empty counts as unset, so the next choice is tried.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "wayfarer";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wayfarer";
    return std::filesystem::current_path() / "wayfarer-data";
}

bool LocalConnectivity::Reachable() const {
    if (forcedOffline_) return false;
    std::error_code ec;
    // If the folder cannot be listed, the loop has no entries and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string s;
        state >> s;
        // Some drivers report "unknown" for a working interface, so it counts as up.
        if (s == "up" || s == "unknown") return true;
    }
    return false;
}

FileDeviceIdentifier::FileDeviceIdentifier(std::filesystem::path dataFolder) {
    const auto file = dataFolder / kFileName;
    const engine::FileText read = engine::ReadRegularFile(file);
    if (read.ok()) {
        std::istringstream in(read.text);
        // Reads the first word only, which drops the line break; one under 16 characters is
        // replaced below.
        if (in >> id_ && id_.size() >= 16) return;
        engine::Log::Warning(file.string() + " holds no device identifier; a new one is made");
    } else if (read.status == engine::FileText::Status::Refused) {
        engine::Log::Warning(read.fault + "; a new device identifier is made");
    }
    std::random_device rd;
    std::ostringstream os;
    // Leading zeros are not written, so the length varies, up to 32 hex digits for four 32-bit
    // draws.
    for (int i = 0; i < 4; ++i) os << std::hex << rd();
    id_ = os.str();
    if (auto fault = engine::WriteFileAtomically(file, id_ + '\n'); !fault.empty())
        engine::Log::Warning(fault + "; the device identifier lasts this run only");
}

void InstallLocalPlatform(const std::filesystem::path& dataDir, bool offline) {
    auto& p = engine::Platform::Instance();
    // Later lines use folder->Path() rather than `dataDir`, which may be empty.
    auto folder = std::make_shared<XdgDataFolder>(dataDir);
    p.dataFolder = folder;
    p.version = std::make_shared<BuildVersion>();
    p.connectivity = std::make_shared<LocalConnectivity>(offline);
    p.deviceId = std::make_shared<FileDeviceIdentifier>(folder->Path());
    p.ads = std::make_shared<SponsorAds>();
    p.store = std::make_shared<DesktopStore>();
    p.notifications = std::make_shared<FileNotifications>(folder->Path());
    p.networkTime = std::make_shared<HttpNetworkTime>(std::string{});
    p.gameServices = std::make_shared<LocalGameServices>(folder->Path());
}

}  // namespace platform
