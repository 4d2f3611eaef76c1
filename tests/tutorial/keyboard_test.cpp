// The keyboard and finger-placement views driven through the menu and the
// keyboard: the picture and its tables, the keys each page highlights, the
// any-key view's highlight and messages, and the picture's place in the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/states.h"
#include "platform/headless/harness.h"
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/support/klavio_test.h"
#include "tutorial/keyboard.h"

using headless::DrawOp;
using headless::Op;

namespace {

// Positions in the checks below are in pixels, so each column or row count is multiplied by the
// cell's width or height.
constexpr int CW = headless::OEM_CELL_WIDTH;
constexpr int CH = headless::OEM_CELL_HEIGHT;
// The checks tell the layers of a view apart by text colour alone: blue for the picture, red for
// highlighted keys and the any-key messages, black for the page text and the prompt.
constexpr Colour BLUE = rgb(0, 0, 200);
constexpr Colour RED = rgb(255, 0, 0);
constexpr Colour BLACK = rgb(0, 0, 0);
// The headless main window is 504 pixels wide: 63 cells, so the picture
// starts (63 - 46) / 2 = 8 cells in.
constexpr int CENTRED_LEFT = 8 * CW;

// The picture as the OEM font shows it.
const char* const PICTURE_SHOWN[KEYBOARD_LINES] = {
    "╔══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦═════╗",
    "║`~║1 ║2 ║3 ║4 ║5 ║6 ║7 ║8 ║9 ║0 ║- ║= ║ <── ║",
    "╠══╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦═══╣",
    "║Tab ║Q ║W ║E ║R ║T ║Y ║U ║I ║O ║P ║[ ║] ║ \\ ║",
    "╠════╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩═══╣",
    "║Caps ║A ║S ║D ║F ║G ║H ║J ║K ║L ║;:║\"'║Enter║",
    "╠═════╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩═════╣",
    "║Shift ║Z ║X ║C ║V ║B ║N ║M ║, ║. ║/ ║ Shift ║",
    "╠════╦═╩╦═╩══╬══╩══╩══╩══╩══╩══╩╦═╩══╬══╦════╣",
    "║Ctrl║  ║Alt ║     Spacebar     ║Alt ║  ║Ctrl║",
    "╚════╝  ╚════╩══════════════════╩════╝  ╚════╝",
};

// Each byte is looked up as a 16-bit code point and written as one, two or three UTF-8 bytes; 16
// bits never need a fourth. The top left corner, U+2554, takes the last branch and becomes E2 95
// 94. Reading the bytes as unsigned char matters, since a signed one would give box-drawing
// characters a negative table index.
std::string toUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char byte : bytes) {
        uint16_t code = CP437_TO_UNICODE[byte];
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// One drawn text and its pixel position. Equality covers all three fields, so comparing vectors of
// cells checks wording, place and drawing order together.
struct Cell {
    std::string text;
    int x, y;
    bool operator==(const Cell&) const = default;
};

// GoogleTest uses this to print a cell in a failed comparison.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << '"' << cell.text << "\" at (" << cell.x << ", " << cell.y << ")";
}

// The finger tables run in parallel, so the key's index in FingerKeys also gives its column and
// row. The key must be in FingerKeys, with letters as capitals: nothing here checks for a failed
// search. Pass `left` when the picture isn't at its place in the default window.
Cell keyCell(char key, int left = CENTRED_LEFT) {
    int index = static_cast<int>(std::string(FingerKeys).find(key));
    return Cell{std::string(1, key), left + FingerKeyColumn[index] * CW, FingerKeyRow[index] * CH};
}

class KeyboardTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        lastFingerKey = ' ';  // as in a fresh run of the program
        headless::chooseCommand(IDM_FINGERS_ANY);  // leaves the opening screen
        headless::typeChar(27);
        headless::clearDrawOps();
    }

    // The texts of the view; the status bar's lie in its strip below.
    std::vector<DrawOp> drawn(bool inPaint) const {
        std::vector<DrawOp> ops;
        // inPaint separates what a repaint draws from what a key press draws directly on the
        // window.
        for (const DrawOp& op : headless::drawOps(window))
            if (op.op == Op::Text && op.inPaint == inPaint && op.y < typingRect.bottom) ops.push_back(op);
        return ops;
    }

    // Keeps the drawing order within one colour; the order between colours is lost.
    std::vector<Cell> texts(Colour colour, bool inPaint) const {
        std::vector<Cell> cells;
        for (const DrawOp& op : drawn(inPaint))
            if (op.textColour == colour) cells.push_back(Cell{op.text, op.x, op.y});
        return cells;
    }

    // Clearing first leaves only what this command draws, so a test can call it repeatedly.
    void showView(uint16_t command) {
        headless::clearDrawOps();
        headless::chooseCommand(command);
    }

    // The record afterwards holds this key's drawing alone: the old highlight in blue, then the
    // new one and the message in red.
    void press(unsigned char key) {
        headless::clearDrawOps();
        headless::typeChar(key);
    }
};

}  // namespace

