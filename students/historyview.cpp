// The history display: reads the newest records once when the dialog opens
// and paints and scrolls from that buffer only. A paint draws only the rows
// inside the area being painted, so its cost does not grow with the history.
#include "students/historyview.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/spokenrows.h"
#include "students/studentfile.h"

// The one state of the dialog. startHistory fills the buffer, scrolling changes only topRow and
// shownTop, and each paint or spoken table formats its rows afresh from the raw records.
HistoryView historyView;

// Drops the pointer without freeing it, unlike releaseHistoryBuffer, which returns the block.
void resetHistoryView() { historyView = {}; }

// The stops for the speed, accuracy and date columns; the lesson starts at 0. The painted heading
// uses spaces instead, so a change here does not move its words.
static const int HISTORY_TAB_STOPS[] = {55, 100, 145};
static const char NO_LESSONS[] = "No lessons have been completed yet.";
// Characters without the terminator, which is why the buffers are one larger.
constexpr int HISTORY_TEXT_SIZE = 80;

// Pointer and count are cleared together, so a later paint finds no rows and a second call frees
// nothing.
static void releaseHistoryBuffer() {
    if (historyView.buffer) freeBlock(historyView.buffer);
    historyView.buffer = nullptr;
    historyView.recordCount = 0;
}

static void endHistory(Window* dialog, int result) {
    endDialog(dialog, result);
    releaseHistoryBuffer();
}

static void sayHistory(Window* dialog);

static void startHistory(Window* dialog) {
    centreDialog(dialog);
    // A buffer still held from an earlier opening would be lost when the pointer is overwritten
    // below.
    releaseHistoryBuffer();
    historyView.topRow = 0;
    historyView.shownTop = 0;
    // 10000 bytes hold 1000 records of 10 bytes, which keeps the count and the row numbers well
    // inside int16_t.
    historyView.buffer = static_cast<uint8_t*>(allocateBlock(HISTORY_BUFFER_SIZE));
    if (!historyView.buffer) {
        warn(dialog, "Not enough memory is currently available for this function.");
        endDialog(dialog, 0);
        return;
    }
    bool readFailed = false;
    historyView.recordCount = readHistoryTail(dialog, HISTORY_BUFFER_SIZE, historyView.buffer, &readFailed);
    if (readFailed) {
        // readHistoryTail has reported and ended the dialog already.
        releaseHistoryBuffer();
        return;
    }
    // Up to 11 records fit the page and get an empty range. With 12 the range is 0 to 12: its end
    // is the count itself, the same limit scrolledTop uses.
    if (historyView.recordCount >= HISTORY_PAGE_ROWS + 1)
        setScrollRange(dialog, SB_VERT, 0, historyView.recordCount, false);
    else
        setScrollRange(dialog, SB_VERT, 0, 0, false);
    getClientRect(dialog, &historyView.scrollRect);
    // The heading's two lines stay out of the area handed to scrollWindow, so they stand still
    // while the rows move.
    historyView.scrollRect.top = 2 * lineHeight;
    sayHistory(dialog);
}

static int formatHistoryRow(int row, char text[HISTORY_TEXT_SIZE + 1]) {
    LessonRecord record;
    // The file order is oldest first and the display newest first, so the index is turned round:
    // of 3 records, row 0 is read at byte 20 and row 2 at byte 0.
    std::memcpy(&record, historyView.buffer + (historyView.recordCount - row - 1) * LESSON_RECORD_SIZE,
                sizeof record);
    // After this the lesson is 0 to 7, shown as 1 to 8, and the numbers take at most 13
    // characters, tabs included, which leaves ample room for the date.
    record = lessonRecordInRange(record);
    int length = std::snprintf(text, HISTORY_TEXT_SIZE + 1, "%d\t%d\t%d%%\t", record.lesson + 1, record.speed, record.accuracy);
    if (length < 0) return 0;
    // snprintf returns the length it wanted, not what it wrote; the limit keeps the room computed
    // for formatTime at one byte or more.
    if (length > HISTORY_TEXT_SIZE) length = HISTORY_TEXT_SIZE;
    LocalTime local;
    toLocalTime(record.time, &local);
    length += static_cast<int>(formatTime(text + length, static_cast<size_t>(HISTORY_TEXT_SIZE + 1 - length),
                                          "  %b %d %Y %H:%M", &local));
    return length;
}

static void drawHistoryRow(Dc* dc, int row) {
    char text[HISTORY_TEXT_SIZE + 1];
    int length = formatHistoryRow(row, text);
    if (length > 0)
        tabbedTextOut(dc, 0, (row - historyView.topRow + 2) * lineHeight, text, length, 3, HISTORY_TAB_STOPS, 0);
}

