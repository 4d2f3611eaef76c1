// The screen results (figures, slow and mistyped keys, a bar chart of time
// grade and mistakes per lesson key) and the lesson results (average speed,
// accuracy, a point chart of each screen's speed). Every coordinate is a
// fraction of the typing area, each fraction truncated on its own.
#include "tutorial/charts.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/speech.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "students/studentfile.h"
#include "tutorial/lessonstate.h"

static_assert(KEY_CHART_COLUMN_COUNT == 30);

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour RED = rgb(255, 0, 0);
constexpr Colour GREEN = rgb(0, 255, 0);
constexpr Colour LIGHT_GREY = rgb(200, 200, 200);

// Chart texts keep their colour where there is colour; a monochrome display
// shows them all in black, which stays readable on the white window.
static Colour chartColour(Colour colour) {
    return isMonochrome() ? BLACK : colour;
}

static int textWidth(Dc* dc, const char* text) {
    return getTextExtent(dc, text, static_cast<int>(std::strlen(text))).cx;
}

static void drawText(Dc* dc, int x, int y, const char* text) {
    textOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

static void drawColouredText(Dc* dc, int x, int y, Colour colour, const char* text) {
    setTextColour(dc, chartColour(colour));
    drawText(dc, x, y, text);
    setTextColour(dc, defaultTextColour);
}

static void drawCentred(Dc* dc, int width, int y, const char* text) {
    drawText(dc, (width - textWidth(dc, text)) / 2, y, text);
}

static void drawLine(Dc* dc, int x1, int y1, int x2, int y2) {
    moveTo(dc, x1, y1);
    lineTo(dc, x2, y2);
}

// One text line of the device context's font.
static int lineHigh(Dc* dc) {
    return getTextExtent(dc, "|", 1).cy;
}

static bool isLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// "Slowest = " and the slow keys, slowest first, without separators.
static void drawSlowKeys(Dc* dc, int x, int y) {
    char text[16 + MAX_SLOW_KEYS];
    int length = std::snprintf(text, sizeof text, "Slowest = ");
    int count = slowKeyCount < 0 ? 0 : slowKeyCount > MAX_SLOW_KEYS ? MAX_SLOW_KEYS : slowKeyCount;
    for (int i = 0; i < count && SlowKeys[i] != '\0'; i++) text[length++] = SlowKeys[i];
    text[length] = '\0';
    drawText(dc, x, y, text);
    sayViewPart(ACCESSIBLE_LABEL, text);
}

// "Mistakes = " and every mistyped key of the screen in code order, the
// blank among them; no line when there is none.
static void drawMistypedKeys(Dc* dc, int x, int y) {
    char text[16 + 127];
    int length = std::snprintf(text, sizeof text, "Mistakes = ");
    int prefix = length;
    for (int c = ' '; c <= '~'; c++)
        if (KeyStats[c].present && KeyStats[c].mistakes != 0) text[length++] = static_cast<char>(c);
    text[length] = '\0';
    if (length > prefix) {
        drawText(dc, x, y, text);
        sayViewPart(ACCESSIBLE_LABEL, text);
    }
}

static void drawLegend(Dc* dc, int width, int height) {
    int unit = width / 40;
    int top = 7 * height / 8;
    selectBrush(dc, redBrush);
    rectangle(dc, width / 16, top, width / 16 + unit, top + unit);
    drawText(dc, width / 16 + unit, top, " = Mistakes");
    selectBrush(dc, greenBrush);
    rectangle(dc, 4 * width / 5, top, 4 * width / 5 + unit, top + unit);
    drawText(dc, 4 * width / 5 + unit, top, " = Time");
}

// One column per key of KEY_CHART_COLUMNS, a capital counted with its
// letter: the mistakes bar (capped, so that the time bar on top of it stays
// in the window) and above it the time grade. Keys that did not occur on
// the screen keep a grey label and no bars.
// The chart said as a table of the keys that occurred: their time grade
// and mistakes as counted, before the bar's cap.
struct ChartTable {
    char cells[ACCESSIBLE_TABLE_CELLS][16];
    const char* pointers[ACCESSIBLE_TABLE_CELLS];
    int count;
};

static void addCell(ChartTable& table, const char* format, int value) {
    if (table.count >= ACCESSIBLE_TABLE_CELLS) return;
    std::snprintf(table.cells[table.count], sizeof table.cells[0], format, value);
    table.pointers[table.count] = table.cells[table.count];
    table.count++;
}

static void sayTable(ChartTable& table, const char* name, int columns) {
    int part = sayViewPart(ACCESSIBLE_TABLE, name);
    setAccessibleTable(mainWindow, part, table.count / columns - 1, columns, table.pointers);
}

static void startTable(ChartTable& table, const char* const* headings, int columns) {
    table.count = 0;
    for (int c = 0; c < columns; c++) {
        std::snprintf(table.cells[c], sizeof table.cells[0], "%s", headings[c]);
        table.pointers[c] = table.cells[c];
    }
    table.count = columns;
}

static void drawKeyChart(Dc* dc, int width, int height) {
    static const char* const HEADINGS[] = {"key", "time grade", "mistakes"};
    ChartTable table;
    startTable(table, HEADINGS, 3);
    int unit = width / 40;
    int x = (width - KEY_CHART_COLUMN_COUNT * (unit + 1)) / 2;
    int base = 3 * height / 4;
    int step = height / 30;
    int cap = base / (2 * step + 1);
    for (int i = 0; i < KEY_CHART_COLUMN_COUNT; i++, x += unit + 1) {
        char key = KEY_CHART_COLUMNS[i];
        const KeyStat& own = KeyStats[static_cast<unsigned char>(key)];
        const KeyStat* capital = isLetter(key) ? &KeyStats[key - 'a' + 'A'] : nullptr;
        bool capitalOccurred = capital != nullptr && capital->present;
        char label[2] = {key, '\0'};
        int labelX = x + unit / 2 - 1;
        if (!own.present && !capitalOccurred) {
            drawColouredText(dc, labelX, base, LIGHT_GREY, label);
            continue;
        }
        drawText(dc, labelX, base, label);
        int grade = own.present ? own.count : 0;
        int mistakes = own.present ? own.mistakes : 0;
        if (capitalOccurred) {
            grade = (grade + capital->count) / 2;
            mistakes += capital->mistakes;
        }
        addCell(table, "%c", key);
        addCell(table, "%d", grade);
        addCell(table, "%d", mistakes);
        if (mistakes > cap) mistakes = cap;
        if (mistakes < 0) mistakes = 0;
        int top = base - step * mistakes;
        selectBrush(dc, redBrush);
        rectangle(dc, x + 1, top, x + unit + 1, base);
        selectBrush(dc, greenBrush);
        rectangle(dc, x + 1, top - step * grade, x + unit + 1, top);
    }
    sayTable(table, "time grade and mistakes per key", 3);
}

void paintScreenResults(Dc* dc) {
    int width = typingRect.right - typingRect.left;
    int height = typingRect.bottom - typingRect.top;
    int line = lineHigh(dc);
    char text[96];
    setTextColour(dc, defaultTextColour);

    std::snprintf(text, sizeof text, "Results for lesson %d - screen %d", currentRecord.lesson + 1, screenNumber);
    drawCentred(dc, width, height / 40, text);
    sayViewPart(ACCESSIBLE_LABEL, text);
    std::snprintf(text, sizeof text, "Speed = %d wpm", speedWpm);
    drawText(dc, width / 8, height / 10, text);
    sayViewPart(ACCESSIBLE_LABEL, text);
    std::snprintf(text, sizeof text, "Average %d wpm", currentRecord.speed);
    drawText(dc, width / 8, height / 10 + line, text);
    sayViewPart(ACCESSIBLE_LABEL, text);
    drawSlowKeys(dc, 2 * width / 3, height / 10);
    drawMistypedKeys(dc, 2 * width / 3, height / 10 + line);

    drawLegend(dc, width, height);
    drawKeyChart(dc, width, height);

    selectBrush(dc, defaultBrush);
    setTextColour(dc, defaultTextColour);
}

void paintLessonResults(Dc* dc) {
    int width = typingRect.right - typingRect.left;
    int height = typingRect.bottom - typingRect.top;
    int line = lineHigh(dc);
    char text[96];
    setTextColour(dc, defaultTextColour);

    std::snprintf(text, sizeof text, "Final results for lesson %d", currentRecord.lesson + 1);
    drawCentred(dc, width, height / 40, text);
    sayViewPart(ACCESSIBLE_LABEL, text);
    std::snprintf(text, sizeof text, "Your average speed over %d screens was %d words per minute", screenNumber,
                  currentRecord.speed);
    drawCentred(dc, width, height / 10, text);
    sayViewPart(ACCESSIBLE_LABEL, text);
    if (mistakesTotal == 0)
        std::snprintf(text, sizeof text, "You made no mistakes.");
    else if (mistakesTotal == 1)
        std::snprintf(text, sizeof text, "You made one mistake.");
    else
        std::snprintf(text, sizeof text, "You made %d mistakes.  (Accuracy %d%%)", mistakesTotal,
                      currentRecord.accuracy);
    drawCentred(dc, width, height / 10 + line, text);
    sayViewPart(ACCESSIBLE_LABEL, text);

    // A damaged student file can hold any setting and the lesson counters
    // follow it: the step never divides by zero and the points never read
    // past the table of screen speeds.
    int screens = screenNumber < 0 ? 0 : screenNumber > MAX_SCREENS_PER_LESSON ? MAX_SCREENS_PER_LESSON : screenNumber;
    int setting = studentHeader.screensPerLesson;
    if (setting < 1) setting = 1;
    if (setting > MAX_SCREENS_PER_LESSON) setting = MAX_SCREENS_PER_LESSON;
    int step = (3 * width / setting) / 5;
    int x0 = (width - step * screens) / 2 + width / 40;
    int y0 = 4 * height / 5;
    int unit = height / 20;

    int scale = 50;
    for (int k = 1; k <= screens; k++)
        if (ScreenSpeeds[k] > 50) scale = 100;
    int tick = scale / 10;

    drawLine(dc, x0, y0, x0, y0 - 10 * unit);
    for (int j = 1; j <= 10; j++) {
        std::snprintf(text, sizeof text, "%3d", j * tick);
        drawColouredText(dc, x0 - 30, y0 - j * unit - unit / 2, RED, text);
    }
    drawLine(dc, x0, y0, x0 + step * screens, y0);

    // A speed past the scale's top stands at the top, inside the chart,
    // never up in the heading or off the window.
    static const char* const HEADINGS[] = {"screen", "speed (wpm)"};
    ChartTable table;
    startTable(table, HEADINGS, 2);
    for (int k = 1; k <= screens; k++) {
        addCell(table, "%d", k);
        addCell(table, "%d", ScreenSpeeds[k]);
        int xk = x0 + (k - 1) * step + step / 2;
        int32_t speed = ScreenSpeeds[k] > scale ? scale : ScreenSpeeds[k];
        int32_t rise = static_cast<int32_t>(unit) * (speed + tick / 2) / tick;
        drawColouredText(dc, xk, y0 - rise, GREEN, "o");
        std::snprintf(text, sizeof text, "%d", k);
        drawColouredText(dc, xk, y0, RED, text);
    }

    drawText(dc, x0 - 30 - textWidth(dc, "speed"), y0 - 6 * unit, "speed");
    drawText(dc, x0 - 30 - textWidth(dc, "(wpm)"), y0 - 5 * unit, "(wpm)");
    drawCentred(dc, width, y0 + unit, "screen");
    sayTable(table, "speed of each screen", 2);

    setTextColour(dc, defaultTextColour);
}
