// The platform Klavio's windows open on and its buffers on Wayland, settled
// before Qt starts; see displayplatform.h.
#include "platform/qt/displayplatform.h"

#include <QtGlobal>
#include <wayland-client.h>

#include "platform/qt/waylandclient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qtb {
namespace {

// Works out from the command line and the environment which platform Qt will load and, on Wayland,
// whether Qt should be held to shared-memory buffers. chosenPlatform gives the name and
// waylandBuffers turns it into a decision, asking the compositor only when nothing cheaper settles
// it. chooseWaylandBuffers writes that decision into the environment, and platformHelp puts it
// into words. No decision is kept, so each call reads the environment afresh and may connect
// again. Order matters: once chooseWaylandBuffers has set the variable, waylandBuffers answers
// AsSet.
constexpr const char* BUFFERS_VARIABLE = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// No integration of that name exists: Qt draws in shared memory alone.
constexpr const char* SHARED_MEMORY_ONLY = "none";
// The global a compositor offers when it draws frames for xdg-shell
// windows; Qt's xdg-shell asks it for them and then draws none itself.
constexpr const char* DECORATION_MANAGER = "zxdg_decoration_manager_v1";

// Unset and empty are one to Qt.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "wayland;xcb" or "xcb:option": the first platform, without its options.
std::string firstPlatform(const std::string& list) {
    // Without a separator find gives npos and substr keeps the whole string, so "wayland-egl;xcb"
    // gives "wayland-egl" and "xcb" stays "xcb".
    std::string first = list.substr(0, list.find(';'));
    return first.substr(0, first.find(':'));
}

// Asks the Qt library loaded at run time, not the headers built against. "6.4.2" reads as 6 and 4
// and gives true; "6.5.0" and "5.15.2" give false, as does a version that can't be read, which
// leaves both numbers 0.
bool framesNeedGl() {
    int major = 0, minor = 0;
    std::sscanf(qVersion(), "%d.%d", &major, &minor);
    return major == 6 && minor < 5;
}

// Runs once for each global announced during the roundtrip. It only ever sets the flag, so the
// order of the globals doesn't matter.
void onGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, DECORATION_MANAGER) == 0) *static_cast<bool*>(data) = true;
}
// Nothing to do here, but libwayland needs a handler in every slot of the listener.
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {onGlobal, onGlobalRemove};

std::string waylandDisplayName() {
    std::string name = variable("WAYLAND_DISPLAY");
    return name.empty() ? "wayland-0" : name;
}

}  // namespace

std::string chosenPlatform(int argc, char** argv) {
    // The bound i + 1 < argc passes over a trailing -platform that has no value.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return firstPlatform(argv[i + 1]);
    std::string named = firstPlatform(variable("QT_QPA_PLATFORM"));
    if (!named.empty()) return named;
    std::string session = variable("XDG_SESSION_TYPE");
    return session == "wayland" ? "wayland" : "xcb";
}

CompositorFrames compositorFrames() {
    // Presence alone counts, even with an empty value. Connecting here would use up the inherited
    // descriptor and leave Qt without its connection.
    if (std::getenv("WAYLAND_SOCKET")) return CompositorFrames::Unknown;
    // Without the runtime folder a socket's name leads nowhere, and
    // libwayland would say so on the terminal before Qt does.
    if (variable("XDG_RUNTIME_DIR").empty() && variable("WAYLAND_DISPLAY").rfind('/', 0) != 0)
        return CompositorFrames::Unknown;
    const WaylandClient* client = waylandClient();
    if (!client) return CompositorFrames::Unknown;
    wl_display* display = client->connect(nullptr);
    if (!display) return CompositorFrames::Unknown;
    bool offered = false;
    wl_registry* registry = getRegistry(*client, display);
    addListener(*client, registry, &REGISTRY_LISTENER, &offered);
    // The compositor answers the roundtrip after announcing its globals, so offered is final once
    // this returns. After a failure a false flag proves nothing, hence Unknown.
    bool answered = client->roundtrip(display) >= 0;
    // The registry belongs to the connection and must go before it; both are released even when
    // the roundtrip failed.
    destroyObject(*client, registry);
    client->disconnect(display);
    if (!answered) return CompositorFrames::Unknown;
    return offered ? CompositorFrames::DrawnByCompositor : CompositorFrames::LeftToClient;
}

