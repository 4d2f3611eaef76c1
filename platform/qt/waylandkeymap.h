// The keyboard layout a Wayland compositor gives its clients: each client
// that takes the seat's keyboard is sent the keymap, as XKB text, and ours
// is asked for it on a connection of its own (before Qt starts, too).
#pragma once

#include <string>

namespace qtb {

// The layout of a keymap's first group: "fr", "us(dvorak)". A keymap
// compiled by the X tools names its symbols ("pc+fr+inet(evdev)"); one that
// libxkbcommon compiled, as every compositor's is, leaves them "(unnamed)"
// and gives only the group's name ("French", "English (Dvorak)"), which the
// XKB registry (registryXml, rules/evdev.xml) turns into its layout and
// variant. Empty when neither tells.
std::string layoutOfKeymapText(const std::string& keymap, const std::string& registryXml);

// The XKB registry of layouts, from XKB_CONFIG_ROOT or the system's XKB data.
std::string readXkbRegistry();

// The compositor's keymap as its text; empty without a compositor, a seat
// with a keyboard, or a keymap in XKB form.
std::string waylandKeymapText();

}  // namespace qtb
