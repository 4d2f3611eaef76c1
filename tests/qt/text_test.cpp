// Text on the Qt backend measured and drawn from whole-pixel advances learnt
// per byte: every pair of single-byte characters measures as its characters
// add up and looks the same drawn whole or a character at a time. And the
// painter kept open on a window's image carries no clip from one context to
// the next.
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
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

int extentOf(Dc* dc, const std::string& text) {
    return getTextExtent(dc, text.data(), static_cast<int>(text.size())).cx;
}

// Qt's own drawing of each character alone, cut at the end of its cell and
// standing at the whole-pixel width of the text before it: how the backend
// must draw a line in one go.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { window = openTestWindow(WIDTH, HEIGHT); }
    void TearDown() override { closeTestWindow(window); }
    QImage drawn(const std::function<void(Dc*)>& draw) {
        Rect all{0, 0, WIDTH, HEIGHT};
        Brush* white = createSolidBrush(rgb(255, 255, 255));
        Dc* dc = getDC(window);
        fillRect(dc, &all, white);
        draw(dc);
        releaseDC(window, dc);
        deleteBrush(white);
        return qttesting::keptImage(window).convertToFormat(QImage::Format_RGB32);
    }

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

// Each character alone looks as Qt draws it, cut at the sides of its cell
// (a glyph cut to its cell is drawn another way; its blending may differ by
// a shade).
TEST_F(TextTest, EveryCharacterLooksAsQtDrawsItWithinItsCell) {
    const Font* font = qtb::systemFont();
    for (int b = 0x21; b <= 0xFF; ++b) {
        if ((b >= 0x7F && b < 0xA1) || b == 0xAD) continue;  // no glyph of their own
        const char c = static_cast<char>(b);
        QImage kept = drawn([&](Dc* dc) { textOut(dc, X, Y, &c, 1); });
        Dc* dc = getDC(window);
        int width = extentOf(dc, std::string(1, c));
        releaseDC(window, dc);
        QImage expected(kept.size(), QImage::Format_RGB32);
        expected.setDevicePixelRatio(kept.devicePixelRatio());
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.setClipRect(QRect(X, 0, width, HEIGHT));
        painter.setFont(font->qfont);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(X, Y + font->metrics.ascent), QString(QChar(static_cast<char16_t>(b))));
        painter.end();
        int inked = 0, worst = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) {
                QRgb got = kept.pixel(x, y), want = expected.pixel(x, y);
                if (qRed(want) < 128) inked++;
                worst = std::max({worst, std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                  std::abs(qBlue(got) - qBlue(want))});
            }
        EXPECT_LE(worst, 8) << "byte " << b;
        EXPECT_GT(inked, 0) << "byte " << b << " draws no ink in Qt's own drawing";
    }
}

// As the typing view does it: a line drawn whole by a repaint (on a clear
// background, opaque or not), against the same line typed key by key, each
// key wiping its cell with opaque blanks and then drawn at the width of what
// was typed before it.
TEST_F(TextTest, TextDrawnWholeEqualsItTypedKeyByKey) {
    const std::vector<std::string> lines = {
        "AVAVA To. Wa Ty Yo fi ffi ffl LT P. r, y. \"quoted\" 'single' -- WAVE",
        "The quick brown fox jumps over the lazy dog, 1234567890 times!",
        "\xC6" "sop \xE6" "on \xBD \xBC \xDE\xF0 \xE9t\xE9 na\xEFve fa\xE7" "ade \xC0 \xF1 \xDF \xA9 \xB5 \xF7 \xD7",
        "{[(<>)]} #$%&*+/=?@\\^_`|~ ;: ,.!",
    };
    for (const std::string& line : lines) {
        for (int mode : {OPAQUE, TRANSPARENT}) {
            QImage whole = drawn([&](Dc* dc) {
                setBkMode(dc, mode);
                textOut(dc, X, Y, line.data(), static_cast<int>(line.size()));
            });
            QImage typed = drawn([&](Dc* dc) {
                for (size_t i = 0; i < line.size(); ++i) {
                    int x = X + extentOf(dc, line.substr(0, i));
                    textOut(dc, x, Y, "    ", 4);
                    textOut(dc, x, Y, line.data() + i, 1);
                }
            });
            if (whole != typed) {
                whole.save("text-whole.png");
                typed.save("text-typed.png");
            }
            ASSERT_TRUE(whole == typed) << line << (mode == OPAQUE ? " (opaque)" : " (transparent)");
        }
    }
}

