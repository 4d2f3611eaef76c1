// Text on the Qt backend measured and drawn from advances learnt per byte
// and per pair: every pair of single-byte characters must measure and look
// exactly as Qt's own layout of the same string. And the painter kept open
// on a window's image must carry no clip from one context to the next.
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

QImage asQtDrawsIt(const std::string& line, const QImage& like) {
    QImage image(like.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(like.devicePixelRatio());
    image.fill(Qt::white);
    QPainter painter(&image);
    const Font* font = qtb::systemFont();
    painter.setFont(font->qfont);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(X, Y + font->metrics.ascent), QString::fromLatin1(line.data(), static_cast<int>(line.size())));
    return image;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { window = openTestWindow(WIDTH, HEIGHT); }
    void TearDown() override { closeTestWindow(window); }
    Window* window = nullptr;
};

TEST_F(TextTest, EveryPairMeasuresAsQtLaysItOut) {
    QFontMetrics metrics(qtb::systemFont()->qfont);
    Dc* dc = getDC(window);
    for (const std::string& line : everyPair()) {
        int length = static_cast<int>(line.size());
        // Twice: once as the pairs are learnt, once from what was learnt.
        for (int pass = 0; pass < 2; ++pass)
            ASSERT_EQ(getTextExtent(dc, line.data(), length).cx,
                      metrics.horizontalAdvance(QString::fromLatin1(line.data(), length)))
                << "line starting with byte " << static_cast<int>(static_cast<unsigned char>(line[0])) << ", pass "
                << pass;
    }
    releaseDC(window, dc);
}

TEST_F(TextTest, EveryPairDrawsAsQtDrawsIt) {
    Rect all{0, 0, WIDTH, HEIGHT};
    Brush* white = createSolidBrush(rgb(255, 255, 255));
    for (const std::string& line : everyPair()) {
        Dc* dc = getDC(window);
        fillRect(dc, &all, white);
        textOut(dc, X, Y, line.data(), static_cast<int>(line.size()));
        releaseDC(window, dc);
        QImage kept = qttesting::keptImage(window);
        QImage expected = asQtDrawsIt(line, kept);
        ASSERT_TRUE(kept.convertToFormat(QImage::Format_RGB32) == expected)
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
