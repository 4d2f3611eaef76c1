// The real program on the Qt backend, offscreen: the main window at the
// size the dialog base units give, its opening screen as shown (saved to
// qt_main_window.png in the build folder), and the About dialog built from
// its template at the template's geometry (saved to qt_about.png).
#include <algorithm>

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

#include "resources/dialogs.h"
#include "resources/menuids.h"
#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

// Runs the whole program through klavioMain inside a test and inspects it from hooks, because the
// call does not return until the program ends. Each test queues its hooks first, then enters
// klavioMain; a hook looks at the live widgets and at last posts WM_CLOSE, which lets the loop end
// and klavioMain return 0. A local flag set inside the hook shows afterwards that it ran, and
// hooksPending shows that none is left over for the next test.
constexpr QRgb BLACK = 0x000000;
// No alpha byte in these values: pixelAt masks its result with 0xFFFFFF, so a colour written as
// 0xFFFFFFFF would never match.
constexpr QRgb WHITE = 0xFFFFFF;
constexpr QRgb FRAME_GREY = 0xC8C8C8;

// Qt keeps children in the order they were added, as long as none is raised or lowered, so entry i
// can be held against item i of the template.
std::vector<QWidget*> controlsInOrder(Window* dialog) {
    std::vector<QWidget*> widgets;
    for (QObject* child : qttesting::clientWidget(dialog)->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) widgets.push_back(widget);
    return widgets;
}

TEST(Program, TheMainWindowShowsTheOpeningScreen) {
    bool checked = false;
    qttesting::onIdle([&checked] {
        Window* main = qttesting::firstTopLevelWindow();
        ASSERT_NE(main, nullptr);
        QWidget* frame = qttesting::frameWidget(main);
        // The low word is the base width, counted in quarters, the high word the base height,
        // counted in eighths. With base units of 8 by 16, the outer size below would be 8 * 256 /
        // 4 = 512 by 16 * 184 / 8 = 368.
        int bx = lowWord(getDialogBaseUnits());
        int by = highWord(getDialogBaseUnits());
        // The size the program asks for is the outer one, frame and all.
        EXPECT_EQ(frame->frameGeometry().size(), QSize(bx * 256 / 4, by * 184 / 8));
        EXPECT_LT(frame->size().width(), bx * 256 / 4) << "the window manager's frame comes off the inside";
        // For a top-level widget pos() is the corner of the outer frame, so this too is measured
        // with the window manager's frame.
        EXPECT_EQ(frame->pos(), QPoint(bx * 31 / 4, by * 26 / 8));
        EXPECT_EQ(frame->windowTitle(), "Klavio");
        ASSERT_NE(frame->findChild<QMenuBar*>(), nullptr);
        EXPECT_EQ(frame->findChild<QMenuBar*>()->actions().size(), 6);

        frame->grab().save("qt_main_window.png");
        QImage screen = shown(main);
        EXPECT_EQ(pixelAt(screen, 5, 5), WHITE);
        EXPECT_EQ(pixelAt(screen, 65, 100), BLACK) << "the outline";
        EXPECT_EQ(pixelAt(screen, 67, 100), FRAME_GREY) << "the light grey frame inside it";
        // Equality alone would also hold for two blank images, so the next check asks for
        // something other than white at the same point.
        EXPECT_EQ(pixelAt(screen, 130, 115), pixelAt(qttesting::keptImage(main), 130, 115)) << "the picture";
        EXPECT_NE(pixelAt(screen, 130, 115), WHITE) << "the picture's built-in drawing is there";
        QCoreApplication::processEvents();  // the icon is given once the first frame is up
        QList<QSize> iconSizes = frame->windowIcon().availableSizes();
        EXPECT_EQ(iconSizes, QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)}))
            << "the window's icon, built in at every size a task bar shows on a screen of normal density";
        // Where the strokes of the title fall depends on the font, so one black pixel anywhere in
        // a box of 40 by 15 is enough.
        bool title = false;
        for (int x = 190; x < 230 && !title; ++x)
            for (int y = 80; y < 95 && !title; ++y) title = pixelAt(screen, x, y) == BLACK;
        EXPECT_TRUE(title);
        // Set last: an ASSERT that fails leaves only this lambda, and the flag then stays false
        // for the check after the run.
        checked = true;
        postMessage(main, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(qttesting::hooksPending());
}

// The order in which the window and the widgets inside it are shown: the
// window's own show (its map) must come before any of theirs, since the
// first widget shown starts the accessibility bridge, whose wait would
// otherwise hold the map back.
class ShowOrder : public QObject {
public:
    // Holds an object again for each time it is shown; firstShow takes the earliest entry.
    std::vector<QObject*> shown;

protected:
    // Installed on qApp, it sees events on their way to other objects; returning false lets them
    // go on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) shown.push_back(watched);
        return false;
    }
};

