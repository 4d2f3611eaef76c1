// The results display: the RESULTS log drawn newest first under a header,
// with line, page and thumb scrolling. A paint reads and draws only the
// records whose rows meet the area being painted, so a long log costs no
// more than a short one.
#include "speedtest/resultsview.h"

#include <cstring>

#include "engine/context.h"
#include "engine/spokenrows.h"
#include "speedtest/resultslog.h"

const int RESULTS_TAB_STOPS[RESULTS_TAB_COUNT] = {65, 100, 145};
ResultsViewState ResultsView;

void resetResultsView() { ResultsView = {}; }

static int32_t rowHeight() { return lineHeight > 0 ? lineHeight : 1; }

// Floor division for rows above the client area.
static int32_t rowOf(int32_t y) {
    int32_t h = rowHeight();
    return y >= 0 ? y / h : -((-y + h - 1) / h);
}

void paintResults(Dc* dc, int32_t top, int32_t count, const Rect* area) {
    if (count <= 0) {
        textOut(dc, 0, 0, NO_RESULTS_TEXT, static_cast<int>(strlen(NO_RESULTS_TEXT)));
        return;
    }
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_READ | OF_NOLINK);
    if (file == FILE_ERROR) {
        warn(nullptr, "Error opening file RESULTS");
        return;
    }
    textOut(dc, 0, 0, RESULTS_HEADER, static_cast<int>(strlen(RESULTS_HEADER)));
    // Row i is text row i - top + 2 of the client area.
    int32_t first = top;
    int32_t last = count - 1;
    if (area) {
        int32_t firstShown = rowOf(area->top) + top - 2;
        int32_t lastShown = rowOf(area->bottom - 1) + top - 2;
        if (firstShown > first) first = firstShown;
        if (lastShown < last) last = lastShown;
    }
    // Rows count back from the count taken at opening; a log longer than a
    // view counts is counted back from the file's own end, so that it still
    // shows its newest records.
    int64_t total = count < RESULTS_COUNT_LIMIT ? count : countResultsInFile(file);
    char text[RESULTS_RECORD_SIZE + 1];
    for (int32_t i = first; i <= last; i++) {
        int length = readResultsRecord(file, total - 1 - i, text);
        if (length <= 0) continue;
        int y = static_cast<int>((i - top + 2) * rowHeight());
        tabbedTextOut(dc, 0, y, text, length, RESULTS_TAB_COUNT, RESULTS_TAB_STOPS, 0);
    }
    closeFile(file);
}

constexpr int RESULTS_STAMP_LENGTH = 17;  // "Jan 01 2000 00:00"

// A record as a reader hears it: the fourth column drawn holds the date and
// the student, which the header names apart.
static int spokenRecord(const char* text, int length, char* line) {
    int tabs = 0, out = 0;
    for (int i = 0; i < length && out < SPOKEN_LINE_SIZE - 2; i++) {
        line[out++] = text[i];
        if (text[i] != '\t' || ++tabs != 3) continue;
        while (i + 1 < length && text[i + 1] == ' ') i++;
        int stamp = length - (i + 1) < RESULTS_STAMP_LENGTH ? length - (i + 1) : RESULTS_STAMP_LENGTH;
        for (int k = 0; k < stamp && out < SPOKEN_LINE_SIZE - 2; k++) line[out++] = text[++i];
        line[out++] = '\t';
    }
    return out;
}

// The rows in view, said as a table under the header's column names; with
// no records the dialog says its one line.
static void sayResults(Window* dialog) {
    static const char* const HEADINGS[] = {"Style", "Speed", "Accuracy", "Date", "Student"};
    const ResultsViewState& view = ResultsView;
    if (view.recordCount <= 0) {
        setAccessiblePart(dialog, 0, ACCESSIBLE_LABEL, NO_RESULTS_TEXT);
        return;
    }
    SpokenRows table;
    startSpokenRows(&table, HEADINGS, 5);
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_READ | OF_NOLINK);
    if (file != FILE_ERROR) {
        int64_t total = view.recordCount < RESULTS_COUNT_LIMIT ? view.recordCount : countResultsInFile(file);
        int32_t shown = (view.scrollRect.bottom - view.scrollRect.top + rowHeight() - 1) / rowHeight();
        char text[RESULTS_RECORD_SIZE + 1];
        char line[SPOKEN_LINE_SIZE];
        for (int32_t i = view.topRow; i < view.recordCount && i < view.topRow + shown; i++) {
            int length = readResultsRecord(file, total - 1 - i, text);
            if (length > 0 && !addSpokenRow(&table, line, spokenRecord(text, length, line))) break;
        }
        closeFile(file);
    }
    saySpokenRows(dialog, 0, "speed test results", &table);
}

static int32_t clampRow(int32_t row) {
    if (row < 0) return 0;
    if (row > ResultsView.recordCount) return ResultsView.recordCount;
    return row;
}

// The thumb's position travels in the low word of the message; a log of more
// records than a word holds is positioned by the whole parameter when the
// backend gives it there.
static int32_t thumbPosition(LParam lParam) {
    int64_t whole = static_cast<int64_t>(lParam);
    if (whole >= 0 && whole <= ResultsView.recordCount) return static_cast<int32_t>(whole);
    return clampRow(lowWord(lParam));
}

static void scrollResults(Window* dialog, uint16_t code, LParam lParam) {
    ResultsViewState& view = ResultsView;
    switch (code) {
    case SB_LINEUP: view.topRow = clampRow(view.topRow - 1); break;
    case SB_LINEDOWN: view.topRow = clampRow(view.topRow + 1); break;
    case SB_PAGEUP: view.topRow = clampRow(view.topRow - RESULTS_PAGE_ROWS); break;
    case SB_PAGEDOWN: view.topRow = clampRow(view.topRow + RESULTS_PAGE_ROWS); break;
    case SB_THUMBPOSITION: view.topRow = thumbPosition(lParam); break;
    default: break;  // the rows follow the thumb only when it is released
    }
    setScrollPos(dialog, SB_VERT, view.topRow, true);
    if (view.shownTop != view.topRow) {
        int32_t dy = (view.shownTop - view.topRow) * rowHeight();
        scrollWindow(dialog, 0, static_cast<int>(dy), nullptr, &view.scrollRect);
    }
    view.shownTop = view.topRow;
    sayResults(dialog);
}

int RESULTSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    ResultsViewState& view = ResultsView;
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        view.recordCount = countResults();
        setScrollRange(dialog, SB_VERT, 0, view.recordCount >= RESULTS_SCROLL_BAR_FROM ? view.recordCount : 0, false);
        view.topRow = 0;
        view.shownTop = 0;
        getClientRect(dialog, &view.scrollRect);
        view.scrollRect.top = 2 * rowHeight();
        sayResults(dialog);
        return TRUE;
    case WM_PAINT: {
        PaintInfo paint;
        Dc* dc = beginPaint(dialog, &paint);
        if (dc) paintResults(dc, view.topRow, view.recordCount, &paint.paintRect);
        endPaint(dialog, &paint);
        return TRUE;
    }
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) endDialog(dialog, 1);
        else if (wParam == IDCANCEL) endDialog(dialog, 0);
        return TRUE;
    case WM_VSCROLL:
        scrollResults(dialog, wParam, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}
