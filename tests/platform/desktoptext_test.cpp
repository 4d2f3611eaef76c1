// Text from the desktop into Latin-1: typographic punctuation becomes what
// a keyboard types, Latin-1 letters stay, and what has no place is counted
// and named (each once), never dropped unseen.
#include <gtest/gtest.h>
#include <string>

#include "platform/desktoptext.h"

namespace {

// Each row gives a UTF-32 input, the Latin-1 bytes expected from convertDesktopText, and the
// characters it should refuse. The first test runs every row with ample room and checks text,
// refusals and the truncation flag; the second gives too little room.
struct Case {
    const char* name;
    std::u32string from;
    std::string to;
    std::u32string refused;
    int refusedCount;
};

// The count takes in repeats while the list does not: three euros and one U+0160 give a count of 4
// but two names. Invisible marks vanish without being counted, whereas U+0085 is refused although
// its value would fit in one byte.
const Case CASES[] = {
    {"curly single quotes", U"\u2018it\u2019s\u2019", "'it's'", U"", 0},
    {"curly and low double quotes", U"\u201Cso\u201D \u201Eja\u201C", "\"so\" \"ja\"", U"", 0},
    {"dashes and minus", U"a\u2013b\u2014c\u2212d\u2011e", "a-b-c-d-e", U"", 0},
    {"ellipsis", U"wait\u2026", "wait...", U"", 0},
    {"spaces no key types", U"10\u00A0kg\u202Fnet", "10 kg net", U"", 0},
    {"invisible marks go", U"\uFEFFzero\u200Bwidth", "zerowidth", U"", 0},
    {"Latin-1 letters stay", U"Zo\u00EB \u00C5ngstr\u00F6m \u00BD", "Zo\xEB \xC5ngstr\xF6m \xBD", U"", 0},
    {"no place: euro and Polish L", U"\u20AC5 \u0141ukasz", "5 ukasz", U"\u20AC\u0141", 2},
    {"each refused character named once", U"\u20AC\u20AC\u0160\u20AC", "", U"\u20AC\u0160", 4},
    {"an emoji", U"hi \U0001F600", "hi ", U"\U0001F600", 1},
    {"C1 controls", U"a\u0085b", "ab", U"\u0085", 1},
};

TEST(DesktopText, EachCaseConvertsAsAKeyboardWouldType) {
    for (const Case& c : CASES) {
        char out[64];
        DesktopTextResult result = convertDesktopText(c.from.data(), static_cast<int>(c.from.size()), out, sizeof out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(result.length)), c.to) << c.name;
        EXPECT_EQ(result.refusedCount, c.refusedCount) << c.name;
        // Only the first distinctRefused entries are read from the array.
        EXPECT_EQ(std::u32string(result.refused, result.refused + result.distinctRefused), c.refused) << c.name;
        EXPECT_FALSE(result.truncated) << c.name;
    }
}

TEST(DesktopText, StopsAtTheBufferAndSaysSo) {
    const std::u32string text = U"ab\u2026";
    // Two letters, three dots and the closing null need 6 bytes, one more than there is. The dots
    // go in together or not at all.
    char out[5];
    DesktopTextResult result = convertDesktopText(text.data(), static_cast<int>(text.size()), out, sizeof out);
    EXPECT_TRUE(result.truncated) << "the ellipsis's three dots do not fit after ab";
    EXPECT_EQ(std::string(out), "ab");
}

}  // namespace
