#pragma once
// The windowed game: SDL window, GL renderer, sound, touch/mouse/keyboard/gamepad input.
#include <ostream>

#include "app/HeadlessRunner.h"

namespace sc::app {

// The exit code when no window or GL context can be had (tests report "skipped" on it).
inline constexpr int kNoDisplayExitCode = 77;

// Runs until the window closes (or the frame/second budget is spent, or the screenshot is
// written) and prints the same summary as the headless loop. Returns the exit code.
int RunDesktop(const RunnerOptions& options, std::ostream& out);

}  // namespace sc::app
