// Starting where no window can be opened: the advice when no display is
// named, and a clean message with exit status 1, instead of Qt's abort, when
// the display named cannot be opened.
#pragma once

#include <string>

#include "platform/qt/options.h"

namespace qtb {

// "xvfb-run <this program> <its folder>", as it can be typed in any folder:
// the bare name when the program was found on the PATH, else its full path.
std::string virtualDisplayCommand(const char* argv0, const StartOptions& options);
// The displays the environment names, as "wayland-0 (WAYLAND_DISPLAY) or :0 (DISPLAY)".
std::string displaysNamed();
// Until displayOpened, a display Qt cannot open ends the program with what
// was tried and advice; Qt's own messages of the attempt are held back and
// passed on once the display is open.
void watchDisplayOpening(const std::string& advice);
void displayOpened();

}  // namespace qtb
