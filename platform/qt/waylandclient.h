// The few calls of libwayland-client that Klavio's own connections to a
// compositor make (the buffers' probe, the keymap's question), loaded when
// one is first made: a program on X never maps the library.
#pragma once

#include <wayland-client-core.h>

#include <cstdint>

struct wl_registry;
struct wl_seat;
struct wl_keyboard;

namespace qtb {

struct WaylandClient {
    wl_display* (*connect)(const char* name);
    void (*disconnect)(wl_display* display);
    int (*roundtrip)(wl_display* display);
    wl_proxy* (*marshalFlags)(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface, uint32_t version,
                              uint32_t flags, ...);
    int (*addListener)(wl_proxy* proxy, void (**listener)(void), void* data);
    void (*destroy)(wl_proxy* proxy);
    uint32_t (*version)(wl_proxy* proxy);
    const wl_interface* registryInterface;
    const wl_interface* seatInterface;
    const wl_interface* keyboardInterface;
};

// The library's calls, or null where it is missing or lacks one of them
// (before 1.20): the callers then answer as without a compositor.
const WaylandClient* waylandClient();

// The requests the callers send, as the protocol numbers them.
wl_registry* getRegistry(const WaylandClient& client, wl_display* display);
wl_seat* bindSeat(const WaylandClient& client, wl_registry* registry, uint32_t name, uint32_t version);
wl_keyboard* getKeyboard(const WaylandClient& client, wl_seat* seat);

// A listener is a table of the object's events, in the protocol's order.
template <typename Object, typename Listener>
void addListener(const WaylandClient& client, Object* object, const Listener* listener, void* data) {
    client.addListener(reinterpret_cast<wl_proxy*>(object),
                       reinterpret_cast<void (**)(void)>(const_cast<Listener*>(listener)), data);
}

template <typename Object>
void destroyObject(const WaylandClient& client, Object* object) {
    client.destroy(reinterpret_cast<wl_proxy*>(object));
}

}  // namespace qtb
