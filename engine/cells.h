// Drawing on the main window's two grids: text rows of the system font,
// lineHeight apart, and the cells of the OEM fixed font.
#pragma once

#include "platform/platform.h"

void drawTextRow(Dc* dc, int row, const char* text);
void drawCellText(Dc* dc, int column, int row, Colour colour, const char* text);
void drawCellRect(Dc* dc, int column, int row, int columns, int rows);
