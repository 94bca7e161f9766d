// Platform services the game asks for; local implementations live in src/platform, doubles in tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/crash_reporting.h"
#include "engine/game_services.h"
#include "engine/local_notifications.h"
#include "engine/rewarded_ads.h"
#include "engine/store.h"

namespace engine {

// The persistent data folder of the application (where the save file lives).
class DataFolder {
  public:
    virtual ~DataFolder() = default;
    virtual std::filesystem::path Path() const = 0;
};

class VersionInfo {
  public:
    virtual ~VersionInfo() = default;
    virtual std::string Version() const = 0;
};

// Network reachability as the platform reports it; contacts no server.
class Connectivity {
  public:
    virtual ~Connectivity() = default;
    virtual bool Reachable() const = 0;
};

// The "date" header of a well-known web server, for a clock that the player cannot set back.
class NetworkTime {
  public:
    virtual ~NetworkTime() = default;
    // The header's text, or empty when there is no answer (or no server is configured).
    virtual std::string FetchDateHeader() = 0;
};

class DeviceIdentifier {
  public:
    virtual ~DeviceIdentifier() = default;
    virtual std::string DeviceId() const = 0;
};

// The system clipboard's text. The desktop front end puts SDL's in place; without one the game keeps
// its own, so export and import work headless and in tests.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual std::string Text() const = 0;
    virtual bool SetText(const std::string& text) = 0;
};

class MemoryClipboard final : public Clipboard {
  public:
    std::string Text() const override { return text_; }
    bool SetText(const std::string& text) override {
        text_ = text;
        return true;
    }

  private:
    std::string text_;
};

// Short sound effects of the game; the front end plays them, tests record them.
enum class Sfx { Tap, Blow, Victory, Loot, LevelUp, Reward };

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    virtual void Play(Sfx effect) = 0;
};

// The services in use; set once at start-up (or by a test) before the scene is built.
struct Platform {
    std::shared_ptr<DataFolder> dataFolder;
    std::shared_ptr<VersionInfo> version;
    std::shared_ptr<Connectivity> connectivity;
    std::shared_ptr<DeviceIdentifier> deviceId;
    std::shared_ptr<RewardedAds> ads;
    std::shared_ptr<Store> store;
    std::shared_ptr<LocalNotifications> notifications;
    std::shared_ptr<NetworkTime> networkTime;
    std::shared_ptr<GameServices> gameServices;
    std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboard>();
    std::shared_ptr<SoundOutput> sound;              // none: silent
    std::shared_ptr<CrashReporting> crashReporting;  // null: no reports in this run

    static Platform& Instance();
};

// Plays an effect when there is a sound output.
void PlaySound(Sfx effect);

}  // namespace engine
