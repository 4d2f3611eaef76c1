// The C run-time pieces the program relies on, shared by both backends: the
// calendar clock with milliseconds and a monotonic clock, local time and
// strftime in the C locale, the never-seeded rand sequence, the process
// number used for unique names, ASCII case helpers and the code page 437 table.
#pragma once

#include <cstddef>
#include <cstdint>

struct CalendarTime {
    int32_t seconds;       // since 1 January 1970
    uint16_t milliseconds;
};
void readCalendarClock(CalendarTime* time);   // ftime
uint64_t readMonotonicMillis();               // never goes back, never wraps

struct LocalTime {
    int second, minute, hour;  // 0..59, 0..59, 0..23
    int day, month, year;      // 1..31, 0..11, years since 1900
    int weekDay, yearDay;      // 0..6 (Sunday 0), 0..365
};
void toLocalTime(int32_t seconds, LocalTime* local);
// strftime in the C locale (English month and day names).
size_t formatTime(char* buffer, size_t size, const char* format, const LocalTime* local);

// The classic run-time generator: state = state * 214013 + 2531011,
// result (state >> 16) & 0x7FFF, starting from 1 and never seeded.
int crtRand();

int processNumber();  // the number mktemp puts in unique names

int compareNoCase(const char* a, const char* b);  // ASCII letters only fold
char* upperCase(char* text);                      // in place, ASCII letters only
bool isUpperAscii(int c);
bool isLowerAscii(int c);

// Backend hooks: the headless backend replaces the clocks and the process
// number with its own settable ones, and restarts rand for each test.
struct ClockHooks {
    void (*calendar)(CalendarTime* time);
    uint64_t (*monotonic)();
    int (*processNumber)();
};
void setClockHooks(const ClockHooks* hooks);  // null: the machine's own
void restartCrtRand();

// Unicode code point of each byte of code page 437.
extern const uint16_t CP437_TO_UNICODE[256];
