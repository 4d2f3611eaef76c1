// The game on the Qt offscreen platform with the real program: it runs on
// while a dialog is up over it, the dialog's closing leaves the scene as the
// ticks drew it without a repaint (which would put the arrow back), and Esc
// ends it. The scene is saved as qt_game.png to look at.
#include <QPushButton>
#include <functional>
#include <QTimer>
#include <gtest/gtest.h>

#include "engine/context.h"
#include "engine/states.h"
#include "game/game.h"
#include "platform/qt/qttesting.h"
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/qt/qt_test.h"

namespace {

// Runs then once until holds, checking every 20 ms; gives up (and fails) after 10 s.
void whenTrue(std::function<bool()> until, std::function<void()> then, int triesLeft = 500) {
    if (until()) {
        then();
        return;
    }
    if (triesLeft == 0) {
        ADD_FAILURE() << "waited 10 s in vain";
        then();
        return;
    }
    QTimer::singleShot(20, [until, then, triesLeft] { whenTrue(until, then, triesLeft - 1); });
}

}  // namespace

TEST(GameQt, ADialogOverARunningGameLeavesTheSceneAsTheTicksDrewIt) {
    int paintsBefore = -1, ticksBefore = -1, arrowBefore = -1;
    bool checked = false;
    Window* main = nullptr;

    qttesting::onIdle([&] {
        main = qttesting::firstTopLevelWindow();
        QApplication::setActiveWindow(qttesting::frameWidget(main));
        qttesting::clientWidget(main)->setFocus();
        studentHeader.gameLevel = 0;
        startGame();
        ASSERT_EQ(DisplayState, STATE_GAME);
        // Let a few ticks draw the belt and the runner, then put the About
        // dialog over the scene for a few more.
        whenTrue([] { return gameRound.tick >= 3; }, [&] {
            paintsBefore = qttesting::paintMessages(main);
            ticksBefore = gameRound.tick;
            arrowBefore = gameRound.arrowColumn;
            postMessage(main, WM_COMMAND, IDM_ABOUT, 0);
        });
    });
    qttesting::onDialogShown("AboutDLG", [&](QWidget*, Window* dialog) {
        auto* ok = qobject_cast<QPushButton*>(qttesting::controlWidget(dialog, IDOK));
        ASSERT_NE(ok, nullptr);
        whenTrue([&] { return gameRound.tick >= ticksBefore + 2; }, [ok] { ok->click(); });
        qttesting::onIdle([&] {
            qttesting::pumpUntilIdle();
            EXPECT_GT(gameRound.tick, ticksBefore) << "the game goes on under the dialog";
            EXPECT_EQ(qttesting::paintMessages(main), paintsBefore) << "no repaint when the dialog goes";
            EXPECT_LE(gameRound.arrowColumn, arrowBefore) << "the arrow was not put back";
            QImage screen = qttesting::clientWidget(main)->grab().toImage();
            QImage kept = qttesting::keptImage(main);
            screen.save("qt_game.png");
            EXPECT_EQ(screen.convertToFormat(QImage::Format_RGB32), kept.convertToFormat(QImage::Format_RGB32))
                << "the dialog left no trace on the scene";
            postMessage(main, WM_CHAR, 27, 0);
            whenTrue([] { return DisplayState == STATE_IDLE; }, [&] {
                checked = DisplayState == STATE_IDLE;
                postMessage(main, WM_CLOSE, 0, 0);
            });
        });
    });
    EXPECT_EQ(klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL), 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(qttesting::hooksPending());
}
