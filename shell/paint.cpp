// The main window's paint: the typing area above the status bar strip, the
// view of the current display state and the opening screen with its zooming
// picture.
#include "shell/paint.h"

#include <cstring>

#include "engine/context.h"
#include "engine/scoring.h"
#include "engine/speech.h"
#include "engine/states.h"
#include "game/game.h"
#include "resources/resourcedata.h"
#include "shell/statusbar.h"
#include "students/studentfile.h"
#include "tutorial/charts.h"
#include "tutorial/keyboard.h"
#include "tutorial/lessonkeys.h"

using ViewPainter = void (*)(Dc* dc);

static void paintHomeKeys(Dc* dc) { paintKeyboard(dc, 0); }
static void paintAnyKey(Dc* dc) { paintKeyboard(dc, ANY_KEY_PAGE); }

// A lesson number from a damaged student file shows the picture alone.
static void paintLessonKeys(Dc* dc) {
    int page = currentRecord.lesson + 1;
    paintKeyboard(dc, page >= 1 && page <= LESSON_COUNT ? page : -1);
}

// The painter of each display state, in state order, and the name a screen
// reader gives the view where no part of it takes the focus (a reader then
// comes to the view itself and reads its lines). A null painter leaves the
// class background, as the idle view does.
struct View {
    ViewPainter paint;
    const char* name;
};
static const View VIEWS[] = {
    {paintOpeningScreen, ""},                // STATE_OPENING
    {nullptr, ""},                           // STATE_IDLE
    {paintTypingView, ""},                   // STATE_WARMUP
    {paintTypingView, ""},                   // STATE_SPEED_TEST
    {paintTypingView, ""},                   // STATE_LESSON
    {paintScreenResults, "Screen results"},  // STATE_SCREEN_RESULTS
    {paintLessonResults, "Lesson results"},  // STATE_LESSON_RESULTS
    {paintHomeKeys, ""},                     // STATE_FINGERS_HOME
    {paintLessonKeys, ""},                   // STATE_FINGERS_LESSON
    {paintAnyKey, ""},                       // STATE_FINGERS_ANY
    {paintGame, ""},                         // STATE_GAME
};
static_assert(sizeof VIEWS / sizeof VIEWS[0] == STATE_GAME + 1);

int statusStripHeight() { return lineHeight + 9; }

int viewsClientHeight() { return keyboardRows() * cellHeight + statusStripHeight(); }

static void computeGeometry() {
    getClientRect(mainWindow, &clientRect);
    int strip = isStatusBarOn() ? statusStripHeight() : 0;
    // A window shorter than the strip has an empty typing area, never a
    // negative one.
    int bottom = clientRect.bottom - strip;
    typingRect = {0, 0, clientRect.right, bottom > 0 ? bottom : 0};
    visibleRows = static_cast<int16_t>(lineHeight > 0 ? typingRect.bottom / lineHeight : 0);
}

// The picture grows about (130, 115) in 16 steps of 8 pixels to 120 x 120.
static void zoomPicture(Dc* dc) {
    Bitmap* picture = loadBitmap(appInstance, "KLAVIO");
    if (picture == nullptr) return;
    Dc* memory = createCompatibleDC(dc);
    if (memory != nullptr) {
        Bitmap* previous = selectBitmap(memory, picture);
        for (int side = 0; side <= 120; side += 8) {
            stretchBlt(dc, 130 - side / 2, 115 - side / 2, side, side, memory, 0, 0, 32, 32, SRCCOPY);
        }
        selectBitmap(memory, previous);
        deleteDC(memory);
    }
    deleteBitmap(picture);
}

void paintMainWindow(Dc* dc) {
    computeGeometry();
    if (isStatusBarOn() && DisplayState != STATE_GAME) {
        paintStatusBar(dc);
        excludeClipRect(dc, 0, typingRect.bottom, clientRect.right, clientRect.bottom);
    } else {
        unsayStatusBar();
    }
    setCaretShown(0);
    beginViewParts();
    const View* view = DisplayState < sizeof VIEWS / sizeof VIEWS[0] ? &VIEWS[DisplayState] : nullptr;
    if (view != nullptr && view->paint != nullptr) view->paint(dc);
    endViewParts();
    // Named once its parts are said, so that a reader told of it finds them.
    setAccessibleView(mainWindow, view != nullptr ? view->name : "");
}

void paintOpeningScreen(Dc* dc) {
    int titleLength = static_cast<int>(std::strlen(OPENING_TITLE));
    Size title = getTextExtent(dc, OPENING_TITLE, titleLength);
    int w = title.cx;
    int h = title.cy;

    sayViewPart(ACCESSIBLE_LABEL, OPENING_TITLE);
    sayViewPart(ACCESSIBLE_LABEL, COPYRIGHT_NOTICE);
    rectangle(dc, 65, 50, w + 210, 5 * h + 100);
    selectPen(dc, framePen);
    rectangle(dc, 67, 52, w + 208, 5 * h + 98);
    selectPen(dc, defaultPen);

    textOut(dc, 190, 80, OPENING_TITLE, titleLength);
    textOut(dc, 190, 80 + lineHeight, COPYRIGHT_NOTICE, static_cast<int>(std::strlen(COPYRIGHT_NOTICE)));

    moveTo(dc, 190, 80 + 3 * lineHeight);
    lineTo(dc, 410, 80 + 3 * lineHeight);

    zoomPicture(dc);
}
