// The class report dialog: every student of the folder in use, newest
// activity first, scrolled below a fixed heading, with Print (the report
// printer) and Export (class.csv in the folder).
#pragma once

#include "platform/platform.h"
#include "students/classlist.h"

struct ClassView {
    ClassList list;              // read when the dialog opens, held while it is up
    int32_t rowCount;            // the students, and a last row when files were left out
    int32_t topRow;              // the first row shown
    int32_t shownTop;            // the topRow the window shows now
    int32_t pageRows;            // whole rows that fit between the heading and the buttons
    int stops[CLASS_TAB_STOPS];  // measured for the names of this class
    Rect scrollRect;             // the rows' area: below the heading's two lines, above the buttons
};
extern ClassView classView;
// No class held; one still held belonged to a machine now gone.
void resetClassView();

int CLASSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
// Draws the heading and the rows that fall inside paintRect.
void paintClassView(Dc* dc, const Rect* paintRect);
