// The little-endian fields of a student file or a results record, for tests
// that write such files byte by byte.
#pragma once

#include <cstdint>
#include <string>

inline void putInt16(std::string& bytes, int16_t value) {
    uint16_t v = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
}

inline void putInt32(std::string& bytes, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A student file's header: the five settings, then the name in 31 bytes.
inline std::string studentHeaderBytes(const std::string& name, int16_t beeper, int16_t statusBar,
                                      int16_t screensPerLesson, int16_t wpmThreshold, int16_t gameLevel) {
    std::string bytes;
    for (int16_t value : {beeper, statusBar, screensPerLesson, wpmThreshold, gameLevel}) putInt16(bytes, value);
    std::string field = name.substr(0, 31);
    field.resize(31, '\0');
    return bytes + field;
}

// One lesson record: lesson index, speed, accuracy and the time in seconds.
inline std::string lessonRecordBytes(int16_t lesson, int16_t speed, int16_t accuracy, int32_t time) {
    std::string bytes;
    putInt16(bytes, lesson);
    putInt16(bytes, speed);
    putInt16(bytes, accuracy);
    putInt32(bytes, time);
    return bytes;
}

// Bob's file: the default settings and 30 lessons an hour apart from
// 1 March 2024, each row different, so that a row out of place shows.
inline std::string bobWithThirtyLessonsBytes() {
    std::string bytes = studentHeaderBytes("Bob", 1, 1, 6, 30, 1);
    for (int i = 0; i < 30; ++i)
        bytes += lessonRecordBytes(static_cast<int16_t>(i % 8), static_cast<int16_t>(12 + i),
                                   static_cast<int16_t>(80 + i % 20), 1709251200 + i * 3600);
    return bytes;
}
