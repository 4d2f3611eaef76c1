// Main window painting. (Placeholder bodies until the shell is built.)
#include "shell/paint.h"

Rect typingRect;
int16_t visibleRows;

void paintMainWindow(Dc*) {}
void paintOpeningScreen(Dc*) {}
void drawTextRow(Dc*, int, const char*) {}
void drawCellText(Dc*, int, int, Colour, const char*) {}
void drawCellRect(Dc*, int, int, int, int) {}
