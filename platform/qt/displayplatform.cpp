// The platform Klavio's windows open on and its buffers on Wayland, settled
// before Qt starts; see displayplatform.h.
#include "platform/qt/displayplatform.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qtb {
namespace {

constexpr const char* BUFFERS_VARIABLE = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// No integration of that name exists: Qt draws in shared memory alone.
constexpr const char* SHARED_MEMORY_ONLY = "none";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "wayland;xcb" or "xcb:option": the first platform, without its options.
std::string firstPlatform(const std::string& list) {
    std::string first = list.substr(0, list.find(';'));
    return first.substr(0, first.find(':'));
}

bool framesNeedGl() {
    int major = 0, minor = 0;
    std::sscanf(qVersion(), "%d.%d", &major, &minor);
    return major == 6 && minor < 5;
}

}  // namespace

std::string chosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return firstPlatform(argv[i + 1]);
    std::string named = firstPlatform(variable("QT_QPA_PLATFORM"));
    if (!named.empty()) return named;
    std::string session = variable("XDG_SESSION_TYPE");
    return session == "wayland" ? "wayland" : "xcb";
}

void chooseWaylandBuffers(const std::string& platform) {
    if (platform.rfind("wayland", 0) != 0 || std::getenv(BUFFERS_VARIABLE) || framesNeedGl()) return;
    setenv(BUFFERS_VARIABLE, SHARED_MEMORY_ONLY, 0);
}

std::string platformHelp(int argc, char** argv) {
    std::string platform = chosenPlatform(argc, argv);
    std::string text;
    if (platform.rfind("wayland", 0) == 0) {
        text = "Display:  Wayland (Qt's platform " + platform + ", display " +
               (variable("WAYLAND_DISPLAY").empty() ? std::string("wayland-0") : variable("WAYLAND_DISPLAY")) + ")\n";
        std::string buffers = variable(BUFFERS_VARIABLE);
        if (!buffers.empty())
            text += "          buffers: " + std::string(BUFFERS_VARIABLE) + "=" + buffers + ", as set\n";
        else if (!framesNeedGl())
            text += "          buffers: shared memory only\n";
        else
            text += "          buffers: Qt's GL integration, which this Qt needs to draw window frames;\n"
                    "          " + std::string(BUFFERS_VARIABLE) + "=" + SHARED_MEMORY_ONLY +
                    " draws in shared memory only, some 50 MB\n"
                    "          less, where the desktop draws the frames itself\n";
    } else if (platform == "xcb") {
        text = "Display:  X11 (Qt's platform xcb, display " +
               (variable("DISPLAY").empty() ? std::string("unset") : variable("DISPLAY")) + ")\n";
    } else {
        text = "Display:  Qt's platform " + platform + "\n";
    }
    return text + "          another: QT_QPA_PLATFORM=xcb or QT_QPA_PLATFORM=wayland\n";
}

}  // namespace qtb
