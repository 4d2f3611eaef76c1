// The program's profile: the file named by KLAVIO_PROFILE, else win.ini in
// $XDG_CONFIG_HOME/klavio (or ~/.config/klavio), read by the shared profile
// reader. A reader of our own, because a general settings parser turns
// "device=name, driver, port" into a list and loses how the value was written.
#include <cstring>

#include "platform/platform.h"
#include "platform/profile.h"
#include "platform/qt/options.h"

int getProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    if (!readProfileValue(qtb::profilePath().c_str(), section, key, buffer, size)) {
        const char* fallback = defaultValue ? defaultValue : "";
        size_t count = std::strlen(fallback) < static_cast<size_t>(size - 1) ? std::strlen(fallback)
                                                                               : static_cast<size_t>(size - 1);
        std::memmove(buffer, fallback, count);
        buffer[count] = '\0';
    }
    return static_cast<int>(std::strlen(buffer));
}
