// Texts put together piece by piece: what snprintf would make of the same
// pieces, cut short at the buffer's end and always terminated.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/textbuilder.h"
#include "tests/support/klavio_test.h"

namespace {

class TextBuilderTest : public KlavioTest {};

// The size counts the terminator. Size 12 with "wrong: d" and 123 leaves 11 characters, "wrong: d
// (1", so a cut may fall inside a number; size 1 leaves only the terminator. INT_MIN is included
// because its positive value does not fit an int.
TEST_F(TextBuilderTest, PiecesMakeWhatSnprintfMakesCutShortAtTheBufferEnd) {
    struct Case {
        int size;
        const char* word;
        int number;
    };
    const Case cases[] = {
        {64, "wrong: d", 2}, {64, "next", 0}, {64, "", -17}, {64, "n", INT_MIN}, {64, "n", INT_MAX},
        {8, "wrong: d", 2},  {9, "wrong: d", 12}, {12, "wrong: d", 123}, {1, "next", 5}, {2, "", -5},
    };
    for (const Case& c : cases) {
        char built[80], expected[80];
        std::memset(built, 'x', sizeof built);
        TextBuilder text = startText(built, c.size);
        appendText(&text, c.word);
        appendText(&text, " (");
        appendNumber(&text, c.number);
        appendChar(&text, ')');
        // snprintf returns the length of the uncut text, so full has to be limited to size - 1
        // before it can be compared with the builder's length.
        int full = std::snprintf(expected, static_cast<size_t>(c.size), "%s (%d)", c.word, c.number);
        EXPECT_STREQ(built, expected) << c.word << " " << c.number << " in " << c.size;
        EXPECT_EQ(text.length, full < c.size ? full : c.size - 1) << c.word << " " << c.number << " in " << c.size;
        EXPECT_EQ(built[c.size], 'x') << "nothing past the buffer";
    }
}

}  // namespace
