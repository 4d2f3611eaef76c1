// The class report dialog. The folder is read once, when the dialog opens;
// painting and scrolling work from that list, and a paint draws only the
// rows inside the area being painted, so a class of any size stays quick.
#include "students/classview.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/spokenrows.h"
#include "helpprint/print.h"
#include "resources/controlids.h"
#include "students/classcsv.h"

// The one state the dialog's handlers share. startClassView fills it, scrolling changes topRow and
// shownTop, painting and speech only read it, and endClassView gives the list back.
ClassView classView;

void resetClassView() { classView = {}; }

static const char NO_STUDENTS[] = "No student history files are in this folder.";
static const char LEFT_OUT[] = "%d student files could not be read and are left out.";
static const char SAVED_AS[] = "The class report was saved as %s.";
static const char CAPTION[] = "Class report";
// A thumb position is 16 bits; a longer class is scrolled in proportion.
constexpr int32_t THUMB_RANGE = 32767;

// The highest topRow that still fills the page: 30 rows at 12 to a page give 18, and a class
// shorter than a page gives 0, so it cannot scroll.
static int32_t lastTop() {
    int32_t last = classView.rowCount - classView.pageRows;
    return last > 0 ? last : 0;
}

static int32_t thumbRange() { return lastTop() > THUMB_RANGE ? THUMB_RANGE : lastTop(); }

// Scales a row to the scroll bar. With lastTop at 100000, row 50000 becomes 50000 * 32767 / 100000
// = 16383. The product is 64-bit because row 100000 would already overflow 32 bits.
static int thumbOf(int32_t top) {
    int32_t last = lastTop();
    return last > THUMB_RANGE ? static_cast<int>(static_cast<int64_t>(top) * THUMB_RANGE / last) : top;
}

// With rowCount at 0 a paint that still arrives computes a last row of -1 and draws no row, so it
// does not touch the freed list.
static void releaseClass() {
    freeClassList(&classView.list);
    classView.rowCount = 0;
}

static void endClassView(Window* dialog, int result) {
    endDialog(dialog, result);
    releaseClass();
}

// The rows lie between the heading's two lines and the buttons, in whole rows.
static void measureRowArea(Window* dialog) {
    Rect client;
    getClientRect(dialog, &client);
    int bottom = client.bottom;
    // The button's rectangle is in screen coordinates, so the client origin's screen position is
    // taken off. With the origin at 100, the button at 420 and lines of 16, bottom is 420 - 100 -
    // 8 = 312. Without the button the client's own bottom stands.
    if (Window* button = getDlgItem(dialog, ID_CLASS_PRINT)) {
        Rect outer;
        getWindowRect(button, &outer);
        Point origin = {0, 0};
        clientToScreen(dialog, &origin);
        bottom = outer.top - origin.y - lineHeight / 2;
    }
    classView.scrollRect = client;
    classView.scrollRect.top = 2 * lineHeight;
    // From 312 and a top of 32 this gives 280 / 16 = 17 rows. At least one row is kept, so that
    // paging always moves.
    int rows = lineHeight > 0 ? (bottom - classView.scrollRect.top) / lineHeight : 0;
    classView.pageRows = rows > 1 ? rows : 1;
    // The area ends on a row boundary, here 32 + 17 * 16 = 304, so scrolling never shifts part of
    // a row.
    classView.scrollRect.bottom = classView.scrollRect.top + classView.pageRows * lineHeight;
}

