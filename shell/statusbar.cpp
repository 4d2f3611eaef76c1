// The status bar strip and its five panes. A full paint lays the panes out
// from their sample texts and draws everything; between paints single panes
// are redrawn on that layout: the running figures after each key and the
// Beeper pane after its command.
#include "shell/statusbar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/speech.h"
#include "engine/states.h"
#include "engine/textbuilder.h"
#include "students/studentfile.h"
#include "tutorial/lessonstate.h"

int16_t paneLeft[PANE_COUNT];
int16_t paneRight[PANE_COUNT];

void resetStatusBar() {
    for (int pane = 0; pane < PANE_COUNT; pane++) paneLeft[pane] = paneRight[pane] = 0;
}

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);
constexpr int PANE_TEXT_SIZE = 24;

// What a pane shows: nothing (it keeps its pixels), a text at the pane's
// text position, or a running figure whose right end stays put.
enum PaneShows { SHOWS_NOTHING, SHOWS_LEFT, SHOWS_RIGHT };
using PaneContent = PaneShows (*)(char* text);

static bool inLesson() {
    return DisplayState == STATE_LESSON || DisplayState == STATE_SCREEN_RESULTS ||
           DisplayState == STATE_LESSON_RESULTS;
}

// The warm-up, the speed test, a lesson screen and its results show the
// running figures once the text is three characters in.
static bool showsRunningFigures() {
    if (DisplayState < STATE_WARMUP || DisplayState > STATE_SCREEN_RESULTS) return false;
    return practiceText.currentLine > 0 || practiceText.typedOnLine > 2;
}

static PaneShows lessonContent(char* text) {
    if (!inLesson()) return SHOWS_NOTHING;
    std::snprintf(text, PANE_TEXT_SIZE, "Lesson %d", currentRecord.lesson + 1);
    return SHOWS_LEFT;
}

static PaneShows screenContent(char* text) {
    if (!inLesson()) return SHOWS_NOTHING;
    std::snprintf(text, PANE_TEXT_SIZE, "Screen %d ", screenNumber);
    return SHOWS_LEFT;
}

static PaneShows beeperContent(char* text) {
    std::snprintf(text, PANE_TEXT_SIZE, "%s", isBeeperOn() ? "Beep on " : "Beep off");
    return SHOWS_LEFT;
}

// "17 wpm", "100%": a figure and its unit, made after every key (without
// snprintf's format parsing).
static void writeFigure(char* text, int value, const char* unit) {
    TextBuilder figure = startText(text, PANE_TEXT_SIZE);
    appendNumber(&figure, value);
    appendText(&figure, unit);
}

static PaneShows speedContent(char* text) {
    if (DisplayState == STATE_LESSON_RESULTS) {
        writeFigure(text, currentRecord.speed, " wpm");
        return SHOWS_LEFT;
    }
    if (!showsRunningFigures()) return SHOWS_NOTHING;
    computeSpeed();
    writeFigure(text, speedWpm, " wpm");
    return SHOWS_RIGHT;
}

// With nothing typed correctly yet (a text that begins with empty lines
// passed by Space) there is no accuracy to show.
static PaneShows accuracyContent(char* text) {
    if (DisplayState == STATE_LESSON_RESULTS) {
        writeFigure(text, currentRecord.accuracy, "%");
        return SHOWS_LEFT;
    }
    if (!showsRunningFigures() || correctChars <= 0) return SHOWS_NOTHING;
    writeFigure(text, accuracyPercent(mistakeCount, correctChars), "%");
    return SHOWS_RIGHT;
}

struct PaneRow {
    const char* sample;  // sets the pane's width; a running figure ends where it ends
    PaneContent content;
};

static const PaneRow PANES[PANE_COUNT] = {
    {"Lesson 0", lessonContent},  // PANE_LESSON
    {"Screen 00", screenContent},  // PANE_SCREEN
    {"Beep on ", beeperContent},  // PANE_BEEPER
    {"000 wpm", speedContent},    // PANE_SPEED
    {"000%", accuracyContent},    // PANE_ACCURACY
};

static int textWidth(Dc* dc, const char* text) {
    return getTextExtent(dc, text, static_cast<int>(std::strlen(text))).cx;
}

static Colour paneTextColour() { return isMonochrome() ? BLACK : rgb(64, 64, 64); }
static Colour paneBackground() { return isMonochrome() ? WHITE : rgb(192, 192, 192); }

static bool stripShown() {
    return isStatusBarOn() && DisplayState != STATE_GAME;
}

