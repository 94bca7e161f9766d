// Time since the process was started (by the kernel's count, so it includes loading the program).
#pragma once

namespace app {

// Seconds since this process started; resolution of the kernel's clock tick (usually 10 ms).
double SecondsSinceLaunch();
// The most memory the process has held (VmHWM), in MiB; 0 when unknown.
double PeakResidentMiB();

}  // namespace app
