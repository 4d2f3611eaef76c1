// The program-wide context that every part reads: the instance and main
// window, the accelerators, the font metrics, the shared drawing objects,
// the typing-view geometry of the last paint, and the Beeper and Status bar
// options, which live only as the check marks of their menu items.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern Instance* appInstance;
extern Window* mainWindow;
extern AccelTable* accelTable;

// Set when the main window is created.
extern int16_t lineHeight;
extern Font* oemFont;
extern int16_t cellWidth;
extern int16_t cellHeight;
extern Pen* framePen;
extern Brush* barBrush;
extern Pen* shadowPen;
extern Pen* highlightPen;
extern Brush* redBrush;
extern Brush* greenBrush;
extern Pen* defaultPen;
extern Brush* defaultBrush;
extern Colour defaultTextColour;

// The geometry of the last paint, kept for the drawing done between paints.
extern Rect clientRect;
extern Rect typingRect;
extern int16_t visibleRows;

// Every value above back to its start: no instance, window or drawing object.
void resetContext();

bool isMonochrome();
// Follows Options > High contrast; the settings set it with its check mark.
void setHighContrast(Window* window, bool on);
void centreDialog(Window* dialog);
// The program's warning: text in a message box with the exclamation icon,
// an OK button and the system's caption.
void warn(Window* owner, const char* text);
void toggleMenuCheck(Window* window, uint16_t id);
bool isBeeperOn();
void setBeeper(bool on);
bool isStatusBarOn();
void setStatusBar(bool on);
// Options > US key positions: a key types what its place types on a US keyboard.
bool isUsKeyPositionsOn();