// The students in view, said as a table under the heading's column names,
// then the line of files left out; an empty folder says its one line.
static void sayClassView(Window* dialog) {
    if (classView.list.count == 0) {
        setAccessiblePart(dialog, 0, ACCESSIBLE_LABEL, NO_STUDENTS);
    } else {
        SpokenRows table;
        startSpokenRows(&table, CLASS_COLUMN_NAMES, CLASS_COLUMN_COUNT);
        char text[CLASS_LINE_SIZE];
        int32_t end = classView.topRow + classView.pageRows;
        // The bound is list.count, not rowCount: the last row, for files left out, has no ClassRow
        // behind it and is said as a part of its own below.
        for (int32_t row = classView.topRow; row < classView.list.count && row < end; row++)
            if (!addSpokenRow(&table, text, formatClassLine(&classView.list.rows[row], text))) break;
        saySpokenRows(dialog, 0, "class report", &table);
    }
    if (classView.list.leftOut > 0) {
        char text[CLASS_LINE_SIZE];
        std::snprintf(text, sizeof text, LEFT_OUT, static_cast<int>(classView.list.leftOut));
        setAccessiblePart(dialog, 1, ACCESSIBLE_LABEL, text);
    }
}

static void startClassView(Window* dialog) {
    centreDialog(dialog);
    releaseClass();
    classView.topRow = classView.shownTop = 0;
    readClassList(&classView.list, nullptr, nullptr);
    // Only a list with no student at all ends the dialog here; one cut short by memory still opens
    // with the students it holds.
    if (classView.list.outOfMemory && classView.list.count == 0) {
        warn(dialog, "Not enough memory is currently available for this function.");
        endDialog(dialog, 0);
        return;
    }
    sortClassByActivity(&classView.list);
    // The note on files left out scrolls as one more row: 12 students and 3 such files make 13
    // rows, and row 12 is the note.
    classView.rowCount = classView.list.count + (classView.list.leftOut > 0 ? 1 : 0);
    Dc* dc = getDC(dialog);
    if (dc) {
        measureClassColumns(dc, &classView.list, classView.stops);
        releaseDC(dialog, dc);
    }
    // This comes before the scroll range and the speech, since both depend on pageRows.
    measureRowArea(dialog);
    setScrollRange(dialog, SB_VERT, 0, thumbRange(), false);
    sayClassView(dialog);
}

static void drawRow(Dc* dc, int32_t row) {
    char text[CLASS_LINE_SIZE];
    // Rows are placed relative to topRow: with topRow 5, row 7 lies two lines below the top of the
    // row area.
    int y = classView.scrollRect.top + (row - classView.topRow) * lineHeight;
    if (row < classView.list.count) {
        int length = formatClassLine(&classView.list.rows[row], text);
        tabbedTextOut(dc, 0, y, text, length, CLASS_TAB_STOPS, classView.stops, 0);
    } else {
        // Even the longest int makes only 61 characters, so the returned length is what text
        // really holds.
        int length = std::snprintf(text, sizeof text, LEFT_OUT, static_cast<int>(classView.list.leftOut));
        textOut(dc, 0, y, text, length < 0 ? 0 : length);
    }
}

void paintClassView(Dc* dc, const Rect* paintRect) {
    const ClassView& view = classView;
    // The heading does not scroll and is drawn only when the paint reaches the first line. In a
    // folder without students the one-line message takes its place, and a note on files left out
    // can still follow as row 0.
    if (paintRect->top < lineHeight) {
        char text[CLASS_LINE_SIZE];
        if (view.list.count > 0)
            tabbedTextOut(dc, 0, 0, text, formatClassHeading(text), CLASS_TAB_STOPS, view.stops, 0);
        else
            textOut(dc, 0, 0, NO_STUDENTS, static_cast<int>(std::strlen(NO_STUDENTS)));
    }
    // The row arithmetic below divides by lineHeight.
    if (lineHeight <= 0) return;
    // Only the rows of the row area that the paint reaches are drawn.
    int top = paintRect->top > view.scrollRect.top ? paintRect->top : view.scrollRect.top;
    int bottom = paintRect->bottom < view.scrollRect.bottom ? paintRect->bottom : view.scrollRect.bottom;
    if (bottom <= top) return;
    // With lines of 16, the area's top at 32 and topRow 5, a paint from 40 to 80 gives first = 5 +
    // 8 / 16 = 5 and last = 5 + 47 / 16 = 7. The bottom edge is exclusive, hence the - 1.
    int32_t first = view.topRow + (top - view.scrollRect.top) / lineHeight;
    int32_t last = view.topRow + (bottom - 1 - view.scrollRect.top) / lineHeight;
    if (last > view.rowCount - 1) last = view.rowCount - 1;
    for (int32_t row = first; row <= last; ++row) drawRow(dc, row);
}

