// Text from the desktop (Unicode) made into the Latin-1 bytes Klavio's files hold:
// typographic punctuation becomes what a keyboard types, and what still has no
// place is refused, never dropped unseen.
#pragma once

#include <cstdint>

struct DesktopSubstitute {
    char32_t from;
    const char* to;  // what a keyboard types instead; "" drops an invisible mark
};
extern const DesktopSubstitute DESKTOP_SUBSTITUTES[];
extern const int DESKTOP_SUBSTITUTE_COUNT;

// The substitute of one character: the character itself when Latin-1 holds
// it, its table entry, or null when it has no place.
const char* substituteOf(char32_t c, char* single);  // single: room for 2 bytes

constexpr int MAX_REFUSED = 8;

struct DesktopTextResult {
    int length;              // bytes put into out (out is always terminated)
    int refusedCount;        // characters that had no place, all of them
    int distinctRefused;     // how many of refused are filled
    char32_t refused[MAX_REFUSED];  // the first few different ones, in order
    bool truncated;          // out was too small
};

// Converts length characters of text into out (size bytes with the zero).
DesktopTextResult convertDesktopText(const char32_t* text, int length, char* out, int size);
