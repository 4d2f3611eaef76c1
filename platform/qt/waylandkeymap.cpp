// The compositor is asked for the seat's keyboard; the first event it sends
// for that keyboard is the keymap, as a file handle to map.
#include "platform/qt/waylandkeymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/qt/waylandclient.h"

namespace qtb {
namespace {

// A keymap is some tens of kilobytes; anything far past that is not one.
constexpr uint32_t MAX_KEYMAP_SIZE = 4 * 1024 * 1024;

// A name as XKB gives its layouts: "fr", "us(dvorak)", "de(nodeadkeys)".
bool isLayoutName(const std::string& name) {
    if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '(' || c == ')'))
            return false;
    return name.compare(0, 5, "inet(") != 0;
}

struct KeymapQuery {
    const WaylandClient* client = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    std::string text;
};

void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    auto* query = static_cast<KeymapQuery*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && size <= MAX_KEYMAP_SIZE) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            const char* bytes = static_cast<const char*>(mapped);
            query->text.assign(bytes, strnlen(bytes, size));
            munmap(mapped, size);
        }
    }
    close(fd);
}
void onEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void onKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener KEYBOARD_LISTENER = {onKeymap, onEnter, onLeave, onKey, onModifiers, onRepeatInfo};

void onCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    auto* query = static_cast<KeymapQuery*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0 || query->keyboard) return;
    query->keyboard = getKeyboard(*query->client, seat);
    addListener(*query->client, query->keyboard, &KEYBOARD_LISTENER, query);
}
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener SEAT_LISTENER = {onCapabilities, onSeatName};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* query = static_cast<KeymapQuery*>(data);
    if (query->seat || std::strcmp(interface, query->client->seatInterface->name) != 0) return;
    // Version 1 has all this needs: the capabilities, the keyboard, its keymap.
    query->seat = bindSeat(*query->client, registry, name, 1);
    addListener(*query->client, query->seat, &SEAT_LISTENER, query);
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER = {onGlobal, onGlobalRemove};

}  // namespace

// xkb_symbols "pc+fr+inet(evdev)" {: the model's keys come first ("pc"),
// then the layouts, the first of them without a group number, then the
// extra keys and options.
static std::string layoutOfSymbolsName(const std::string& keymap) {
    size_t section = keymap.find("xkb_symbols");
    if (section == std::string::npos) return "";
    size_t open = keymap.find_first_not_of(" \t", section + 11);
    if (open == std::string::npos || keymap[open] != '"') return "";
    size_t close = keymap.find('"', open + 1);
    if (close == std::string::npos) return "";
    std::string names = keymap.substr(open + 1, close - open - 1);
    std::vector<std::string> parts;
    for (size_t start = 0; start <= names.size();) {
        size_t end = names.find('+', start);
        if (end == std::string::npos) end = names.size();
        parts.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    size_t first = parts[0].compare(0, 2, "pc") == 0 ? 1 : 0;
    if (first >= parts.size()) return "";
    std::string layout = parts[first].substr(0, parts[first].find(':'));
    return isLayoutName(layout) ? layout : "";
}

// name[Group1]="French";
static std::string groupOneName(const std::string& keymap) {
    const std::string key = "name[Group1]=\"";
    size_t at = keymap.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    size_t end = keymap.find('"', at);
    return end == std::string::npos ? "" : keymap.substr(at, end - at);
}

// The text of the element whose start tag ends just before at.
static std::string elementText(const std::string& xml, size_t at) {
    size_t end = xml.find('<', at);
    return end == std::string::npos ? "" : xml.substr(at, end - at);
}

// In the registry each <layout> has a <configItem> with its <name> and
// <description>, then a <variantList> of <variant>s, each with its own.
static std::string layoutOfDescription(const std::string& xml, const std::string& description) {
    if (description.empty()) return "";
    bool inLayout = false;
    bool inVariant = false;
    std::string layout;
    std::string name;  // of the layout or variant being read
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        auto tag = [&](const char* text) { return xml.compare(at, std::strlen(text), text) == 0; };
        if (tag("<layout>")) {
            inLayout = true;
            inVariant = false;
            layout.clear();
        } else if (tag("</layout>")) {
            inLayout = false;
        } else if (tag("<variant>")) {
            inVariant = true;
        } else if (tag("</variant>")) {
            inVariant = false;
        } else if (inLayout && tag("<name>")) {
            name = elementText(xml, at + 6);
            if (!inVariant && layout.empty()) layout = name;
        } else if (inLayout && tag("<description>") && elementText(xml, at + 13) == description) {
            std::string found = inVariant ? layout + "(" + name + ")" : layout;
            return isLayoutName(layout) ? found : "";
        }
    }
    return "";
}

std::string layoutOfKeymapText(const std::string& keymap, const std::string& registryXml) {
    std::string layout = layoutOfSymbolsName(keymap);
    return layout.empty() ? layoutOfDescription(registryXml, groupOneName(keymap)) : layout;
}

std::string readXkbRegistry() {
    const char* root = std::getenv("XKB_CONFIG_ROOT");
    std::string path = std::string(root && *root ? root : "/usr/share/X11/xkb") + "/rules/evdev.xml";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string waylandKeymapText() {
    const WaylandClient* client = waylandClient();
    if (!client) return "";
    wl_display* display = client->connect(nullptr);
    if (!display) return "";
    KeymapQuery query;
    query.client = client;
    wl_registry* registry = getRegistry(*client, display);
    addListener(*client, registry, &REGISTRY_LISTENER, &query);
    // The globals, then the seat's capabilities, then the keyboard's keymap.
    for (int round = 0; round < 3 && query.text.empty(); ++round)
        if (client->roundtrip(display) < 0) break;
    if (query.keyboard) destroyObject(*client, query.keyboard);
    if (query.seat) destroyObject(*client, query.seat);
    destroyObject(*client, registry);
    client->disconnect(display);
    return query.text;
}

}  // namespace qtb
