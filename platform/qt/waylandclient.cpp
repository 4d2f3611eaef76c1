// libwayland-client loaded on first use; see waylandclient.h.
#include "platform/qt/waylandclient.h"

#include <dlfcn.h>

namespace qtb {
namespace {

// Opcodes of the requests sent, from the core protocol.
constexpr uint32_t DISPLAY_GET_REGISTRY = 1;
constexpr uint32_t REGISTRY_BIND = 0;
constexpr uint32_t SEAT_GET_KEYBOARD = 1;

// Pointer is deduced from the field passed in, so one helper fills both the function pointers and
// the interface tables: dlsym gives the address of either.
template <typename Pointer>
bool find(void* library, const char* name, Pointer& into) {
    into = reinterpret_cast<Pointer>(dlsym(library, name));
    return into != nullptr;
}

bool load(WaylandClient& client) {
    // Kept open for the rest of the run: Qt's own Wayland platform, when it
    // starts, maps the same library.
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return false;
    // The chain stops at the first name not found and leaves the later fields null, so a client
    // for which this returns false must not be used.
    return find(library, "wl_display_connect", client.connect) &&
           find(library, "wl_display_disconnect", client.disconnect) &&
           find(library, "wl_display_roundtrip", client.roundtrip) &&
           find(library, "wl_proxy_marshal_flags", client.marshalFlags) &&
           find(library, "wl_proxy_add_listener", client.addListener) &&
           find(library, "wl_proxy_destroy", client.destroy) &&
           find(library, "wl_proxy_get_version", client.version) &&
           find(library, "wl_registry_interface", client.registryInterface) &&
           find(library, "wl_seat_interface", client.seatInterface) &&
           find(library, "wl_keyboard_interface", client.keyboardInterface);
}

}  // namespace

const WaylandClient* waylandClient() {
    static WaylandClient client{};
    // Runs once, on the first call, and a failure is remembered as well: later calls get null
    // without trying the library again.
    static const bool loaded = load(client);
    return loaded ? &client : nullptr;
}

wl_registry* getRegistry(const WaylandClient& client, wl_display* display) {
    auto* proxy = reinterpret_cast<wl_proxy*>(display);
    // The null argument holds the place of the new object's id, which the library fills in as it
    // creates the proxy.
    return reinterpret_cast<wl_registry*>(client.marshalFlags(proxy, DISPLAY_GET_REGISTRY, client.registryInterface,
                                                              client.version(proxy), 0, static_cast<void*>(nullptr)));
}

wl_seat* bindSeat(const WaylandClient& client, wl_registry* registry, uint32_t name, uint32_t version) {
    // Bind can create any type of object, so the interface's name and version are sent ahead of
    // the id's placeholder. The first version is for the local proxy, the second for the
    // compositor, and they must agree.
    return reinterpret_cast<wl_seat*>(client.marshalFlags(reinterpret_cast<wl_proxy*>(registry), REGISTRY_BIND,
                                                          client.seatInterface, version, 0, name,
                                                          client.seatInterface->name, version, static_cast<void*>(nullptr)));
}

wl_keyboard* getKeyboard(const WaylandClient& client, wl_seat* seat) {
    auto* proxy = reinterpret_cast<wl_proxy*>(seat);
    // The keyboard takes its seat's version: a seat bound at 1 gives a keyboard at 1.
    return reinterpret_cast<wl_keyboard*>(
        client.marshalFlags(proxy, SEAT_GET_KEYBOARD, client.keyboardInterface, client.version(proxy), 0, static_cast<void*>(nullptr)));
}

}  // namespace qtb
