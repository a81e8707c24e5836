// Starts a program on the current X display and times it to its first painted frame.
#pragma once

#include <string>

struct StartupRun {
    double milliseconds = 0;   // from just before the process starts to its report
    long peakResidentKiB = 0;  // VmHWM at the first frame
};

// Runs the program (which must use reportFirstFrame()) and waits for its report; throws
// std::runtime_error with what it printed if it ends or stalls without one.
StartupRun runToFirstFrame(const std::string& program);
