// The OEM fixed font on the Qt backend: code page 437 bytes drawn one cell
// per byte, box-drawing lines that meet from cell to cell and row to row,
// and metrics that agree with what is drawn. The picture is saved as
// qt_oem_font.png in the build folder to look at.
#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

// A piece of the keyboard picture, in code page 437.
const char* const PICTURE[] = {
    "\xC9\xCD\xCD\xCB\xCD\xCD\xCB\xCD\xCD\xBB",
    "\xBA" "Q \xBA" "W \xBA" "E \xBA",
    "\xCC\xCD\xCD\xCE\xCD\xCD\xCA\xCD\xCD\xB9",
    "\xBA" "A \xBA" "<\xC4\xC4\xC4\xC4\xBA",
    "\xC8\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr int ROWS = 5;
constexpr int COLUMNS = 10;

bool dark(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 128; }

class OemFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = openTestWindow(200, 120);
        dc = getDC(window);
        selectFont(dc, getStockFont(OEM_FIXED_FONT));
        getTextMetrics(dc, &metrics);
        for (int row = 0; row < ROWS; ++row) textOut(dc, 0, row * cellHeight(), PICTURE[row], COLUMNS);
        qttesting::pumpUntilIdle();
        image = shown(window);
        image.save("qt_oem_font.png");
    }
    void TearDown() override {
        releaseDC(window, dc);
        closeTestWindow(window);
    }
    int cellHeight() const { return metrics.height + metrics.externalLeading; }
    int cellWidth() const { return metrics.maxCharWidth; }
    QRgb at(int x, int y) const { return pixelAt(image, x, y); }

    Window* window = nullptr;
    Dc* dc = nullptr;
    TextMetrics metrics{};
    QImage image;
};

TEST_F(OemFontTest, EveryByteTakesOneCell) {
    EXPECT_EQ(metrics.aveCharWidth, metrics.maxCharWidth);
    EXPECT_GE(metrics.maxCharWidth, 6);
    EXPECT_EQ(getTextExtent(dc, PICTURE[0], COLUMNS).cx, COLUMNS * cellWidth());
    EXPECT_EQ(getTextExtent(dc, "ab", 2).cy, metrics.height);
    // Row 1 is a wall, "Q", a blank and a wall: the letter has ink in its
    // own cell and the blank cell stays blank, so nothing drifted.
    auto inkIn = [this](int column) {
        int pixels = 0;
        for (int x = column * cellWidth() + 1; x < (column + 1) * cellWidth() - 1; ++x)
            for (int y = cellHeight() + 1; y < 2 * cellHeight() - 1; ++y) pixels += dark(at(x, y));
        return pixels;
    };
    EXPECT_GT(inkIn(1), 4) << "Q";
    EXPECT_EQ(inkIn(2), 0) << "the blank after Q";
    EXPECT_GT(inkIn(3), 0) << "the wall after it";
}

TEST_F(OemFontTest, DoubleLinesMeetAcrossCellsAndRows) {
    // The top line: find its rows in the middle of the first cell of "=="...
    int x0 = cellWidth() + cellWidth() / 2;
    std::vector<int> lineRows;
    for (int y = 0; y < cellHeight(); ++y)
        if (dark(at(x0, y))) lineRows.push_back(y);
    ASSERT_GE(lineRows.size(), 2u) << "the double line is drawn";
    // ... and follow the outer one across every cell boundary of the row
    // (the inner one stops where a wall comes down, as it should).
    int top = lineRows.front();
    for (int x = cellWidth() / 2; x < 9 * cellWidth(); ++x) EXPECT_TRUE(dark(at(x, top))) << "gap at " << x << "," << top;

    // The left wall: its columns in the middle of row 1, followed down
    // through rows 1 to 3, where it meets the corner pieces.
    int y0 = cellHeight() + cellHeight() / 2;
    std::vector<int> wallColumns;
    for (int x = 0; x < cellWidth(); ++x)
        if (dark(at(x, y0))) wallColumns.push_back(x);
    ASSERT_GE(wallColumns.size(), 2u);
    int left = wallColumns.front();
    for (int y = cellHeight() / 2 + 2; y < 4 * cellHeight() + cellHeight() / 2 - 2; ++y)
        EXPECT_TRUE(dark(at(left, y))) << "gap at " << left << "," << y;
}

TEST_F(OemFontTest, SingleLineBytesDrawTheirGlyphs) {
    // "<" and four 0xC4 (a single line) form the arrow of row 3.
    int y = 3 * cellHeight() + cellHeight() / 2;
    bool continuous = false;
    for (int dy = -3; dy <= 3 && !continuous; ++dy) {
        continuous = true;
        for (int x = 5 * cellWidth(); x < 9 * cellWidth(); ++x) continuous = continuous && dark(at(x, y + dy));
    }
    EXPECT_TRUE(continuous) << "the single line runs through its four cells";
}

}  // namespace

// The arrow of the game ends in a blank that clears the cell it leaves as
// it moves left: each step must leave nothing of the last behind.
TEST_F(OemFontTest, ABlankAfterALineClearsItsCellAsTheLineMovesLeft) {
    setBkMode(dc, OPAQUE);
    setBkColour(dc, rgb(255, 255, 255));
    const char arrow[] = "\x11\xC4\xC4\xC4 ";
    int y = 6 * cellHeight();
    for (int column = 20; column >= 14; --column) textOut(dc, column * cellWidth(), y, arrow, 5);
    qttesting::pumpUntilIdle();
    image = shown(window);
    int left = (14 + 5) * cellWidth();  // from the blank of the last step on
    int stained = 0;
    for (int x = left; x < (20 + 5) * cellWidth(); ++x)
        for (int yy = y; yy < y + cellHeight(); ++yy) stained += at(x, yy) != 0xFFFFFF;
    EXPECT_EQ(stained, 0) << "pixels left behind by the earlier steps";
}