TEST(Program, TheMainWindowIsShownBeforeWhatItHoldsAndHoldsItAll) {
    ShowOrder order;
    qApp->installEventFilter(&order);
    bool checked = false;
    qttesting::onIdle([&] {
        Window* main = qttesting::firstTopLevelWindow();
        ASSERT_NE(main, nullptr);
        QWidget* frame = qttesting::frameWidget(main);
        QWidget* client = qttesting::clientWidget(main);
        auto* bar = frame->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        // An object never shown gives shown.size(), past every real index, so the window's own
        // index is checked against that size before the others are compared with it.
        auto firstShow = [&](QObject* object) {
            return std::find(order.shown.begin(), order.shown.end(), object) - order.shown.begin();
        };
        // The QWindow under the frame gets a Show event of its own, and that is the one ordered
        // here.
        auto window = firstShow(frame->windowHandle());
        ASSERT_LT(window, static_cast<long>(order.shown.size())) << "the window was shown";
        EXPECT_LT(window, firstShow(bar));
        EXPECT_LT(window, firstShow(client));
        // Shown, hidden and shown again, it holds what it held.
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(bar->isVisible()) << "round " << round;
            EXPECT_TRUE(client->isVisible()) << "round " << round;
            EXPECT_EQ(frame->focusWidget(), client) << "round " << round;
            // Bar and client tile the frame: in a frame of 500 by 340 with a bar 20 high, the
            // client is 500 by 320 at (0, 20).
            EXPECT_EQ(bar->geometry(), QRect(0, 0, frame->width(), bar->height()));
            EXPECT_EQ(client->geometry(), QRect(0, bar->height(), frame->width(), frame->height() - bar->height()));
            showWindow(main, SHOW_HIDE);
            EXPECT_FALSE(frame->isVisible());
            showWindow(main, SHOW_NORMAL);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(pixelAt(shown(main), 5, 5), WHITE) << "the opening screen is drawn again";
        checked = true;
        postMessage(main, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    qApp->removeEventFilter(&order);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(qttesting::hooksPending());
}

TEST(Program, TheAboutDialogSitsAtItsTemplateGeometry) {
    bool seen = false;
    qttesting::onIdle([] { postMessage(qttesting::firstTopLevelWindow(), WM_COMMAND, IDM_ABOUT, 0); });
    qttesting::onDialogShown("AboutDLG", [&seen](QWidget* frame, Window* dialog) {
        seen = true;
        EXPECT_EQ(frame->windowTitle(), "About Klavio");
        EXPECT_EQ(qttesting::clientWidget(dialog)->size(), QSize(unitsX(ABOUT_DLG.cx), unitsY(ABOUT_DLG.cy)));
        std::vector<QWidget*> widgets = controlsInOrder(dialog);
        // ASSERT, not EXPECT, since the loop indexes widgets by the template's count.
        ASSERT_EQ(static_cast<int>(widgets.size()), ABOUT_DLG.itemCount);
        for (int i = 0; i < ABOUT_DLG.itemCount; ++i) {
            const DialogItemTemplate& item = ABOUT_DLG.items[i];
            QRect at = widgets[i]->geometry();
            EXPECT_EQ(at.topLeft(), QPoint(unitsX(item.x), unitsY(item.y))) << "item " << i;
            if (item.kind == CONTROL_ICON)
                EXPECT_EQ(at.size(), QSize(32, 32)) << "an icon keeps its own size";
            else
                EXPECT_EQ(at.size(), QSize(unitsX(item.cx), unitsY(item.cy))) << "item " << i;
            if (item.kind == CONTROL_STATIC) {
                auto* label = qobject_cast<QLabel*>(widgets[i]);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text().toStdString(), item.text);
                // The text fits its box on one line.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), at.width()) << item.text;
            }
        }
        auto* ok = qobject_cast<QPushButton*>(qttesting::controlWidget(dialog, IDOK));
        ASSERT_NE(ok, nullptr);
        // Counts on the icon being the fourth item of the template.
        EXPECT_FALSE(qobject_cast<QLabel*>(widgets[3])->pixmap().isNull()) << "the icon";

        // Centred on the main window's client area.
        Window* main = qttesting::firstTopLevelWindow();
        QWidget* client = qttesting::clientWidget(main);
        QPoint centre = client->mapToGlobal(QPoint(client->width() / 2, client->height() / 2));
        // Halving odd sizes may round each axis by a pixel, hence a total of 2.
        EXPECT_LE((frame->frameGeometry().center() - centre).manhattanLength(), 2);

        frame->grab().save("qt_about.png");
        ok->click();
        // Queued for a later idle turn, when the click has ended the dialog; main is captured by
        // value because this hook has returned by then.
        qttesting::onIdle([main] { postMessage(main, WM_CLOSE, 0, 0); });
    });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(qttesting::hooksPending());
}

}  // namespace