void unsayStatusBar() {
    for (int16_t p = 0; p < PANE_COUNT; p++) setAccessiblePart(mainWindow, PART_PANES + p, ACCESSIBLE_NONE, nullptr);
}

void paintStatusBar(Dc* dc) {
    paneRight[PANE_COUNT - 1] = 4;
    for (int p = PANE_COUNT - 1; p >= 0; p--) {
        if (p < PANE_COUNT - 1) paneRight[p] = static_cast<int16_t>(paneLeft[p + 1] + 4);
        paneLeft[p] = static_cast<int16_t>(paneRight[p] + textWidth(dc, PANES[p].sample) + 4);
    }

    int right = clientRect.right;
    int top = typingRect.bottom;
    selectBrush(dc, barBrush);
    rectangle(dc, 0, top, right, clientRect.bottom);
    selectPen(dc, highlightPen);
    moveTo(dc, 0, top + 1);
    lineTo(dc, right, top + 1);
    for (int16_t p = 0; p < PANE_COUNT; p++) {
        paintPaneBorder(dc, p);
        // A full paint leaves an empty pane blank, and it says nothing.
        if (!paintPane(dc, p)) setAccessiblePart(mainWindow, PART_PANES + p, ACCESSIBLE_NONE, nullptr);
    }
    selectPen(dc, defaultPen);
    selectBrush(dc, defaultBrush);
}

// Dark left and top edges, white right and bottom ones: the pane looks sunken.
void paintPaneBorder(Dc* dc, int16_t pane) {
    if (pane < 0 || pane >= PANE_COUNT) return;
    int left = clientRect.right - paneLeft[pane];
    int right = clientRect.right - paneRight[pane];
    int top = typingRect.bottom + 3;
    int bottom = clientRect.bottom - 3;
    selectPen(dc, shadowPen);
    moveTo(dc, left, bottom);
    lineTo(dc, left, top);
    lineTo(dc, right, top);
    selectPen(dc, highlightPen);
    lineTo(dc, right, bottom);
    lineTo(dc, left, bottom);
}

// A pane says what it shows, its blanks left out, with the figure in it as
// its value (the Beeper pane has none).
static void sayPane(int16_t pane, const char* text) {
    char name[PANE_TEXT_SIZE];
    int length = static_cast<int>(std::strlen(text));
    while (length > 0 && text[length - 1] == ' ') length--;
    std::memcpy(name, text, static_cast<size_t>(length));
    name[length] = '\0';
    setAccessiblePart(mainWindow, PART_PANES + pane, ACCESSIBLE_PANE, name);
    const char* digits = std::strpbrk(name, "-0123456789");
    if (digits) setAccessibleValue(mainWindow, PART_PANES + pane, std::atoi(digits));
}

bool paintPane(Dc* dc, int16_t pane) {
    if (pane < 0 || pane >= PANE_COUNT) return false;
    char text[PANE_TEXT_SIZE];
    PaneShows shows = PANES[pane].content(text);
    if (shows == SHOWS_NOTHING) return false;
    sayPane(pane, text);

    int x = clientRect.right - paneLeft[pane] + 2;
    int y = typingRect.bottom + 4;
    setTextColour(dc, paneTextColour());
    Colour background = setBkColour(dc, paneBackground());
    int length = static_cast<int>(std::strlen(text));
    if (shows == SHOWS_RIGHT) {
        // Drawn opaque, the blanks wipe what a longer figure left on the left.
        textOut(dc, x, y, "     ", 5);
        // The sample's width is the pane's inner width, known from the layout.
        int end = x + (paneLeft[pane] - paneRight[pane] - 4);
        textOut(dc, end - getTextExtent(dc, text, length).cx, y, text, length);
    } else {
        textOut(dc, x, y, text, length);
    }
    setBkColour(dc, background);
    setTextColour(dc, defaultTextColour);
    return true;
}

void paintRunningPanes(Dc* dc) {
    if (!stripShown()) return;
    int mode = setBkMode(dc, OPAQUE);
    paintPane(dc, PANE_SPEED);
    paintPane(dc, PANE_ACCURACY);
    setBkMode(dc, mode);
}

void paintBeeperPane(Window* window) {
    if (!stripShown()) return;
    Dc* dc = getDC(window);
    if (dc == nullptr) return;
    setBkMode(dc, OPAQUE);
    paintPane(dc, PANE_BEEPER);
    releaseDC(window, dc);
}
