// Every window on the screen's work area: the main window, a dialog wider
// than a small screen at 200 % (the results display) and the longest help
// topic, each whole on the screen with its buttons within reach. Run at
// 100 % with the other views, and at 200 % on a 1280 x 1024 screen.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

#include "platform/qt/qttesting.h"
#include "resources/menuids.h"
#include "tests/qt/repaint.h"

namespace {

QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

void expectOnTheScreen(QWidget* frame, const std::string& what) {
    QRect outer = frame->frameGeometry();
    // A Wayland compositor places every window itself and tells no program
    // where: there the window must fit the work area, which the compositor
    // then keeps it on.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        EXPECT_LE(outer.width(), workArea().width()) << what;
        EXPECT_LE(outer.height(), workArea().height()) << what;
        return;
    }
    EXPECT_TRUE(workArea().contains(outer)) << what << " at (" << outer.x() << ", " << outer.y() << ") size "
                                            << outer.width() << " x " << outer.height() << " on a work area of "
                                            << workArea().width() << " x " << workArea().height();
}

// A button is within reach when it shows on the screen, or when the area
// that holds it scrolls it into view.
void expectWithinReach(QWidget* button, const std::string& what) {
    for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(button);
            break;
        }
    QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(workArea().contains(shown)) << what << " at (" << shown.x() << ", " << shown.y() << ")";
    QWidget* window = button->window();
    EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(shown)) << what << " inside its window";
}

void windowsOnTheWorkArea(repaint::Session& s) {
    s.step("main window", [&s] { expectOnTheScreen(qttesting::frameWidget(s.mainWindow()), "the main window"); });

    s.inDialog("ResultsDLG", [&s](Window* dialog) {
        s.step("results", [dialog] {
            expectOnTheScreen(qttesting::frameWidget(dialog), "the results display");
            for (QAbstractButton* button : qttesting::frameWidget(dialog)->findChildren<QAbstractButton*>())
                expectWithinReach(button, "the results display's " + button->text().toStdString());
        });
        s.key(Qt::Key_Escape);
    });
    s.command(IDM_RESULTS_DISPLAY);

    qttesting::onMessageBoxShown("", [&s](QWidget* widget, Window*) {
        s.step("long help", [widget] {
            expectOnTheScreen(widget, "the tutorial's help");
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            expectWithinReach(box->buttons().front(), "the help's OK button");
            // Where the text is longer than the box, its end scrolls into view.
            if (auto* area = box->findChild<QScrollArea*>()) {
                QScrollBar* bar = area->verticalScrollBar();
                bar->setValue(bar->maximum());
                EXPECT_GT(bar->maximum(), 0);
            }
        });
        qobject_cast<QMessageBox*>(widget)->buttons().front()->click();
    });
    s.command(IDM_HELP_TUTORIAL);
}

REPAINT_VIEW(WindowsOnTheWorkArea, nullptr, windowsOnTheWorkArea);

}  // namespace
