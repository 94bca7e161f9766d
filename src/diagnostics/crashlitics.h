// Crash reporting at start (CrashliticsInit) and a component that tests the report path
// (CrashliticsTester, only in a run started with --crash-test).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/component.h"

class CrashliticsInit : public engine::Component {
  public:
    void Start() override;
    std::string kindName() const override { return "CrashliticsInit"; }
};

class CrashliticsTester : public engine::Component {
  public:
    void Update() override { throwExceptionEvery60Updates(); }
    // Raises "test exception please ignore" on the first frame and then every 61st. On the desktop
    // an exception that leaves a component ends the run with a crash report.
    void throwExceptionEvery60Updates();

    int updatesBeforeException = 0;

    std::string kindName() const override { return "CrashliticsTester"; }
};
