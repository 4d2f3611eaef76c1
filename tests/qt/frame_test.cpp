// The main window at its default size under a window manager whose title
// bar takes its share of the outer size: the window grows by what it lacks,
// so that every line of the finger pages lies above the status bar.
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

}  // namespace
