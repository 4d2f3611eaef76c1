// Which of Qt's platforms Klavio opens its windows on, worked out before Qt
// starts (for --help) as Qt picks it, and on Wayland the buffers it draws
// into: shared memory, unless a window frame needs more.
#pragma once

#include <string>

namespace qtb {

// The platform Qt loads: the -platform option or QT_QPA_PLATFORM (the
// first of a list), else the kind of the desktop session (XDG_SESSION_TYPE
// x11 or wayland), else X11's "xcb".
std::string chosenPlatform(int argc, char** argv);

// Klavio draws with the raster engine alone. On Wayland, Qt loads its GL
// buffer integration (Mesa, and LLVM for software rendering: some 50 MB)
// only to learn whether it may draw window frames; from Qt 6.5 on it draws
// them without asking, so there the integration is left out (shared memory
// only). Qt 6.4 draws no frame at all without it, which a desktop that
// leaves frames to its programs (GNOME, weston) would show as a window
// without a title bar, so there it stays. A choice of the user's
// (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION) always stands. Due before the
// application is made.
void chooseWaylandBuffers(const std::string& platform);

// The lines --help ends with: the platform, and on Wayland the buffers.
std::string platformHelp(int argc, char** argv);

}  // namespace qtb
