// The work done when the main window is created (the sentence tables, font
// metrics, the shared drawing objects) and when it is closed.
#include <cstdio>

#include "engine/context.h"
#include "shell/settings.h"
#include "shell/winproc.h"
#include "students/studentfile.h"
#include "tutorial/curriculum.h"

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);

static void measureFonts(Dc* dc) {
    TextMetrics metrics = {};
    getTextMetrics(dc, &metrics);
    lineHeight = static_cast<int16_t>(metrics.height + metrics.externalLeading);

    oemFont = getStockFont(OEM_FIXED_FONT);
    Font* previous = selectFont(dc, oemFont);
    metrics = {};
    getTextMetrics(dc, &metrics);
    cellHeight = static_cast<int16_t>(metrics.height + metrics.externalLeading);
    cellWidth = static_cast<int16_t>(metrics.maxCharWidth);
    selectFont(dc, previous);
}

// Each colour makes its own monochrome test, as painting code does later.
static void createDrawingObjects() {
    framePen = createPen(PS_SOLID, 3, rgb(200, 200, 200));
    barBrush = createSolidBrush(isMonochrome() ? WHITE : rgb(192, 192, 192));
    shadowPen = createPen(PS_SOLID, 1, isMonochrome() ? BLACK : rgb(128, 128, 128));
    highlightPen = createPen(PS_SOLID, 1, isMonochrome() ? BLACK : WHITE);
    redBrush = createSolidBrush(isMonochrome() ? BLACK : rgb(255, 0, 0));
    greenBrush = createSolidBrush(isMonochrome() ? WHITE : rgb(0, 255, 0));
}

// The shared objects in the order they are deleted at close.
struct Tool {
    Pen** pen;
    Brush** brush;
};
static const Tool TOOLS[] = {
    {&framePen, nullptr}, {nullptr, &barBrush}, {&shadowPen, nullptr},
    {&highlightPen, nullptr}, {nullptr, &redBrush}, {nullptr, &greenBrush},
};

static bool deleteTool(const Tool& tool) {
    bool deleted = tool.pen != nullptr ? deletePen(*tool.pen) : deleteBrush(*tool.brush);
    if (!deleted) return false;
    if (tool.pen != nullptr) *tool.pen = nullptr;
    if (tool.brush != nullptr) *tool.brush = nullptr;
    return true;
}

// The drawing code selects its objects anew each time, so replacing them
// between paints is enough.
void remakeDrawingObjects() {
    for (const Tool& tool : TOOLS) {
        if (tool.pen != nullptr && *tool.pen != nullptr) deletePen(*tool.pen);
        if (tool.brush != nullptr && *tool.brush != nullptr) deleteBrush(*tool.brush);
    }
    createDrawingObjects();
}

void initMainWindow(Window* window) {
    // Creation is still under way, but everything run from here already
    // addresses the main window.
    mainWindow = window;

    // A sentence that asks for a key not yet taught is reported, and stays
    // in use: start-up goes on.
    if (const char* invalid = buildSentenceTables()) {
        char text[SENTENCE_SLOT_SIZE + 40];
        std::snprintf(text, sizeof text, "The following sentence is invalid:\n%.79s", invalid);
        warn(window, text);
    }

    loadSettings(window);
    Dc* dc = getDC(window);
    if (dc == nullptr) return;
    measureFonts(dc);
    createDrawingObjects();
    defaultPen = selectPen(dc, shadowPen);
    defaultBrush = selectBrush(dc, redBrush);
    defaultTextColour = setTextColour(dc, BLACK);
    releaseDC(window, dc);
}

void closeMainWindow(Window* window) {
    if (studentOpen) saveStudentHeader(window);
    for (const Tool& tool : TOOLS) {
        if (!deleteTool(tool)) {
            warn(window, "Error deleting a tool.");
            return;
        }
    }
}
