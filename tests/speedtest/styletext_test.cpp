// Style text files as practice lines: pieces of 79 characters, the empty
// line after an exact 79, the line ends, byte 26, and the delivered texts.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/speedtest/speed_fixture.h"

namespace {

// Feeds file bytes through the style text loader and compares the practice lines that come out. A
// table pairs small byte strings with their expected lines, and a second suite does the same with
// four delivered files, splitting them itself to get the expectation. In both, writeText puts the
// bytes in place before startRealTestFromMenu loads them, and loadedLines then gives the result.
// Shared globals such as practiceText and KeyStats are filled with old values first where a test
// checks that loading resets them.
struct LoadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<LoadCase> loadCases() {
    const std::string x79(79, 'x');
    const std::string hundred = std::string(79, 'a') + std::string(21, 'b');
    // 79 x's and a line end give an empty line before "next", but the same 79 at the end of the
    // file give one line only. The literal "\x1a" "after" is split because a hex escape takes in
    // every hex digit that follows, and the a and f of "after" are such digits.
    return {
        {"HundredCharacterLine", hundred + "\n", {std::string(79, 'a'), std::string(21, 'b')}},
        {"ExactlySeventyNineThenLineEnd", x79 + "\nnext\n", {x79, "", "next"}},
        {"ExactlySeventyNineAtEndOfFile", x79, {x79}},
        {"CrLfLineEnds", "one\r\ntwo\r\n", {"one", "two"}},
        {"LastLineWithoutLineEnd", "first\nlast", {"first", "last"}},
        {"EmptyLinesKept", "\n\nthird\n", {"", "", "third"}},
        {"CtrlZEndsTheText", "before\n\x1a" "after\n", {"before"}},
        {"CtrlZInsideALine", "up to\x1a here\n", {"up to"}},
        {"EmptyFile", "", {}},
        {"OnlyCtrlZ", "\x1a", {}},
        {"BytesAboveAscii", "caf\xe9 \x80\xff\n", {"caf\xe9 \x80\xff"}},
    };
}

}  // namespace

class StyleTextLoad : public SpeedTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(StyleTextLoad, GivesThePracticeLines) {
    // Something of an earlier run that must not show through.
    practiceText.lineCount = 5;
    practiceText.currentLine = 3;
    practiceText.typedOnLine = 2;
    practiceText.firstVisibleLine = 1;
    // No selectStyle call comes first, so this relies on General.kvx being the file of the style
    // in force.
    writeText("General.kvx", GetParam().bytes);
    startRealTestFromMenu();
    EXPECT_EQ(loadedLines(), GetParam().lines);
    EXPECT_EQ(practiceText.currentLine, 0);
    EXPECT_EQ(practiceText.typedOnLine, 0);
    EXPECT_EQ(practiceText.firstVisibleLine, 0);
    EXPECT_EQ(DisplayState, STATE_SPEED_TEST);
}

INSTANTIATE_TEST_SUITE_P(Files, StyleTextLoad, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// "Quiet quay." holds one Q and one q, so q loses its old mistakes and time. z is not in the text:
// its present flag and count go to 0, but its 7 mistakes stay.
TEST_F(SpeedTest, LoaderCountsTheTextAndClearsTimingOnlyOfItsCharacters) {
    KeyStats['q'].mistakes = 5;
    KeyStats['q'].time = 300;
    KeyStats['z'].mistakes = 7;
    KeyStats['z'].present = 1;
    KeyStats['z'].count = 4;
    writeText("General.kvx", "Quiet quay.\n");
    startRealTestFromMenu();
    EXPECT_EQ(KeyStats['q'].count, 1);
    EXPECT_EQ(KeyStats['Q'].count, 1);  // capitals are kept
    EXPECT_EQ(KeyStats['q'].mistakes, 0);
    EXPECT_EQ(KeyStats['q'].time, 0);
    EXPECT_EQ(KeyStats['z'].present, 0);
    EXPECT_EQ(KeyStats['z'].count, 0);
    EXPECT_EQ(KeyStats['z'].mistakes, 7);
}

class DeliveredStyleText : public SpeedTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeliveredStyleText, IsTypedLineForLineWithinTheLimits) {
    std::string name = std::string(GetParam()) + ".kvx";
    std::ifstream in(std::string(KLAVIO_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    ASSERT_TRUE(in.good()) << name;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeText(name, bytes);

    std::vector<std::string> fileLines;
    size_t start = 0;
    // A line end at the very end of the file adds no empty entry: "a\nb\n" gives a and b.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        fileLines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_GE(fileLines.size(), 20u);
    ASSERT_LE(fileLines.size(), 40u);
    EXPECT_FALSE(fileLines.back().empty());
    for (const std::string& line : fileLines) {
        // One below the piece length of 79, so no line is cut or followed by an extra empty one,
        // and the file's lines can match the loaded lines one to one.
        EXPECT_LE(line.size(), 78u) << line;
        // This also rejects a carriage return (13) and bytes above 126, whether char is signed or
        // not.
        for (char ch : line) EXPECT_TRUE(ch >= 32 && ch <= 126) << line;
    }

    // Any name not compared here falls through to Techno, so a new entry in the Values list needs
    // its own branch.
    selectStyle(static_cast<uint16_t>(
        std::string(GetParam()) == "General" ? IDM_STYLE_GENERAL
        : std::string(GetParam()) == "Legal" ? IDM_STYLE_LEGAL
        : std::string(GetParam()) == "Medical" ? IDM_STYLE_MEDICAL : IDM_STYLE_TECHNO));
    startRealTestFromMenu();
    EXPECT_EQ(loadedLines(), fileLines);
}

INSTANTIATE_TEST_SUITE_P(Styles, DeliveredStyleText, ::testing::Values("General", "Legal", "Medical", "Techno"));
