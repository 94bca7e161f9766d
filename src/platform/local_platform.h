// Desktop implementations of the basic platform services.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform.h"

namespace platform {

// $XDG_DATA_HOME/wayfarer (or ~/.local/share/wayfarer), or the folder given by --data-dir.
class XdgDataFolder final : public engine::DataFolder {
  public:
    explicit XdgDataFolder(std::filesystem::path override = {});
    std::filesystem::path Path() const override { return path_; }
    static std::filesystem::path DefaultPath();

  private:
    std::filesystem::path path_;
};

class BuildVersion final : public engine::VersionInfo {
  public:
    explicit BuildVersion(std::string version = WAYFARER_VERSION) : version_(std::move(version)) {}
    std::string Version() const override { return version_; }

  private:
    std::string version_;
};

// Reachable when a network interface other than loopback is up; --offline forces false.
class LocalConnectivity final : public engine::Connectivity {
  public:
    explicit LocalConnectivity(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
    bool Reachable() const override;
    void SetForcedOffline(bool off) { forcedOffline_ = off; }

  private:
    bool forcedOffline_;
};

// A random identifier made once and kept in the data folder as "device-id".
class FileDeviceIdentifier final : public engine::DeviceIdentifier {
  public:
    explicit FileDeviceIdentifier(std::filesystem::path dataFolder);
    std::string DeviceId() const override { return id_; }
    static constexpr const char* kFileName = "device-id";

  private:
    std::string id_;
};

// Installs the desktop services for the given data folder (empty for the default).
void InstallLocalPlatform(const std::filesystem::path& dataDir, bool offline);

}  // namespace platform