// The rows in view, said as a table under the heading's column names; with
// no lessons the dialog says its one line.
static void sayHistory(Window* dialog) {
    static const char* const HEADINGS[] = {"Lesson", "Speed", "Accuracy", "Date"};
    const HistoryView& view = historyView;
    if (view.recordCount <= 0 || !view.buffer) {
        setAccessiblePart(dialog, 0, ACCESSIBLE_LABEL, NO_LESSONS);
        return;
    }
    SpokenRows table;
    startSpokenRows(&table, HEADINGS, 4);
    int height = lineHeight > 0 ? lineHeight : 1;
    // Rounded up, so a row only partly visible at the bottom is said too: 200 pixels at 16 a line
    // count as 13 rows.
    int shown = (view.scrollRect.bottom - view.scrollRect.top + height - 1) / height;
    char text[HISTORY_TEXT_SIZE + 1];
    for (int row = view.topRow; row < view.recordCount && row < view.topRow + shown; row++)
        if (!addSpokenRow(&table, text, formatHistoryRow(row, text))) break;
    saySpokenRows(dialog, 0, "lesson history", &table);
}

// With a null paintRect nothing is left out: the heading and every row from topRow to the oldest
// are drawn.
void paintHistory(Dc* dc, const Rect* paintRect) {
    const HistoryView& view = historyView;
    int first = view.topRow;
    int last = view.recordCount - 1;
    bool headingInside = true;
    // Rows are lineHeight apart from line 2 on; those wholly outside the
    // painted area would be clipped away, so they are not drawn at all.
    if (lineHeight > 0 && paintRect) {
        int firstLine = paintRect->top > 0 ? paintRect->top / lineHeight : 0;
        int lastLine = paintRect->bottom > 0 ? (paintRect->bottom - 1) / lineHeight : -1;
        headingInside = firstLine == 0 && lastLine >= 0;
        if (first < view.topRow + firstLine - 2) first = view.topRow + firstLine - 2;
        if (last > view.topRow + lastLine - 2) last = view.topRow + lastLine - 2;
    }
    if (headingInside) {
        const char* heading =
            view.recordCount > 0 ? "Lesson Speed Accuracy   Date" : NO_LESSONS;
        textOut(dc, 0, 0, heading, static_cast<int>(std::strlen(heading)));
    }
    if (!view.buffer) return;
    for (int row = first; row <= last; ++row) drawHistoryRow(dc, row);
}

static int16_t scrolledTop(uint16_t code, uint16_t thumb) {
    // Worked out in int, since a 16-bit thumb can exceed int16_t; only the limited result is
    // narrowed.
    int top = historyView.topRow;
    int count = historyView.recordCount;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= HISTORY_PAGE_ROWS; break;
    case SB_PAGEDOWN: top += HISTORY_PAGE_ROWS; break;
    case SB_THUMBPOSITION: top = thumb; break;
    default: break;
    }
    // The bottom limit is the record count itself: scrolling may go on until
    // only the heading is left. A thumb position is held to the same range.
    if (top < 0) top = 0;
    if (top > count) top = count;
    return static_cast<int16_t>(top);
}

static void scrollHistory(Window* dialog, uint16_t code, uint16_t thumb) {
    historyView.topRow = scrolledTop(code, thumb);
    setScrollPos(dialog, SB_VERT, historyView.topRow, true);
    if (historyView.shownTop != historyView.topRow) {
        // The distance is old top minus new: from row 3 to row 5 the rows go up by two lines.
        // shownTop must therefore change after the scroll.
        scrollWindow(dialog, 0, (historyView.shownTop - historyView.topRow) * lineHeight, nullptr,
                     &historyView.scrollRect);
        historyView.shownTop = historyView.topRow;
    }
    // Unlike the class report, the rows are said again even when the top did not move.
    sayHistory(dialog);
}

int HISTORYMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        startHistory(dialog);
        return TRUE;
    case WM_PAINT: {
        PaintInfo paint;
        Dc* dc = beginPaint(dialog, &paint);
        if (dc) paintHistory(dc, &paint.paintRect);
        endPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) endHistory(dialog, 1);
        else if (wParam == IDCANCEL) endHistory(dialog, 0);
        // Any other command counts as handled too, but does nothing.
        return TRUE;
    case WM_VSCROLL:
        scrollHistory(dialog, wParam, lowWord(lParam));
        return TRUE;
    case WM_CLOSE:
        // Posted as Cancel, so that closing takes the same way through endHistory and the buffer
        // is freed there.
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
