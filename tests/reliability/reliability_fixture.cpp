// Byte builders, sparse files and file snapshots for the reliability tests.
#include "tests/reliability/reliability_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

// Builds the expected file bytes by hand, apart from the program's own writing code, and reads or
// ages files for the tests. Integers go through putInt, lowest byte first, so 1000 in four bytes
// becomes E8 03 00 00. The file helpers work on paths relative to the current folder, and those
// that assert end only themselves on failure, not the calling test.
static void putInt(std::string* out, int64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string headerBytes(const std::string& name, int16_t screens, int16_t threshold) {
    std::string bytes;
    // Five 16-bit settings make the first 10 bytes; the name field brings the header to 41.
    for (int16_t field : {int16_t{1}, int16_t{1}, screens, threshold, int16_t{1}}) putInt(&bytes, field, 2);
    std::string field = name.substr(0, 30);
    // Cutting at 30 and filling to 31 leaves at least one zero after the name: "Bob" is followed
    // by 28.
    field.resize(31, '\0');
    return bytes + field;
}

std::string recordBytes(int16_t lesson, int16_t speed, int16_t accuracy, int32_t time) {
    std::string bytes;
    putInt(&bytes, lesson, 2);
    putInt(&bytes, speed, 2);
    putInt(&bytes, accuracy, 2);
    putInt(&bytes, time, 4);
    return bytes;
}

std::string resultsRecord(const std::string& text) {
    std::string record = text;
    // resize also cuts, so text over 80 bytes loses its end.
    record.resize(80, '\0');
    return record;
}

void writeSparse(const std::string& name, const std::string& head, int64_t offset, const std::string& tail) {
    int fd = open(name.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), offset), static_cast<ssize_t>(tail.size()));
    close(fd);
}

FileState fileState(const std::string& name) {
    FileState state;
    struct stat info {};
    // A missing file keeps size -1, which tells it from an empty one. lstat describes a link
    // itself.
    if (lstat(name.c_str(), &info) != 0) return state;
    state.mode = info.st_mode;
    state.inode = info.st_ino;
    state.size = info.st_size;
    // Returns before open, which could block on a pipe.
    if (!S_ISREG(info.st_mode)) return state;
    int fd = open(name.c_str(), O_RDONLY);
    if (fd < 0) return state;
    char chunk[1024];
    ssize_t got = pread(fd, chunk, sizeof chunk, 0);
    if (got > 0) state.bytes.assign(chunk, static_cast<size_t>(got));
    if (info.st_size > static_cast<off_t>(sizeof chunk)) {
        // For 1500 bytes this reads from 476, so the two pieces overlap; beyond 2048 the middle
        // goes unread.
        got = pread(fd, chunk, sizeof chunk, info.st_size - static_cast<off_t>(sizeof chunk));
        if (got > 0) state.bytes.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return state;
}

void ageFile(const std::string& name, int seconds) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

std::vector<std::string> entriesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so callers can compare whole lists only after sorting.
    std::sort(names.begin(), names.end());
    return names;
}