TEST(KeyboardTables, ThePictureShowsItsBoxDrawingAndEveryKeyStandsInItsOwnCellAndPageLine) {
    for (int line = 0; line < KEYBOARD_LINES; line++) {
        // The size is taken from the raw line, where a character is one byte; the UTF-8 form is
        // longer.
        EXPECT_EQ(std::string(KeyboardPicture[line]).size(), static_cast<size_t>(KEYBOARD_WIDTH)) << line;
        EXPECT_EQ(toUtf8(KeyboardPicture[line]), PICTURE_SHOWN[line]) << line;
    }
    for (int i = 0; i < FINGER_KEY_COUNT; i++) {
        char key = FingerKeys[i];
        EXPECT_EQ(KeyboardPicture[FingerKeyRow[i]][FingerKeyColumn[i]], key) << key;
        std::string line = FingerPages[FingerKeyPage[i]][FingerKeyLine[i]];
        EXPECT_EQ(line.substr(0, 4), std::string(1, key) + " - ") << key;
        // The any-key view shows these lines as its messages. With all of them 30 characters long,
        // a new one covers the old one completely, which is why shorter texts end in blanks.
        EXPECT_EQ(line.size(), 30u) << key;
    }
}

TEST_F(KeyboardTest, HomeKeysHighlightTheEightHomeKeysOverTheWholePictureAndShowPageZero) {
    showView(IDM_FINGERS_HOME);
    EXPECT_EQ(DisplayState, STATE_FINGERS_HOME);

    std::vector<Cell> picture;
    for (int line = 0; line < KEYBOARD_LINES; line++) picture.push_back(Cell{KeyboardPicture[line], CENTRED_LEFT, line * CH});
    EXPECT_EQ(texts(BLUE, true), picture);

    std::vector<Cell> keys;
    for (char key : std::string("ASDFJKL;")) keys.push_back(keyCell(key));
    EXPECT_EQ(texts(RED, true), keys);

    std::vector<Cell> page = texts(BLACK, true);
    // Seven texts are spread over rows 12 to 20, so two of those rows have none and an index into
    // the page is not its row less 12. ASSERT stops the test before the indexing below could run
    // past the end.
    ASSERT_EQ(page.size(), 7u);
    EXPECT_EQ(page[0], (Cell{"          The \"Home\" Keys:", CENTRED_LEFT, 12 * CH}));
    EXPECT_EQ(page[1], (Cell{"Place your left index finger over the F", CENTRED_LEFT, 14 * CH}));
    EXPECT_EQ(page[6], (Cell{"only is used on the spacebar.", CENTRED_LEFT, 20 * CH}));
    for (const DrawOp& op : drawn(true)) {
        EXPECT_EQ(op.font, headless::FontKind::Oem) << op.text;
        EXPECT_EQ(op.bkMode, TRANSPARENT) << op.text;
    }

    // A space leaves a finger page, whereas the any-key view treats it as one more key to explain.
    headless::typeChar(' ');
    EXPECT_EQ(DisplayState, STATE_IDLE);
}

TEST_F(KeyboardTest, ThisLessonHighlightsOnlyTheKeysTheLessonAdds) {
    struct Case {
        int16_t lesson;  // 0 for lesson 1
        const char* keys;
        const char* firstLine;
    };
    const Case cases[] = {
        {2, "ASL;", "Finger placement for lesson 3:"},
        {7, ":", "Finger placement for lesson 8:"},
        {0, "ERDFUIJK", "Finger placement for lesson 1:"},
    };
    // The item is offered while a student is open; the lesson is the student's.
    enableMenuItem(getMenu(window), IDM_FINGERS_LESSON, MF_BYCOMMAND | MF_ENABLED);
    for (const Case& c : cases) {
        // The lesson is set straight in the record and counts from 0, so 2 stands for lesson 3.
        currentRecord.lesson = c.lesson;
        showView(IDM_FINGERS_LESSON);
        std::vector<Cell> keys;
        // The keys are listed in the order the view draws them, as the comparison depends on it.
        for (const char* key = c.keys; *key; key++) keys.push_back(keyCell(*key));
        EXPECT_EQ(texts(RED, true), keys) << c.firstLine;
        std::vector<Cell> page = texts(BLACK, true);
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page[0], (Cell{c.firstLine, CENTRED_LEFT, 12 * CH}));
        headless::typeChar(13);
        EXPECT_EQ(DisplayState, STATE_IDLE);
    }
    // Lesson 8's only key stands right of ";" on the shared key cap.
    EXPECT_EQ(keyCell(':').x, CENTRED_LEFT + 35 * CW);
    // Row 5 is the Caps row, counting from 0. "A" stands in column 7 and each key takes three
    // columns, which puts ";" in column 34 and ":" in 35.
    EXPECT_EQ(keyCell(':').y, 5 * CH);
}

