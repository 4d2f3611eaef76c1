// The status bar in the repaint comparison: its running figures after each
// key of a real test, the Beeper pane after F2, the strip hidden and shown
// again with F3 in the middle of the test, and a resize while it runs.
#include <QWidget>

#include "platform/qt/qttesting.h"
#include "resources/menuids.h"
#include "tests/qt/repaint.h"

namespace {

constexpr int ID_REAL_TEST = 102;

void statusBarDuringATest(repaint::Session& s) {
    s.inDialog("SpeedDLG", [&s](Window* dialog) { s.click(dialog, ID_REAL_TEST); });
    s.command(IDM_SPEED_TEST);
    s.type("The first");
    s.key(Qt::Key_F2);
    s.type(" t");
    s.key(Qt::Key_F2);
    s.key(Qt::Key_F3);
    s.type("yp");
    s.key(Qt::Key_F3);
    s.type("ew");
    QWidget* frame = qttesting::frameWidget(s.mainWindow());
    QSize size = frame->size();
    s.step("wider", [frame, size] { frame->resize(size.width() + 90, size.height() + 40); });
    s.type("ri");
    s.step("back", [frame, size] { frame->resize(size); });
    s.type("ter to");
}

}  // namespace

REPAINT_VIEW(StatusBarDuringATest, nullptr, statusBarDuringATest);