static int32_t scrolledTop(uint16_t code, uint16_t thumb) {
    int64_t top = classView.topRow;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= classView.pageRows; break;
    case SB_PAGEDOWN: top += classView.pageRows; break;
    case SB_THUMBPOSITION:
        // The reverse of thumbOf. Up to 32767 the thumb is the row itself; beyond that the
        // division loses a little, so with lastTop at 100000 thumb 16383 gives row 49998.
        top = thumbRange() > 0 ? static_cast<int64_t>(thumb) * lastTop() / thumbRange() : 0;
        break;
    default: break;
    }
    if (top < 0) top = 0;
    if (top > lastTop()) top = lastTop();
    return static_cast<int32_t>(top);
}

static void scrollClassView(Window* dialog, uint16_t code, uint16_t thumb) {
    classView.topRow = scrolledTop(code, thumb);
    // Set even when the row stays the same, so that the thumb returns to the position the clamped
    // topRow stands for.
    setScrollPos(dialog, SB_VERT, thumbOf(classView.topRow), true);
    if (classView.shownTop == classView.topRow) return;
    // Negative when the list moves on: from row 5 to row 6 the pixels go up by one line.
    int64_t moved = static_cast<int64_t>(classView.shownTop - classView.topRow) * lineHeight;
    // A jump of more than a page moves nothing that stays in view.
    if (moved > -classView.pageRows * lineHeight && moved < classView.pageRows * lineHeight)
        scrollWindow(dialog, 0, static_cast<int>(moved), nullptr, &classView.scrollRect);
    else
        invalidateRect(dialog, &classView.scrollRect, true);
    // Changed only now, because the distance above is the difference between the old and the new
    // top.
    classView.shownTop = classView.topRow;
    sayClassView(dialog);
}

// Export writes the folder as it is now, exactly as the command line does.
static void exportClass(Window* dialog) {
    // A list of its own, so the one on display keeps its rows and order while the folder is read
    // again.
    ClassList list{};
    readClassList(&list, nullptr, nullptr);
    bool saved = saveClassCsv(dialog, &list);
    freeClassList(&list);
    if (!saved) return;
    FileRef where;
    if (!findFullPath(CLASS_CSV_FILE, &where)) return;
    // sizeof SAVED_AS already counts the terminator, so a path of up to FILE_PATH_SIZE characters
    // fits.
    char text[sizeof SAVED_AS + FILE_PATH_SIZE];
    std::snprintf(text, sizeof text, SAVED_AS, where.path);
    messageBox(dialog, text, CAPTION, MB_OK | MB_ICONINFORMATION);
}

int CLASSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        startClassView(dialog);
        return TRUE;
    case WM_PAINT: {
        PaintInfo paint;
        Dc* dc = beginPaint(dialog, &paint);
        if (dc) paintClassView(dc, &paint.paintRect);
        endPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) endClassView(dialog, 1);
        else if (wParam == IDCANCEL) endClassView(dialog, 0);
        else if (wParam == ID_CLASS_PRINT) printReport(dialog, PRINT_CLASS);
        else if (wParam == ID_CLASS_EXPORT) exportClass(dialog);
        return TRUE;
    case WM_VSCROLL:
        scrollClassView(dialog, wParam, lowWord(lParam));
        return TRUE;
    case WM_CLOSE:
        // Closing is posted as Cancel, so the dialog ends and the list is released in one place,
        // endClassView.
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
