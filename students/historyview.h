// The history display dialog: the open student's newest records, newest
// first, scrolled by line, page or thumb below a fixed heading.
#pragma once

#include "platform/platform.h"

constexpr int32_t HISTORY_BUFFER_SIZE = 10000;
constexpr int16_t HISTORY_PAGE_ROWS = 11;

struct HistoryView {
    uint8_t* buffer;       // the newest records as they lie in the file, oldest first
    int16_t recordCount;   // 0..1000
    int16_t topRow;        // first row shown; row 0 is the newest record
    int16_t shownTop;      // the topRow the window shows now
    Rect scrollRect;       // the client area below the heading's two lines
};
extern HistoryView historyView;
// No buffer and no rows; a buffer still held belonged to a machine now gone.
void resetHistoryView();

int HISTORYMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
// Draws the heading and the rows that fall inside paintRect.
void paintHistory(Dc* dc, const Rect* paintRect);
