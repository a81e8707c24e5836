// What both start-up programs do once their main window has painted its first frame:
// print one line with their peak resident memory and end.
#pragma once

// Watches for the first paint of a top-level window; then prints
// "first-frame <VmHWM in KiB>" on standard output and ends the event loop.
void reportFirstFrame();
