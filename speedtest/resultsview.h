// The results display dialog: the RESULTS log newest first under a header
// row, one record per text row, scrolled by line, page and thumb.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int RESULTS_PAGE_ROWS = 11;
constexpr int RESULTS_SCROLL_BAR_FROM = 12;  // records needed for a scroll bar
constexpr int RESULTS_TAB_COUNT = 3;
extern const int RESULTS_TAB_STOPS[RESULTS_TAB_COUNT];
constexpr const char* RESULTS_HEADER = "Style     Speed Accuracy         Date                   Student";
constexpr const char* NO_RESULTS_TEXT = "No speed tests have been completed yet.";

// The state of the open dialog. Counts are 32-bit: a log of more than
// 32,767 records must still count, scroll and show its newest first.
struct ResultsViewState {
    int32_t recordCount;
    int32_t topRow;    // row 0 shows the newest record
    int32_t shownTop;  // the topRow the rows on the screen were drawn for
    Rect scrollRect;   // the client area below the header and its blank row
};
extern ResultsViewState ResultsView;
void resetResultsView();

// Draws the header and the rows from top that meet area (null: all of them).
void paintResults(Dc* dc, int32_t top, int32_t count, const Rect* area);
int RESULTSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
