// The run-time pieces: the rand sequence, local time and strftime in the C
// locale, the clock hooks, ASCII case helpers, code page 437 and the
// resource look-ups.
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform_fixture.h"

// Each helper is checked against fixed expected values, mostly from tables whose loops go on after
// a failed row. The rand sequence, TZ, the time locale and the clock hooks belong to the whole
// process, so the tests that change them set them back by their end. For the zone this is done by
// TimeZone, whose scope must enclose the toLocalTime calls that depend on it.
TEST(CrtRand, FollowsTheClassicSequenceAndRestarts) {
    restartCrtRand();
    const int first[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int expected : first) EXPECT_EQ(crtRand(), expected);
    // ASSERT ends the test at the first value out of range, where EXPECT could report up to 100000
    // failures.
    for (int i = 0; i < 100000; ++i) {
        int r = crtRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    // By now 100008 values have been drawn, so getting 41 again shows that the restart does not
    // depend on where the sequence stood.
    restartCrtRand();
    EXPECT_EQ(crtRand(), 41);
}

// Sets TZ for one test and puts the old value back.
class TimeZone {
public:
    // The old value is copied before setenv, because the pointer from getenv may not survive a
    // change to the environment. tzset then makes the C library read the new zone.
    explicit TimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        hadOld = old != nullptr;
        if (old) saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (hadOld) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Kept apart from the string because an empty TZ and an unset TZ are different states to
    // restore.
    bool hadOld;
    std::string saved;
};

TEST(LocalTimes, ConvertsSecondsInTheLocalZone) {
    struct Case {
        const char* zone;
        int32_t seconds;
        LocalTime expected;
    };
    // Months and days of the year count from 0 and years from 1900, so 5 March 2000 is month 2,
    // year 100 and day 31 + 29 + 4 = 64. The sign in a TZ string runs west: EST5 turns 14:07 into
    // 9:07, and JST-9 turns it into 23:07.
    const Case cases[] = {
        {"UTC0", 0, {0, 0, 0, 1, 0, 70, 4, 0}},
        {"UTC0", 952265220, {0, 7, 14, 5, 2, 100, 0, 64}},    // Sun 5 Mar 2000 14:07
        {"EST5", 952265220, {0, 7, 9, 5, 2, 100, 0, 64}},
        {"JST-9", 952265220, {0, 7, 23, 5, 2, 100, 0, 64}},
        {"UTC0", 1709208000, {0, 0, 12, 29, 1, 124, 4, 59}},  // 29 Feb 2024
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        LocalTime local{};
        toLocalTime(c.seconds, &local);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        EXPECT_EQ(local.second, c.expected.second);
        EXPECT_EQ(local.minute, c.expected.minute);
        EXPECT_EQ(local.hour, c.expected.hour);
        EXPECT_EQ(local.day, c.expected.day);
        EXPECT_EQ(local.month, c.expected.month);
        EXPECT_EQ(local.year, c.expected.year);
        EXPECT_EQ(local.weekDay, c.expected.weekDay);
        EXPECT_EQ(local.yearDay, c.expected.yearDay);
    }
}

// A locale with its own month names: an installed one, else one compiled
// into the test's folder, else at least something other than "C".
static std::string switchToForeignTimeLocale(const std::string& folder) {
    // setlocale returns null and changes nothing when a locale is not installed, so the first name
    // that works is taken.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_TIME, name)) return name;
    std::string command = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        // Must be set before the setlocale call, or the C library would not search the folder for
        // the locale just compiled.
        setenv("LOCPATH", folder.c_str(), 1);
        if (std::setlocale(LC_TIME, "de_DE.UTF-8")) return "de_DE.UTF-8";
    }
    return std::setlocale(LC_TIME, "C.UTF-8") ? "C.UTF-8" : "C";
}

using FormatTime = TempFolder;

TEST_F(FormatTime, WritesEnglishNamesWhateverTheLocale) {
    std::string chosen = switchToForeignTimeLocale(folder);
    RecordProperty("locale", chosen);
    char foreign[64] = "";
    tm march{};
    march.tm_year = 100;
    march.tm_mon = 2;
    march.tm_mday = 5;
    std::strftime(foreign, sizeof foreign, "%B", &march);
    // rfind from position 0 is a prefix test. The month name is checked only for German, since the
    // fallbacks may have chosen another locale.
    if (chosen.rfind("de_DE", 0) == 0) {
        EXPECT_STREQ(foreign, "März");  // the locale really is in force
    }

    TimeZone zone("UTC0");
    LocalTime local{};
    toLocalTime(952265220, &local);
    char text[81];
    // The count leaves out the closing null: two spaces and the 17 characters of the date and time
    // make 19.
    EXPECT_EQ(formatTime(text, sizeof text, "  %b %d %Y %H:%M", &local), 19u);
    EXPECT_STREQ(text, "  Mar 05 2000 14:07");
    formatTime(text, sizeof text, "%A %B %p", &local);
    EXPECT_STREQ(text, "Sunday March PM");

    // "March 2000" needs 11 bytes with its null, and only 5 are offered.
    EXPECT_EQ(formatTime(text, 5, "%B %Y", &local), 0u);  // too long: empty, never garbage
    EXPECT_STREQ(text, "");
    std::setlocale(LC_TIME, "C");
    unsetenv("LOCPATH");
}

static void fixedCalendar(CalendarTime* time) {
    time->seconds = 946684800;
    time->milliseconds = 250;
}
// Just 16 below 2 to the 32nd, so a reading passed through a signed 32-bit value would not compare
// equal.
static uint64_t fixedMonotonic() { return 0xFFFFFFF0u; }

