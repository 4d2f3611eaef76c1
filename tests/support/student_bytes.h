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
