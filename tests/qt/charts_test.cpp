// The result charts and the status bar with the real program on the Qt
// offscreen platform, at the default window size: the bars and marks in
// their colours where the chart puts them, the strip's panes, and F3 off
// and on during a test reaching the screen in full. The views are saved as
// qt_screen_results.png, qt_lesson_results.png and qt_status_bar.png.
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "engine/context.h"
#include "engine/states.h"
#include "resources/menuids.h"
#include "shell/statusbar.h"
#include "tests/qt/qt_test.h"
#include "tests/support/lesson_results.h"
#include "tests/support/practice_text.h"

using namespace qttest;

namespace {

constexpr QRgb RED = 0xFF0000;
constexpr QRgb GREEN = 0x00FF00;
constexpr QRgb BAR_GREY = 0xC0C0C0;

// Runs the program, calls step once its window has painted, and closes it.
void withProgram(const std::function<void()>& step) {
    bool ran = false;
    qttesting::onIdle([&] {
        step();
        ran = true;
        postMessage(mainWindow, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    EXPECT_TRUE(ran);
}

QImage showState(uint16_t state) {
    DisplayState = state;
    invalidateAll();
    qttesting::pumpUntilIdle();
    return qttesting::keptImage(mainWindow);
}

int countColour(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y++)
        for (int x = area.left(); x <= area.right(); x++) n += pixelAt(image, x, y) == colour;
    return n;
}

// Pixels mostly of one primary, as the smoothed edges of a coloured glyph are.
int countTinted(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y++)
        for (int x = area.left(); x <= area.right(); x++) {
            QRgb p = pixelAt(image, x, y);
            int lead = colour == RED ? qRed(p) : qGreen(p);
            int other = colour == RED ? std::max(qGreen(p), qBlue(p)) : std::max(qRed(p), qBlue(p));
            n += lead > 150 && lead - other > 60;
        }
    return n;
}

// Pixels that are not white: the ink of a text.
int inkOf(const QImage& image, QRect area) {
    return area.width() * area.height() - countColour(image, area, 0xFFFFFF);
}

TEST(ChartsQt, TheScreenResultsShowTheirBarsInColour) {
    withProgram([] {
        putThirdScreenOfLessonTwo();
        QImage kept = showState(STATE_SCREEN_RESULTS);
        qttesting::clientWidget(mainWindow)->grab().save("qt_screen_results.png");
        int w = typingRect.right, h = typingRect.bottom;
        int unit = w / 40, first = (w - 30 * (unit + 1)) / 2, base = 3 * h / 4, v = h / 30;
        ASSERT_GT(v, 4) << "the default window leaves room for the chart";
        // "i", column 12: mistakes capped in red, its grade 6 in green on top.
        int left = first + 12 * (unit + 1) + 1;
        int cap = base / (2 * v + 1);
        QRect mistakes(left + 1, base - v * cap + 1, unit - 2, v * cap - 2);
        QRect time(left + 1, base - v * cap - 6 * v + 1, unit - 2, 6 * v - 2);
        EXPECT_EQ(countColour(kept, mistakes, RED), mistakes.width() * mistakes.height());
        EXPECT_EQ(countColour(kept, time, GREEN), time.width() * time.height());
        // "z" did not occur: a grey label and nothing above the baseline.
        int z = first + 29 * (unit + 1);
        EXPECT_GT(inkOf(kept, QRect(z, base, unit + 1, lineHeight)), 0);
        EXPECT_EQ(inkOf(kept, QRect(z, base - 10 * v, unit + 1, 10 * v)), 0);
        // The title near the top, inside the window.
        EXPECT_GT(inkOf(kept, QRect(0, h / 40, w, lineHeight)), 0);
    });
}

TEST(ChartsQt, TheLessonResultsPlotEachScreen) {
    withProgram([] {
        putThirdScreenOfLessonTwo();
        putScreenSpeeds({18, 22, 25, 31, 28, 35});
        screenNumber = 6;
        studentHeader.screensPerLesson = 6;
        QImage kept = showState(STATE_LESSON_RESULTS);
        qttesting::clientWidget(mainWindow)->grab().save("qt_lesson_results.png");
        int w = typingRect.right, h = typingRect.bottom;
        int step = (3 * w / 6) / 5, x0 = (w - 6 * step) / 2 + w / 40, y0 = 4 * h / 5, v = h / 20;
        for (int k = 1; k <= 6; k++) {
            SCOPED_TRACE(k);
            int xk = x0 + (k - 1) * step + step / 2;
            int y = y0 - (v * (ScreenSpeeds[k] + 2)) / 5;
            EXPECT_GT(countTinted(kept, QRect(xk, y, step / 2, lineHeight), GREEN), 5) << "the mark";
            EXPECT_GT(countTinted(kept, QRect(xk, y0, step / 2, lineHeight), RED), 5) << "the screen number";
        }
        // The axes in black.
        EXPECT_EQ(pixelAt(kept, x0, y0 - 5 * v), 0x000000u);
        EXPECT_EQ(pixelAt(kept, x0 + 3 * step, y0), 0x000000u);
    });
}

// F3 off and on in the middle of a test: every pixel the paints put into
// the strip reaches the screen, so no line of the text is left there.
TEST(ChartsQt, F3OffAndOnDuringATestLeavesNoTextInTheStrip) {
    withProgram([] {
        std::vector<std::string> lines(30, "the quick brown fox jumps over the lazy dog");
        putPracticeText(lines, STATE_SPEED_TEST);
        qttesting::pumpUntilIdle();
        for (const char* p = "the quick"; *p; p++) postMessage(mainWindow, WM_CHAR, static_cast<unsigned char>(*p), 0);
        qttesting::pumpUntilIdle();
        int stripTop = typingRect.bottom;

        postMessage(mainWindow, WM_COMMAND, IDM_STATUS_BAR, 0);
        qttesting::pumpUntilIdle();
        ASSERT_FALSE(isStatusBarOn());
        QImage hidden = qttesting::keptImage(mainWindow);
        EXPECT_GT(inkOf(hidden, QRect(0, stripTop, 200, clientRect.bottom - stripTop)), 0)
            << "the text runs down to the bottom";

        PaintEvents repainted(qttesting::clientWidget(mainWindow));
        postMessage(mainWindow, WM_COMMAND, IDM_STATUS_BAR, 0);
        qttesting::pumpUntilIdle();
        ASSERT_TRUE(isStatusBarOn());
        EXPECT_TRUE(repainted.region.contains(QRect(0, stripTop, clientRect.right, clientRect.bottom - stripTop)));
        QImage screen = shown(mainWindow);
        screen.save("qt_status_bar.png");
        // The strip's left end holds nothing but its grey fill.
        QRect empty(4, stripTop + 4, clientRect.right - paneLeft[PANE_LESSON] - 8, clientRect.bottom - stripTop - 8);
        EXPECT_EQ(countColour(screen, empty, BAR_GREY), empty.width() * empty.height());
        // The running figures in their panes.
        QRect speed(clientRect.right - paneLeft[PANE_SPEED] + 1, stripTop + 4,
                    paneLeft[PANE_SPEED] - paneRight[PANE_SPEED] - 2, clientRect.bottom - stripTop - 8);
        EXPECT_LT(countColour(screen, speed, BAR_GREY), speed.width() * speed.height());
    });
}

// The strip as a keystroke leaves it against the strip of a full repaint,
// rows T to B of the kept image; the typed cell above is left out (a glyph
// drawn on its own lands on whole pixels, the repainted line on fractions).
bool stripMatchesRepaint(const std::string& step) {
    QImage kept = qttesting::keptImage(mainWindow).copy();
    invalidateRect(mainWindow, nullptr, true);
    updateWindow(mainWindow);
    QImage repainted = qttesting::keptImage(mainWindow).copy();
    qreal ratio = kept.devicePixelRatio();
    QRect strip(0, static_cast<int>(typingRect.bottom * ratio), kept.width(),
                kept.height() - static_cast<int>(typingRect.bottom * ratio));
    if (kept.copy(strip) == repainted.copy(strip)) return true;
    kept.save(QString::fromStdString("qt_strip_" + step + "_kept.png"));
    repainted.save(QString::fromStdString("qt_strip_" + step + "_repainted.png"));
    ADD_FAILURE() << "after " << step << " the status bar differs from a full repaint";
    return false;
}

// Keys at a human pace, 120 ms apart (the figures stay within their panes),
// with a wrong key, a pause that drops the speed to two digits, and the
// strip hidden and shown again in between.
TEST(ChartsQt, AfterEveryKeyTheStripEqualsAFullRepaint) {
    withProgram([] {
        putPracticeText({"the quick brown fox jumps over the lazy dog"}, STATE_SPEED_TEST);
        qttesting::pumpUntilIdle();
        auto typeKey = [](char key, unsigned long pause) {
            QThread::msleep(pause);
            postMessage(mainWindow, WM_CHAR, static_cast<unsigned char>(key), 0);
            qttesting::pumpUntilIdle();
        };
        const char* keys = "the quick";
        for (const char* p = keys; *p; p++) {
            typeKey(*p, 120);
            stripMatchesRepaint(std::string("key-") + (*p == ' ' ? '_' : *p));
        }
        typeKey('x', 120);
        stripMatchesRepaint("wrong-key");
        typeKey(' ', 1500);
        stripMatchesRepaint("after-a-pause");
        EXPECT_LT(speedWpm, 100) << "the speed has dropped to two digits";
        postMessage(mainWindow, WM_COMMAND, IDM_STATUS_BAR, 0);
        qttesting::pumpUntilIdle();
        typeKey('b', 120);
        postMessage(mainWindow, WM_COMMAND, IDM_STATUS_BAR, 0);
        qttesting::pumpUntilIdle();
        stripMatchesRepaint("shown-again");
        typeKey('r', 120);
        stripMatchesRepaint("key-after-F3");
    });
}

}  // namespace
