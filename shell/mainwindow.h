// The main window's program-wide values (instance, window, accelerators,
// font metrics, shared drawing objects) and the small shared operations that
// every part uses: dialog centring, menu check marks as settings, the title.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern Instance* appInstance;
extern Window* mainWindow;
extern AccelTable* accelTable;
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

bool isMonochrome();
void centreDialog(Window* dialog);
void toggleMenuCheck(Window* window, uint16_t id);
void updateStudentMenus();
void updateWindowTitle();
bool isBeeperOn();
void setBeeper(bool on);
bool isStatusBarOn();
void setStatusBar(bool on);