// Short opaque text drawn again (the status bar's figures after every key)
// is drawn from the pixels it made last time: over any background, in any
// of its colours, again and again past what is kept, it must look exactly
// as the same text drawn transparent over its background colour.
TEST_F(TextTest, OpaqueTextDrawnAgainLooksAsItsBackgroundAndGlyphs) {
    struct Case {
        const char* text;
        Colour ink, background;
    };
    const Case cases[] = {
        {"17 wpm", rgb(64, 64, 64), rgb(192, 192, 192)}, {"100%", rgb(64, 64, 64), rgb(192, 192, 192)},
        {"     ", rgb(64, 64, 64), rgb(192, 192, 192)},  {"17 wpm", rgb(0, 0, 0), rgb(255, 255, 255)},
        {"17 wpm", rgb(255, 255, 0), rgb(0, 0, 0)},      {"17 wpm", rgb(128, 0, 0), rgb(192, 192, 192)},
        {"Wq|_j{}", rgb(0, 0, 128), rgb(255, 255, 255)},
    };
    Brush* noise = createSolidBrush(rgb(200, 30, 90));
    for (int pass = 0; pass < 4; ++pass) {
        for (const Case& c : cases) {
            int length = static_cast<int>(std::strlen(c.text));
            auto draw = [&](Dc* dc, int mode) {
                setTextColour(dc, c.ink);
                setBkColour(dc, c.background);
                setBkMode(dc, mode);
                textOut(dc, X + 7 * pass, Y, c.text, length);
            };
            QImage opaque = drawn([&](Dc* dc) {
                Rect under{0, 0, WIDTH, HEIGHT};
                fillRect(dc, &under, noise);
                draw(dc, OPAQUE);
            });
            QImage glyphs = drawn([&](Dc* dc) {
                Brush* background = createSolidBrush(c.background);
                Rect cell{X + 7 * pass, Y, X + 7 * pass + extentOf(dc, c.text), Y + 40};
                fillRect(dc, &cell, background);
                deleteBrush(background);
                draw(dc, TRANSPARENT);
            });
            // The cell's own height: the rest of the row is noise in one and white in the other.
            Dc* dc = getDC(window);
            QRect box(X + 7 * pass, Y, extentOf(dc, c.text), 1);
            TextMetrics metrics{};
            getTextMetrics(dc, &metrics);
            releaseDC(window, dc);
            box.setHeight(metrics.height);
            ASSERT_TRUE(opaque.copy(box) == glyphs.copy(box)) << "\"" << c.text << "\", pass " << pass;
        }
    }
    deleteBrush(noise);
}

// Tabs: a line with tabs measures as it is drawn, and drawn in one go it
// equals its pieces drawn at the stops it measures to, by textOut (stops of
// eight average characters) and by tabbedTextOut (the given stops).
TEST_F(TextTest, TabbedTextDrawsAtTheWidthsItMeasures) {
    const std::string pieces[] = {"Name", "Wpm", "Errors", "Date"};
    const std::string line = pieces[0] + "\t" + pieces[1] + "\t\t" + pieces[2] + "\t" + pieces[3];
    QImage whole = drawn([&](Dc* dc) { textOut(dc, X, Y, line.data(), static_cast<int>(line.size())); });
    QImage piecewise = drawn([&](Dc* dc) {
        size_t start = 0;
        for (size_t i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i] != '\t') continue;
            textOut(dc, X + extentOf(dc, line.substr(0, start)), Y, line.data() + start, static_cast<int>(i - start));
            start = i + 1;
        }
    });
    EXPECT_TRUE(whole == piecewise);

    const int stops[] = {90, 200, 330};
    const std::string tabbed = pieces[0] + "\t" + pieces[1] + "\t" + pieces[2] + "\t" + pieces[3];
    int width = 0;
    whole = drawn([&](Dc* dc) {
        width = lowWord(tabbedTextOut(dc, X, Y, tabbed.data(), static_cast<int>(tabbed.size()), 3, stops, X));
    });
    piecewise = drawn([&](Dc* dc) {
        int at[] = {0, stops[0], stops[1], stops[2]};
        for (int i = 0; i < 4; ++i) textOut(dc, X + at[i], Y, pieces[i].data(), static_cast<int>(pieces[i].size()));
    });
    EXPECT_TRUE(whole == piecewise);
    Dc* dc = getDC(window);
    EXPECT_EQ(width, stops[2] + extentOf(dc, pieces[3]));
    releaseDC(window, dc);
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
