// The run-time pieces both backends share: clocks (replaceable by the
// headless backend), local time and strftime pinned to the C locale, the
// classic never-seeded rand, the process number and ASCII case helpers.
#include "platform/crt.h"

#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

// The pointer is kept, not copied, so the structure must outlive its use here. A null pointer, or
// a null member in it, leaves that one reading to the machine's own source.
static const ClockHooks* clockHooks = nullptr;

void setClockHooks(const ClockHooks* hooks) { clockHooks = hooks; }

void readCalendarClock(CalendarTime* time) {
    if (clockHooks && clockHooks->calendar) {
        clockHooks->calendar(time);
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    time->seconds = static_cast<int32_t>(now.tv_sec);
    // Whole milliseconds, cut and not rounded, so always 0 to 999: 987654321 ns gives 987.
    time->milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
}

uint64_t readMonotonicMillis() {
    if (clockHooks && clockHooks->monotonic) return clockHooks->monotonic();
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void toLocalTime(int32_t seconds, LocalTime* local) {
    time_t when = seconds;
    tm parts{};
    if (!localtime_r(&when, &parts)) {
        std::memset(local, 0, sizeof *local);
        // Days count from 1, so the zeroed structure needs this to hold a real date: midnight on 1
        // January 1970.
        local->day = 1;
        local->year = 70;
        return;
    }
    local->second = parts.tm_sec;
    local->minute = parts.tm_min;
    local->hour = parts.tm_hour;
    local->day = parts.tm_mday;
    local->month = parts.tm_mon;
    local->year = parts.tm_year;
    local->weekDay = parts.tm_wday;
    local->yearDay = parts.tm_yday;
}

// The C locale, made once: the reports and history show English month
// names whatever language the user's desktop speaks.
static locale_t cLocale() {
    // Null if the locale cannot be made; formatTime then falls back to plain strftime. It is kept
    // for the life of the process.
    static locale_t made = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return made;
}

size_t formatTime(char* buffer, size_t size, const char* format, const LocalTime* local) {
    // With no room even for the terminator, the write to buffer[0] below would be out of bounds.
    if (size == 0) return 0;
    tm parts{};
    parts.tm_sec = local->second;
    parts.tm_min = local->minute;
    parts.tm_hour = local->hour;
    parts.tm_mday = local->day;
    parts.tm_mon = local->month;
    parts.tm_year = local->year;
    parts.tm_wday = local->weekDay;
    parts.tm_yday = local->yearDay;
    // LocalTime carries no daylight-saving flag, so it is passed as unknown.
    parts.tm_isdst = -1;
    locale_t c = cLocale();
    size_t length = c ? strftime_l(buffer, size, format, &parts, c) : strftime(buffer, size, format, &parts);
    if (length == 0) buffer[0] = '\0';  // too long for the buffer: the contents would be undefined
    return length;
}

static uint32_t randState = 1;

int crtRand() {
    // Unsigned arithmetic wraps modulo 2^32. From state 1 the new state is 2745024, and shifted
    // right by 16 that gives 41, the first number of every run.
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

void restartCrtRand() { randState = 1; }

int processNumber() {
    if (clockHooks && clockHooks->processNumber) return clockHooks->processNumber();
    return static_cast<int>(getpid());
}

static int foldLower(int c) { return isUpperAscii(c) ? c - 'A' + 'a' : c; }

int compareNoCase(const char* a, const char* b) {
    // Unsigned bytes keep those from 0x80 up after ASCII, even where plain char is signed.
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        int cx = foldLower(*x);
        int cy = foldLower(*y);
        // A shorter string sorts first, its zero meeting a letter: "ab" against "ABC" gives 0 - 99
        // = -99.
        if (cx != cy || cx == 0) return cx - cy;
    }
}

char* upperCase(char* text) {
    for (char* p = text; *p; ++p)
        if (isLowerAscii(static_cast<unsigned char>(*p))) *p = static_cast<char>(*p - 'a' + 'A');
    return text;
}

bool isUpperAscii(int c) { return c >= 'A' && c <= 'Z'; }
bool isLowerAscii(int c) { return c >= 'a' && c <= 'z'; }
