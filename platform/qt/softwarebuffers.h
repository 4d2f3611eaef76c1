// Every window is drawn in software and reaches the display as plain
// shared-memory pixels: on Wayland, Qt need not load its hardware buffer
// integration (EGL and the GPU drivers behind it) at all.
#pragma once

namespace qtb {

// Before the QApplication: asks Qt for no hardware buffer integration,
// unless the user's environment names one, and keeps Qt's notice that it
// loaded none from the terminal.
void useSoftwareBuffers();

}  // namespace qtb