TEST(Clocks, HooksReplaceTheMachineClocks) {
    CalendarTime now{};
    readCalendarClock(&now);
    EXPECT_GT(now.seconds, 946684800);  // after 2000
    EXPECT_LT(now.milliseconds, 1000);
    uint64_t before = readMonotonicMillis();
    // Two readings may fall in the same millisecond, so equal values pass.
    EXPECT_GE(readMonotonicMillis(), before);
    EXPECT_LT(readMonotonicMillis() - before, 60000u);

    const ClockHooks hooks = {fixedCalendar, fixedMonotonic, [] { return 4242; }};
    setClockHooks(&hooks);
    readCalendarClock(&now);
    EXPECT_EQ(now.seconds, 946684800);
    EXPECT_EQ(now.milliseconds, 250);
    EXPECT_EQ(readMonotonicMillis(), 0xFFFFFFF0u);
    EXPECT_EQ(processNumber(), 4242);
    // Null brings the machine's own clocks and process number back, before the local hook table
    // goes out of scope.
    setClockHooks(nullptr);
    EXPECT_EQ(processNumber(), static_cast<int>(getpid()));
}

TEST(AsciiCase, FoldsOnlyTheLettersAToZ) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    // The "[" row settles the direction of folding: "[" is 0x5B, below "a" at 0x61 but above "A"
    // at 0x41, so folding to upper case would reverse the sign.
    const Case cases[] = {
        {"Smith", "SMITH", 0}, {"smith", "smithy", -1}, {"b", "A", 1}, {"", "", 0},
        {"\xE9", "\xC9", 1},  // Latin-1 accents do not fold
        {"[", "a", -1},       // folding goes to lower case, as stricmp does
    };
    for (const Case& c : cases) {
        int result = compareNoCase(c.a, c.b);
        // Only the sign is compared, so a result of -32 counts as -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
    // A writable array, not a pointer to a literal, because the text is changed in place.
    char text[] = "Mary-Ann \xE9t\xE9 z9";
    EXPECT_STREQ(upperCase(text), "MARY-ANN \xE9T\xE9 Z9");
    EXPECT_TRUE(isUpperAscii('Q'));
    EXPECT_FALSE(isUpperAscii('q'));
    EXPECT_FALSE(isUpperAscii(0xC9));
    EXPECT_TRUE(isLowerAscii('z'));
    EXPECT_FALSE(isLowerAscii('@'));
}

TEST(CodePage437, MapsBoxDrawingAndGraphicGlyphs) {
    struct Case {
        unsigned char byte;
        uint16_t unicode;
    };
    const Case cases[] = {
        {0xC9, 0x2554}, {0xBB, 0x2557}, {0xC8, 0x255A}, {0xBC, 0x255D}, {0xCD, 0x2550}, {0xBA, 0x2551},
        {0xDA, 0x250C}, {0xBF, 0x2510}, {0xC0, 0x2514}, {0xD9, 0x2518}, {0xC4, 0x2500}, {0xB3, 0x2502},
        {0xC5, 0x253C}, {0xDB, 0x2588}, {0xDC, 0x2584}, {0xDF, 0x2580}, {0xB0, 0x2591}, {0xB2, 0x2593},
        {0x01, 0x263A}, {0x02, 0x263B}, {0x10, 0x25BA}, {0x11, 0x25C4}, {0x18, 0x2191}, {0x1A, 0x2192},
        {0x1E, 0x25B2}, {0x7F, 0x2302}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x81, 0x00FC}, {0xE1, 0x00DF},
        {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const Case& c : cases) EXPECT_EQ(CP437_TO_UNICODE[c.byte], c.unicode) << int(c.byte);
    // Printable ASCII maps to itself. The loop stops before 0x7F, which has a glyph of its own in
    // the table above.
    for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(CP437_TO_UNICODE[b], b);
}

TEST(Resources, FindsTemplatesWithoutRegardToCaseAndCopiesStrings) {
    static const DialogTemplate about = {"AboutDLG", "About", 0, 0, 0, 10, 10, "Helv", 8, nullptr, 0};
    static const DialogTemplate tidy = {"TidyDLG", "Tidy", 0, 0, 0, 10, 10, "Helv", 8, nullptr, 0};
    static const DialogTemplate* const dialogs[] = {&about, &tidy};
    static const StringEntry strings[] = {{1, "Klavio"}, {7, "Typing tutor"}};
    const ResourceSet set = {nullptr, 0, nullptr, 0, dialogs, 2, strings, 2, nullptr, 0, nullptr, 0};

    EXPECT_EQ(findDialogTemplate(&set, "tidydlg"), &tidy);
    EXPECT_EQ(findDialogTemplate(&set, "ABOUTDLG"), &about);
    // One extra letter must fail, so a match on the beginning of a name is not enough.
    EXPECT_EQ(findDialogTemplate(&set, "AboutDLGx"), nullptr);

    // Filled beforehand so that a missing closing null or an untouched buffer would show in the
    // comparisons.
    char buffer[8] = "???????";
    EXPECT_EQ(loadString(&set, 1, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "Klavio");
    EXPECT_EQ(loadString(&set, 7, buffer, sizeof buffer), 7);  // cut to fit
    EXPECT_STREQ(buffer, "Typing ");
    // An unknown number gives length 0 and also clears the text left by the call before.
    EXPECT_EQ(loadString(&set, 9, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}
