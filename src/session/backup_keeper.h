// Automatic save backups: after 1, 5, 20 and 60 minutes of play in a run (then every hour), at a
// launch after at least 1 or 5 hours away (the save as it was left, before the welcome back pays
// anything), and on request: before an import, a restore or an ascension.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/routine.h"

class SaveLoadData;

class BackupKeeper : public engine::Component {
  public:
    // Game seconds of play in a run after which a backup is made; after the last, every hour.
    static constexpr double kPlayMarks[] = {60, 300, 1200, 3600};

    void Start() override;
    // Saves the state as it is now and keeps the file as a backup of `reason`. Returns the fault.
    std::string KeepNow(std::string_view reason);

    SaveLoadData* saveLoadData = nullptr;

    std::string kindName() const override { return "BackupKeeper"; }

  private:
    engine::Routine Run();
    void KeepAbsence();
};
