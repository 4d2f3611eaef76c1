// Text rows and OEM cells: the positions every view and the typing engine
// draw at, taken from the font metrics measured when the window was made.
#include "engine/cells.h"

#include <cstring>

#include "engine/context.h"

void drawTextRow(Dc* dc, int row, const char* text) {
    textOut(dc, 0, row * lineHeight, text, static_cast<int>(std::strlen(text)));
}

void drawCellText(Dc* dc, int column, int row, Colour colour, const char* text) {
    Colour previous = setTextColour(dc, colour);
    textOut(dc, column * cellWidth, row * cellHeight, text, static_cast<int>(std::strlen(text)));
    setTextColour(dc, previous);
}

void drawCellRect(Dc* dc, int column, int row, int columns, int rows) {
    rectangle(dc, column * cellWidth, row * cellHeight, (column + columns) * cellWidth, (row + rows) * cellHeight);
}
