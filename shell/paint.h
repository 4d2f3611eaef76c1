// Painting of the main window: the split into the typing area and the status
// bar strip, the opening screen, the typing view and the cell-grid helpers.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The geometry of the last paint, kept for the drawing done between paints.
extern Rect clientRect;
extern Rect typingRect;
extern int16_t visibleRows;

constexpr const char* OPENING_TITLE = "Klavio for Windows 1.1";

void paintMainWindow(Dc* dc);
void paintOpeningScreen(Dc* dc);
void paintTypingView(Dc* dc);
void drawTextRow(Dc* dc, int row, const char* text);
void drawCellText(Dc* dc, int column, int row, Colour colour, const char* text);
void drawCellRect(Dc* dc, int column, int row, int columns, int rows);
