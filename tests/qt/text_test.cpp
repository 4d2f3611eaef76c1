// Text on the Qt backend measured and drawn from whole-pixel advances learnt
// per byte: every pair of single-byte characters measures as its characters
// add up and looks the same drawn whole or a character at a time. And the
// painter kept open on a window's image carries no clip from one context to
// the next.
#include <QPainter>
#include <string>
#include <vector>

#include "platform/qt/backend.h"
#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

constexpr int WIDTH = 900, HEIGHT = 40;
constexpr int X = 20, Y = 8;

// Strings in which every byte from Space up meets every other on both
// sides: "a b1 a b2 a ... a", cut into pieces short enough for one row.
std::vector<std::string> everyPair() {
    std::vector<std::string> lines;
    for (int a = 0x20; a <= 0xFF; ++a) {
        std::string line(1, static_cast<char>(a));
        for (int b = 0x20; b <= 0xFF; ++b) {
            line += static_cast<char>(b);
            line += static_cast<char>(a);
            if (line.size() >= 61 || b == 0xFF) {
                lines.push_back(line);
                line.assign(1, static_cast<char>(a));
            }
        }
    }
    return lines;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { window = openTestWindow(WIDTH, HEIGHT); }
    void TearDown() override { closeTestWindow(window); }
    Window* window = nullptr;
};

TEST_F(TextTest, EveryPairMeasuresAsItsCharactersAddUp) {
    Dc* dc = getDC(window);
    for (const std::string& line : everyPair()) {
        int length = static_cast<int>(line.size());
        int sum = 0;
        for (char c : line) sum += getTextExtent(dc, &c, 1).cx;
        // Twice: once as the pairs are learnt, once from what was learnt.
        for (int pass = 0; pass < 2; ++pass)
            ASSERT_EQ(getTextExtent(dc, line.data(), length).cx, sum)
                << "line starting with byte " << static_cast<int>(static_cast<unsigned char>(line[0])) << ", pass "
                << pass;
    }
    releaseDC(window, dc);
}

// What the typing view relies on: a line drawn whole in a paint looks
// exactly as its characters drawn one at a time where the text before each
// ends, as they are typed (opaque, so each wipes its own cell first).
TEST_F(TextTest, EveryPairDrawsAsItsCharactersDrawnOneByOne) {
    Rect all{0, 0, WIDTH, HEIGHT};
    Brush* white = createSolidBrush(rgb(255, 255, 255));
    for (const std::string& line : everyPair()) {
        Dc* dc = getDC(window);
        fillRect(dc, &all, white);
        textOut(dc, X, Y, line.data(), static_cast<int>(line.size()));
        QImage whole = qttesting::keptImage(window).copy();
        fillRect(dc, &all, white);
        for (size_t i = 0; i < line.size(); ++i)
            textOut(dc, X + getTextExtent(dc, line.data(), static_cast<int>(i)).cx, Y, line.data() + i, 1);
        releaseDC(window, dc);
        ASSERT_TRUE(qttesting::keptImage(window) == whole)
            << "line starting with byte " << static_cast<int>(static_cast<unsigned char>(line[0]));
    }
    deleteBrush(white);
}

// Contexts come and go on the one painter: a paint's clip or a context's
// excluded rectangle must not follow into the next context.
TEST_F(TextTest, NoClipOutlivesItsContext) {
    Rect small{10, 10, 20, 20};
    invalidateRect(window, &small, true);
    PaintInfo paint{};
    Dc* painting = beginPaint(window, &paint);
    Dc* excluding = getDC(window);
    excludeClipRect(excluding, 100, 0, 200, HEIGHT);
    Brush* red = createSolidBrush(rgb(255, 0, 0));
    Rect left{0, 0, 150, HEIGHT};
    fillRect(excluding, &left, red);
    fillRect(painting, &left, red);
    releaseDC(window, excluding);
    endPaint(window, &paint);

    QImage kept = qttesting::keptImage(window);
    EXPECT_EQ(pixelAt(kept, 50, 30), 0xFF0000u) << "outside the paint, but drawn by the other context";
    EXPECT_EQ(pixelAt(kept, 120, 30), 0xFFFFFFu) << "excluded from that context and outside the paint";

    Dc* dc = getDC(window);
    Rect all{0, 0, WIDTH, HEIGHT};
    fillRect(dc, &all, red);
    releaseDC(window, dc);
    kept = qttesting::keptImage(window);
    for (int x : {5, 120, 300, WIDTH - 1}) EXPECT_EQ(pixelAt(kept, x, 30), 0xFF0000u) << "x " << x;
    deleteBrush(red);
}

}  // namespace
