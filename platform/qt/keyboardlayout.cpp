// Reading the keyboard layout: the X server or the Wayland compositor is
// asked on a connection of our own (also for klavio --help, before Qt
// starts); failing that, the variables that the compositors of the wlroots
// kind and Weston take their keymap from.
#include "platform/qt/keyboardlayout.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/qt/waylandkeymap.h"

namespace qtb {
namespace {

// The first of a comma-separated list.
std::string firstOf(const std::string& list) { return list.substr(0, list.find(',')); }

std::string withVariant(const std::string& layouts, const std::string& variants) {
    std::string layout = firstOf(layouts);
    std::string variant = firstOf(variants);
    if (layout.empty() || variant.empty()) return layout;
    return layout + "(" + variant + ")";
}

// _XKB_RULES_NAMES holds rules, model, layout, variant and options, each
// ended by a zero byte.
std::string layoutOfXServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return "";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::string layout;
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "_XKB_RULES_NAMES";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        if (atom && atom->atom != XCB_ATOM_NONE && screen) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
                nullptr);
            if (property) {
                const char* value = static_cast<const char*>(xcb_get_property_value(property));
                std::string fields(value, static_cast<size_t>(xcb_get_property_value_length(property)));
                std::string parts[4];
                size_t start = 0;
                for (std::string& part : parts) {
                    if (start > fields.size()) break;
                    size_t end = fields.find('\0', start);
                    part = fields.substr(start, end == std::string::npos ? std::string::npos : end - start);
                    start = end == std::string::npos ? fields.size() + 1 : end + 1;
                }
                layout = withVariant(parts[2], parts[3]);
                std::free(property);
            }
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return layout;
}

}  // namespace

std::string desktopKeyboardLayout(std::string* how) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    bool onWayland = (platform && std::strncmp(platform, "wayland", 7) == 0) ||
                     (wayland && *wayland && !(platform && std::strcmp(platform, "xcb") == 0));
    if (!onWayland) {
        std::string layout = layoutOfXServer();
        if (!layout.empty()) {
            *how = "from the X server's _XKB_RULES_NAMES";
            return layout;
        }
    } else {
        std::string keymap = waylandKeymapText();
        std::string layout = keymap.empty() ? "" : layoutOfKeymapText(keymap, readXkbRegistry());
        if (!layout.empty()) {
            *how = "from the Wayland compositor's keymap";
            return layout;
        }
    }
    const char* layouts = std::getenv("XKB_DEFAULT_LAYOUT");
    if (layouts && *layouts) {
        const char* variants = std::getenv("XKB_DEFAULT_VARIANT");
        *how = "from XKB_DEFAULT_LAYOUT";
        return withVariant(layouts, variants ? variants : "");
    }
    *how = onWayland ? "not told by the Wayland compositor" : "not told by the X server";
    return "";
}

}  // namespace qtb

int getKeyboardLayout(char* buffer, int size) {
    // Asked once a run: the layout a learner starts with is the one to speak of.
    static const std::string layout = [] {
        std::string how;
        return qtb::desktopKeyboardLayout(&how);
    }();
    if (!buffer || size <= 0) return 0;
    int count = std::min(static_cast<int>(layout.size()), size - 1);
    std::memcpy(buffer, layout.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}
