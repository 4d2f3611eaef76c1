// The main window at its default size under a window manager whose title
// bar takes its share of the outer size: the window grows by what it lacks,
// so that every line of the finger pages lies above the status bar. And the
// frame comes from whoever the display leaves it to, on the buffers chosen
// for it.
#include <QGuiApplication>
#include <QWindow>
#include <fstream>
#include <sstream>

#include "engine/context.h"
#include "resources/menuids.h"
#include "tests/qt/qt_test.h"
#include "tutorial/keyboard.h"

namespace {

constexpr int PAGE_TOP_ROW = 12;  // the pages start a blank line below the picture

int lastLineOf(int page) {
    int last = -1;
    for (int line = 0; line < FINGER_PAGE_LINES; ++line)
        if (FingerPages[page][line] && *FingerPages[page][line]) last = line;
    return last;
}

TEST(Frames, TheLastLineOfEveryFingerPageLiesAboveTheStatusBar) {
    bool checked = false;
    qttesting::onIdle([&checked] {
        Window* main = qttesting::firstTopLevelWindow();
        ASSERT_NE(main, nullptr);
        qttesting::settleShownWindows();
        // Lesson 1's page, as This lesson shows it at the first start.
        postMessage(main, WM_COMMAND, IDM_FINGERS_LESSON, 0);
        qttesting::settleShownWindows();
        ASSERT_TRUE(isStatusBarOn());
        for (int page = 0; page < FINGER_PAGE_COUNT; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            EXPECT_LE((PAGE_TOP_ROW + lastLineOf(page) + 1) * cellHeight, typingRect.bottom);
        }
        // The last line of lesson 1's page is drawn, whole, above the bar.
        QImage shown = qttesting::keptImage(main);
        int top = (PAGE_TOP_ROW + lastLineOf(1)) * cellHeight;
        int inked = 0;
        for (int y = top; y < top + cellHeight && y < typingRect.bottom; ++y)
            for (int x = 0; x < typingRect.right; ++x) inked += (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(inked, 0) << "the line \"" << FingerPages[1][lastLineOf(1)] << "\" is shown";
        QWidget* frame = qttesting::frameWidget(main);
        int bx = lowWord(getDialogBaseUnits());
        EXPECT_EQ(frame->frameGeometry().width(), bx * 256 / 4) << "the window grows in height only";
        checked = true;
        postMessage(main, WM_CLOSE, 0, 0);
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    EXPECT_TRUE(checked);
}

// Who draws the frames where the tests run: nobody on offscreen; elsewhere
// the run says (KLAVIO_TEST_FRAMES "window manager", "client" or
// "compositor"), since that is what is under test.
std::string framesDrawnBy() {
    const char* said = std::getenv("KLAVIO_TEST_FRAMES");
    if (said && *said) return said;
    return QGuiApplication::platformName() == QLatin1String("offscreen") ? "nobody" : "";
}

std::string mappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str();
}

TEST(Frames, TheMainWindowIsFramedByWhoTheDisplayLeavesItToOnTheBuffersChosen) {
    const std::string drawnBy = framesDrawnBy();
    ASSERT_FALSE(drawnBy.empty()) << "on " << QGuiApplication::platformName().toStdString()
                                  << " the run must say who draws the frames (KLAVIO_TEST_FRAMES)";
    bool checked = false;
    qttesting::onIdle([&] {
        Window* main = qttesting::firstTopLevelWindow();
        ASSERT_NE(main, nullptr);
        qttesting::settleShownWindows();
        QWidget* frame = qttesting::frameWidget(main);
        QMargins margins = frame->windowHandle()->frameMargins();
        // A title bar is what makes the top margin wider than the bottom one
        // (offscreen draws nothing, but counts a border all round).
        if (drawnBy == "compositor") {
            EXPECT_EQ(margins, QMargins()) << "no frame of Klavio's own";
            EXPECT_EQ(frame->frameGeometry(), frame->geometry());
        } else if (drawnBy == "nobody") {
            EXPECT_EQ(margins.top(), margins.bottom()) << "no title bar";
        } else {
            EXPECT_GT(margins.top(), margins.bottom()) << "a title bar";
            EXPECT_GT(frame->frameGeometry().height(), frame->geometry().height());
        }
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            const char* buffers = std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION");
            std::string maps = mappedFiles();
            bool gl = maps.find("libEGL_mesa") != std::string::npos || maps.find("libLLVM") != std::string::npos;
            if (drawnBy == "compositor") {
                EXPECT_STREQ(buffers, "none");
                EXPECT_FALSE(gl) << "shared memory only";
            } else if (QT_VERSION < QT_VERSION_CHECK(6, 5, 0)) {
                EXPECT_EQ(buffers, nullptr) << "Qt's GL integration, which draws this Qt's frames";
                EXPECT_TRUE(gl);
            }
        }
        checked = true;
        postMessage(main, WM_CLOSE, 0, 0);
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    EXPECT_TRUE(checked);
}

}  // namespace
