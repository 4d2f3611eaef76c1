// Shared pieces of the reliability tests: history and RESULTS bytes built by
// hand, sparse files past 2 GiB, and a snapshot of a file to tell whether
// anything changed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/klavio_test.h"

std::string headerBytes(const std::string& name, int16_t screens = 6, int16_t threshold = 30);
std::string recordBytes(int16_t lesson, int16_t speed, int16_t accuracy, int32_t time);
std::string resultsRecord(const std::string& text);  // zero-filled to 80 bytes

// head, then zero bytes up to offset, then tail: a file that takes almost
// no room however long it is.
void writeSparse(const std::string& name, const std::string& head, int64_t offset, const std::string& tail);

// What a file is: its kind, identity, size, and its bytes when it is a
// small regular file (the first and last kilobyte of a long one).
struct FileState {
    unsigned mode = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    std::string bytes;
    bool operator==(const FileState&) const = default;
};
FileState fileState(const std::string& name);

// Sets the file's times (not a link's target's) to seconds ago.
void ageFile(const std::string& name, int seconds);
// The names in the current folder that start with prefix, sorted.
std::vector<std::string> entriesStartingWith(const std::string& prefix);
