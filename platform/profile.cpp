// The profile reader: one line at a time through the text-file reader, and
// only whole lines: the tail of a long line is never taken for a line.
#include "platform/profile.h"

#include <cstring>
#include <string>

#include "platform/crt.h"
#include "platform/files.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Reads the next whole line into line; false at the end of the text. A line
// that does not fit, or holds a zero byte, comes back empty.
bool readWholeLine(TextFile* file, std::string* line) {
    char buffer[PROFILE_LINE_MAX + 1];
    int count = readTextBytes(file, buffer, sizeof buffer);
    if (count == 0) return false;
    bool ended = buffer[count - 1] == '\n';
    bool whole = std::memchr(buffer, '\0', static_cast<size_t>(count)) == nullptr;
    while (!ended) {
        // Filled to the brim without a line end: the rest of it goes unread.
        if (count < PROFILE_LINE_MAX) break;
        whole = false;
        count = readTextBytes(file, buffer, sizeof buffer);
        if (count == 0) break;
        ended = buffer[count - 1] == '\n';
    }
    if (whole) {
        line->assign(buffer, static_cast<size_t>(count));
    } else {
        line->clear();
    }
    return true;
}

}  // namespace

bool readProfileValue(const char* path, const char* section, const char* key, char* value, int size) {
    if (!path || !*path || !section || !key || !value || size <= 0) return false;
    TextFile* file = openTextFile(path);
    if (!file) return false;
    bool inSection = false;
    bool found = false;
    std::string line;
    while (!found && readWholeLine(file, &line)) {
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
        size_t count = v.size() < static_cast<size_t>(size - 1) ? v.size() : static_cast<size_t>(size - 1);
        std::memcpy(value, v.data(), count);
        value[count] = '\0';
        found = true;
    }
    closeTextFile(file);
    return found;
}
