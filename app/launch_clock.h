// Time since the process was started (by the kernel's count, so it includes loading the program).
#pragma once

namespace app {

// Seconds since this process started; resolution of the kernel's clock tick (usually 10 ms).
double SecondsSinceLaunch();
// CPU time the calling thread has used since it started; on the main thread, since the launch.
// Unlike the time since the launch, other work on the machine hardly changes it.
double ThreadCpuSeconds();
// The most memory the process has held (VmHWM), in MiB; 0 when unknown.
double PeakResidentMiB();

}  // namespace app
