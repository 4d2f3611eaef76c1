// The program's profile: the file named by KLAVIO_PROFILE, else win.ini in
// $XDG_CONFIG_HOME/klavio (or ~/.config/klavio), read the way the classic
// profile is read: sections and keys without regard to case, values as
// written. A reader of our own, because a general settings parser turns
// "device=name, driver, port" into a list and loses how the value was written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/qt/options.h"

namespace {

// Only a plain file is read, and opening never waits (a pipe put in its place).
FILE* openProfile() {
    int fd = open(qtb::profilePath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "r");
    if (!file) close(fd);
    return file;
}

std::string trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

bool findValue(const char* section, const char* key, std::string* value) {
    FILE* file = openProfile();
    if (!file) return false;
    bool inSection = false;
    bool found = false;
    char line[1024];
    while (!found && std::fgets(line, sizeof line, file)) {
        std::string text = trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        if (text[0] == '[') {
            size_t close = text.find(']');
            std::string name = trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = compareNoCase(name.c_str(), section) == 0;
            continue;
        }
        size_t equals = text.find('=');
        if (!inSection || equals == std::string::npos) continue;
        if (compareNoCase(trimmed(text.substr(0, equals)).c_str(), key) != 0) continue;
        std::string v = trimmed(text.substr(equals + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        *value = v;
        found = true;
    }
    std::fclose(file);
    return found;
}

}  // namespace

int getProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    std::string value;
    if (!section || !key || !findValue(section, key, &value)) value = defaultValue ? defaultValue : "";
    int count = std::min(static_cast<int>(value.size()), size - 1);
    std::memcpy(buffer, value.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}