TEST_F(KeyboardTest, TheAnyKeyViewShowsOnlyThePictureAndThePrompt) {
    showView(IDM_FINGERS_ANY);
    EXPECT_EQ(texts(BLUE, true).size(), static_cast<size_t>(KEYBOARD_LINES));
    EXPECT_TRUE(texts(RED, true).empty());
    EXPECT_EQ(texts(BLACK, true), (std::vector<Cell>{{"Press required key (ESC to quit): ", 5 * CW, 15 * CH}}));
}

TEST_F(KeyboardTest, EachKeyMovesTheHighlightAndNamesItsFingerOpaquely) {
    showView(IDM_FINGERS_ANY);
    // Only the position is used: two rows below the prompt, and at a fixed column that doesn't
    // follow the picture.
    const Cell MESSAGE_AT{"", 5 * CW, 17 * CH};
    auto message = [&](const std::string& text) { return Cell{text, MESSAGE_AT.x, MESSAGE_AT.y}; };

    press('f');
    EXPECT_TRUE(texts(BLUE, false).empty());  // nothing was highlighted before
    EXPECT_EQ(texts(RED, false), (std::vector<Cell>{keyCell('F'), message("F - 1st finger of left hand.  ")}));
    for (const DrawOp& op : drawn(false)) {
        // A key press doesn't repaint the window, so the text must fill its own background to
        // replace the message before it.
        EXPECT_EQ(op.bkMode, OPAQUE);
        EXPECT_EQ(op.bkColour, getSysColour(COLOR_WINDOW));
        EXPECT_EQ(op.font, headless::FontKind::Oem);
    }

    // The same key again is first put back to blue, then highlighted once more; upper and lower
    // case count as one key.
    press('F');
    EXPECT_EQ(texts(BLUE, false), (std::vector<Cell>{keyCell('F')}));
    EXPECT_EQ(texts(RED, false), (std::vector<Cell>{keyCell('F'), message("F - 1st finger of left hand.  ")}));

    press('g');
    EXPECT_EQ(texts(BLUE, false), (std::vector<Cell>{keyCell('F')}));
    EXPECT_EQ(texts(RED, false), (std::vector<Cell>{keyCell('G'), message("G - 1st finger of left hand.  ")}));

    press(':');
    EXPECT_EQ(texts(RED, false), (std::vector<Cell>{keyCell(':'), message(": - 4th finger of right hand  ")}));
    press(';');
    EXPECT_EQ(texts(BLUE, false), (std::vector<Cell>{keyCell(':')}));
    EXPECT_EQ(texts(RED, false), (std::vector<Cell>{keyCell(';'), message("; - 4th finger of right hand. ")}));
    EXPECT_EQ(DisplayState, STATE_FINGERS_ANY);
}

TEST_F(KeyboardTest, KeysWithoutACellShowTheirMessageAndLeaveNoKeyHighlighted) {
    showView(IDM_FINGERS_ANY);
    // Gives every case below a highlighted key to put back.
    press('k');
    struct Case {
        unsigned char key;
        const char* message;
    };
    const Case cases[] = {
        {'1', "1 is not used in the tutorial."},
        {'/', "/ is not used in the tutorial."},
        {'\'', "' is not used in the tutorial."},
        {' ', "<space> - right thumb.        "},
        {13, "<enter> - right pinky.        "},
        {0, std::string("\0 is not used in the tutorial.", 30).c_str()},
    };
    for (const Case& c : cases) {
        press(c.key);
        // A plain C string would end at the leading zero byte, so the 30 characters are given with
        // their length.
        std::string expected = c.key == 0 ? std::string("\0 is not used in the tutorial.", 30) : c.message;
        // "K" is drawn blue on every pass, not just the first, because a key without a cell leaves
        // lastFingerKey as it was.
        EXPECT_EQ(texts(BLUE, false), (std::vector<Cell>{keyCell('K')})) << expected;
        EXPECT_EQ(texts(RED, false), (std::vector<Cell>{{expected, 5 * CW, 17 * CH}}));
        EXPECT_EQ(DisplayState, STATE_FINGERS_ANY);
    }
    EXPECT_EQ(lastFingerKey, 'K');
}

