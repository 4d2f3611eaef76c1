// The status bar in the repaint comparison: a real test on the screen, its
// Beeper pane switched twice with F2, the strip hidden and shown again with
// F3, and the window resized with the strip on. (The strip after each typed
// key is held to a full repaint in charts_test.cpp, where the keys come at
// a human pace.)
#include <QWidget>

#include "platform/qt/qttesting.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "tests/qt/repaint.h"

namespace {

void statusBarDuringATest(repaint::Session& s) {
    s.inDialog("SpeedDLG", [&s](Window* dialog) { s.click(dialog, ID_REAL_TEST); });
    s.command(IDM_SPEED_TEST);
    s.key(Qt::Key_F2);
    s.key(Qt::Key_F2);
    s.key(Qt::Key_F3);
    s.key(Qt::Key_F3);
    QWidget* frame = qttesting::frameWidget(s.mainWindow());
    QSize size = frame->size();
    s.step("wider", [frame, size] { frame->resize(size.width() + 90, size.height() + 40); });
    s.key(Qt::Key_F3);
    s.step("narrower", [frame, size] { frame->resize(size.width() - 60, size.height() - 30); });
    s.key(Qt::Key_F3);
    s.step("back", [frame, size] { frame->resize(size); });
}

}  // namespace

REPAINT_VIEW(StatusBarDuringATest, nullptr, statusBarDuringATest);
