// The views of the repaint comparison that the finger placement and the
// game bring: the keyboard pages (also recentred by a resize and with a
// dialog closing over them) and the window before and after a game. A
// running game and the any-key view after a key are left out by design: a
// repaint there puts the arrow back and draws a new letter, or clears the
// highlight, so neither equals its full repaint; tests/qt/game_test.cpp
// holds the running game to the ticks' own drawing instead.
#include <QAbstractButton>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "engine/context.h"
#include "engine/states.h"
#include "game/game.h"
#include "platform/qt/qttesting.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/qt/repaint.h"

namespace {

void aboutOver(repaint::Session& s) {
    s.inDialog("AboutDLG", [&s](Window* dialog) { s.click(dialog, IDOK); });
    s.command(IDM_ABOUT);
}

void keyboardPages(repaint::Session& s) {
    s.command(IDM_FINGERS_HOME);
    QWidget* frame = qttesting::frameWidget(s.mainWindow());
    QSize size = frame->size();
    s.step("wider", [frame, size] { frame->resize(size.width() + 150, size.height() + 40); });
    s.step("narrow", [frame, size] { frame->resize(260, size.height()); });
    s.step("back", [frame, size] { frame->resize(size); });
    aboutOver(s);
    s.type(" ");

    // The lesson's page, for the lesson of the student's record.
    s.step("lesson 3", [] { currentRecord.lesson = 2; });
    s.command(IDM_FINGERS_LESSON);
    aboutOver(s);
    s.type("\r");

    s.command(IDM_FINGERS_ANY);
    aboutOver(s);
    s.key(Qt::Key_Escape);
}

// Starts a game and paints its scene, lets some ticks draw the belt, the
// runner and the arrow, then ends it as given; all in one step, so that
// only the view the game leaves behind is compared.
void playBriefly(Window* main, void (*end)(Window* main)) {
    studentHeader.gameLevel = 1;
    startGame();
    updateWindow(main);
    for (int i = 0; i < 12; ++i) sendMessage(main, WM_TIMER, GAME_TIMER, 0);
    end(main);
}

void quitWithEsc(Window* main) {
    sendMessage(main, WM_CHAR, 27, 0);
    sendMessage(main, WM_TIMER, GAME_TIMER, 0);
}

// One step from the left end: the letter wins, and No at the question ends.
void winAndStop(Window* main) {
    qttesting::onMessageBoxShown("YOU WON !!!\n\nTry again?", [](QWidget* widget, Window*) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "&No") button->click();
    });
    Rect client;
    getClientRect(main, &client);
    gameRound.runnerColumn = static_cast<int16_t>(client.right / (8 * cellWidth) + 1);
    sendMessage(main, WM_CHAR, static_cast<unsigned char>(gameRound.letter), 0);
    sendMessage(main, WM_TIMER, GAME_TIMER, 0);
}

void beforeAndAfterAGame(repaint::Session& s) {
    s.command(IDM_FINGERS_HOME);  // something to cover first
    s.key(Qt::Key_Escape);
    s.inDialog("GameDLG", [&s](Window* dialog) {
        s.click(dialog, ID_LEVEL_FIRST + 4);
        s.click(dialog, IDCANCEL);
    });
    s.command(IDM_START_GAME);
    Window* main = s.mainWindow();
    s.step("a game quit with Esc", [main] { playBriefly(main, quitWithEsc); });
    s.step("the game's state", [] { EXPECT_EQ(DisplayState, STATE_IDLE); });
    aboutOver(s);
    s.step("a game won, and no more", [main] { playBriefly(main, winAndStop); });
    s.step("the game's end", [main] {
        EXPECT_EQ(DisplayState, STATE_IDLE);
        EXPECT_FALSE(qttesting::hooksPending()) << "the question came";
        (void)main;
    });
    s.step("status bar off", [main] { sendMessage(main, WM_COMMAND, IDM_STATUS_BAR, 0); });
    s.step("a game quit with the status bar off", [main] { playBriefly(main, quitWithEsc); });
    aboutOver(s);
}

}  // namespace

REPAINT_VIEW(KeyboardPages, nullptr, keyboardPages);
REPAINT_VIEW(BeforeAndAfterAGame, nullptr, beforeAndAfterAGame);
