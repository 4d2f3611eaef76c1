// The desktop's keyboard layout, as XKB names it: on X11 from the server's
// _XKB_RULES_NAMES root property (what setxkbmap -query shows); on Wayland
// from the keymap the compositor sends for the seat's keyboard; else from
// XKB_DEFAULT_LAYOUT.
#pragma once

#include <string>

namespace qtb {

// "fr", "de", "us(dvorak)": the first layout and its variant; empty when
// it cannot be told. how says where it came from.
std::string desktopKeyboardLayout(std::string* how);

}  // namespace qtb
