// The desktop crash reporter: on a fatal signal or an uncaught exception the game writes a report
// (time, version, what stopped it, a backtrace, the last developer log lines; never the save or an
// identifier) into crash-reports/ in the data folder. Sending reports anywhere is not built.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/crash_reporting.h"

namespace platform {

class LocalCrashReporter final : public engine::CrashReporting {
  public:
    LocalCrashReporter(std::filesystem::path dataFolder, std::string version);

    // Available when the report folder can be made; answers on the calling thread.
    void CheckDependencies(std::function<void(bool available, const std::string& status)> answer) override;
    // Installs the handlers of the process (once; a second reporter only moves the folder).
    void StartReporting() override;
    void SetDebugLogLevel() override { debugLog_ = true; }
    bool Reporting() const override { return reporting_; }

    static constexpr const char* kFolderName = "crash-reports";
    // Reports written since the last MarkShown, oldest first.
    static std::vector<std::filesystem::path> Unshown(const std::filesystem::path& dataFolder);
    static void MarkShown(const std::filesystem::path& dataFolder);

  private:
    std::filesystem::path folder_;
    std::string version_;
    bool reporting_ = false, debugLog_ = false;
};

}  // namespace platform