WaylandBuffers waylandBuffers(const std::string& platform) {
    if (platform.rfind("wayland", 0) != 0) return WaylandBuffers::NotWayland;
    if (!variable(BUFFERS_VARIABLE).empty()) return WaylandBuffers::AsSet;
    // wayland-egl and the like bring their own buffers.
    if (platform != "wayland") return WaylandBuffers::AsPlatformNamed;
    // Settled by version alone where possible, which spares a connection to the compositor.
    if (!framesNeedGl()) return WaylandBuffers::SharedMemory;
    switch (compositorFrames()) {
    case CompositorFrames::DrawnByCompositor: return WaylandBuffers::SharedMemoryCompositorFrames;
    case CompositorFrames::LeftToClient: return WaylandBuffers::GlForFrames;
    case CompositorFrames::Unknown: break;
    }
    // With no answer Qt keeps its own choice, since forcing shared memory could cost the windows
    // their frames.
    return WaylandBuffers::QtDefault;
}

void chooseWaylandBuffers(const std::string& platform) {
    WaylandBuffers buffers = waylandBuffers(platform);
    // Either value implies the variable was unset or empty, so overwriting replaces no user's
    // setting.
    if (buffers == WaylandBuffers::SharedMemory || buffers == WaylandBuffers::SharedMemoryCompositorFrames)
        setenv(BUFFERS_VARIABLE, SHARED_MEMORY_ONLY, 1);
}

std::string platformHelp(int argc, char** argv) {
    std::string platform = chosenPlatform(argc, argv);
    const std::string none = std::string(BUFFERS_VARIABLE) + "=" + SHARED_MEMORY_ONLY;
    std::string text;
    // May connect to the compositor, and has to run before chooseWaylandBuffers to report the
    // reason rather than AsSet.
    switch (waylandBuffers(platform)) {
    case WaylandBuffers::NotWayland:
        if (platform == "xcb")
            text = "Display:  X11 (Qt's platform xcb, display " +
                   (variable("DISPLAY").empty() ? std::string("unset") : variable("DISPLAY")) + ")\n";
        else
            text = "Display:  Qt's platform " + platform + "\n";
        return text + "          another: QT_QPA_PLATFORM=xcb or QT_QPA_PLATFORM=wayland\n";
    case WaylandBuffers::AsSet:
        text = "          buffers: " + std::string(BUFFERS_VARIABLE) + "=" + variable(BUFFERS_VARIABLE) + ", as set\n";
        break;
    case WaylandBuffers::AsPlatformNamed:
        text = "          buffers: as Qt's platform " + platform + " draws\n";
        break;
    case WaylandBuffers::SharedMemory:
        text = "          buffers: shared memory only\n";
        break;
    case WaylandBuffers::SharedMemoryCompositorFrames:
        text = "          buffers: shared memory only; the compositor draws the window frames\n";
        break;
    case WaylandBuffers::GlForFrames:
        text = "          buffers: Qt's GL integration, which this Qt needs to draw the window\n"
               "          frames this compositor leaves to its programs; " + none + "\n"
               "          draws in shared memory only, some 50 MB less, but without frames\n";
        break;
    case WaylandBuffers::QtDefault:
        text = std::getenv("WAYLAND_SOCKET")
                   ? "          buffers: as Qt chooses (on the connection the compositor handed over)\n"
                   : "          buffers: as Qt chooses (no compositor answered at " + waylandDisplayName() + ")\n";
        break;
    }
    return "Display:  Wayland (Qt's platform " + platform + ", display " + waylandDisplayName() + ")\n" + text +
           "          another: QT_QPA_PLATFORM=xcb or QT_QPA_PLATFORM=wayland\n";
}

}  // namespace qtb