TEST_F(KeyboardTest, TheLastHighlightedKeyIsKeptAcrossRepaintsAndVisits) {
    showView(IDM_FINGERS_ANY);
    press('j');
    headless::typeChar(27);
    EXPECT_EQ(DisplayState, STATE_IDLE);

    showView(IDM_FINGERS_ANY);
    EXPECT_TRUE(texts(RED, true).empty());  // a repaint shows no highlight
    // "1" has no cell of its own, so the blue "J" can only come from the key remembered from the
    // earlier visit.
    press('1');
    EXPECT_EQ(texts(BLUE, false), (std::vector<Cell>{keyCell('J')}));
}

TEST_F(KeyboardTest, ThePictureStartsAtTheLeftEdgeOfANarrowWindowAndOnWholeCellsOfAWideOne) {
    struct Case {
        int width;
        int left;
    };
    // The left edge is half the spare whole cells, rounded down. One pixel short of 48 cells
    // counts as 47, and (47 - 46) / 2 is 0; 48 cells give 1; 101 give 55 / 2 = 27, the 5 odd
    // pixels being ignored. A window narrower than the picture starts it at 0.
    const Case cases[] = {
        {45 * CW, 0},
        {46 * CW + 7, 0},
        {48 * CW - 1, 0},
        {48 * CW, CW},
        {101 * CW + 5, 27 * CW},
    };
    for (const Case& c : cases) {
        // The resize comes before the view is shown, so the paint under test already has the new
        // width.
        headless::resizeClient(window, c.width, 400);
        showView(IDM_FINGERS_HOME);
        EXPECT_EQ(keyboardLeft, c.left) << c.width;
        EXPECT_EQ(texts(BLUE, true)[0].x, c.left) << c.width;
        EXPECT_EQ(texts(RED, true)[0], keyCell('A', c.left)) << c.width;
        headless::typeChar(27);
    }
}

TEST_F(KeyboardTest, BelowThePictureAFingerPageSaysUsKeysAreTaughtOnlyOnAnotherLayoutWithTheModeOff) {
    struct Case {
        const char* layout;  // as the desktop reports it; "" when unknown
        bool usKeyPositions;
        bool said;
    };
    // The last two cases turn the mode on and off again, showing that the line returns with the
    // mode off.
    const Case cases[] = {
        {"fr", false, true},  {"de", false, true},     {"us(dvorak)", false, true}, {"us", false, false},
        {"us(intl)", false, false}, {"", false, false}, {"fr", true, false},         {"de", false, true},
    };
    // Centred in the blank row between the picture and the page's text.
    const Cell NOTICE{"US keys taught: Options > US key positions", (63 - 42) / 2 * CW, KEYBOARD_LINES * CH};
    enableMenuItem(getMenu(window), IDM_FINGERS_LESSON, MF_BYCOMMAND | MF_ENABLED);
    for (const Case& c : cases) {
        headless::setKeyboardLayout(c.layout);
        // The command toggles the mode, which carries over from case to case, so it is chosen only
        // when the state differs.
        if (isUsKeyPositionsOn() != c.usKeyPositions) headless::chooseCommand(IDM_US_KEY_POSITIONS);
        for (uint16_t view : {IDM_FINGERS_HOME, IDM_FINGERS_LESSON}) {
            showView(view);
            std::vector<Cell> row;
            // Texts of every colour in row 11 are collected, so a notice drawn in the wrong colour
            // can't pass as absent.
            for (const DrawOp& op : drawn(true))
                if (op.y == NOTICE.y) row.push_back(Cell{op.text, op.x, op.y});
            EXPECT_EQ(row, c.said ? std::vector<Cell>{NOTICE} : std::vector<Cell>{}) << c.layout << " " << view;
            EXPECT_EQ(texts(BLUE, true).size(), static_cast<size_t>(KEYBOARD_LINES)) << c.layout;
            std::vector<Cell> page = texts(BLACK, true);
            // When the notice is said it comes first in black, and the page's own first line moves
            // to index 1; the size must allow for that.
            ASSERT_GT(page.size(), c.said ? 1u : 0u);
            if (c.said) {
                EXPECT_EQ(page[0], NOTICE) << "in the page's colour";
            }
            EXPECT_EQ(page[c.said ? 1 : 0].y, 12 * CH) << "the page's own text stays where it was";
            headless::typeChar(27);
        }
    }
}
