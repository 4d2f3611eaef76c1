// Painting of the main window: the split into the typing area and the status
// bar strip, the opening screen and the typing view.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* OPENING_TITLE = "Klavio for Windows 1.1";

void paintMainWindow(Dc* dc);
// The status bar's strip along the bottom of the client area, when shown.
int statusStripHeight();
// The client height at which every row of every view lies above the
// status bar: the keyboard views' rows are the deepest (the typing view
// and the charts fit themselves to the height they get).
int viewsClientHeight();
void paintOpeningScreen(Dc* dc);
void paintTypingView(Dc* dc);
// After each key scored in the typing view: the caret and the next key said
// again, and a wrong key said before it.
extern int16_t wrongInARow;  // wrong keys since the last right one
void resetTypingView();
void sayTypedKey(int8_t ch);
