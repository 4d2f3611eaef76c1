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

// Whether the Wayland compositor draws its clients' window frames, as it
// says by offering the xdg-decoration manager.
enum class CompositorFrames { Unknown, DrawnByCompositor, LeftToClient };
// One registry roundtrip on a connection of its own. Unknown when no
// compositor answers, and when the compositor handed its connection over
// (WAYLAND_SOCKET), which only Qt may take.
CompositorFrames compositorFrames();

// Klavio draws with the raster engine alone, so on Wayland shared memory is
// all its windows need. Qt's GL buffer integration, though, costs Mesa and,
// for software rendering, LLVM: some 50 MB. Qt 6.4 asks that integration
// whether it may draw window frames, and draws none without it; from Qt 6.5
// on it draws them without asking.
enum class WaylandBuffers {
    NotWayland,
    AsSet,                // the user's QT_WAYLAND_CLIENT_BUFFER_INTEGRATION
    AsPlatformNamed,      // a Wayland platform of its own buffers (wayland-egl)
    SharedMemory,         // this Qt draws its frames without GL
    SharedMemoryCompositorFrames,
    GlForFrames,          // the compositor leaves frames to this Qt, which needs GL
    QtDefault,            // no compositor told who draws the frames
};
WaylandBuffers waylandBuffers(const std::string& platform);

// Applies waylandBuffers: leaves the GL integration out where shared memory
// is chosen, touches nothing else. Due before the application is made.
void chooseWaylandBuffers(const std::string& platform);

// The lines --help ends with: the platform, and on Wayland the buffers.
std::string platformHelp(int argc, char** argv);

}  // namespace qtb
