// Main window values and shared operations. (Placeholder bodies until the
// shell is built.)
#include "shell/mainwindow.h"

Instance* appInstance;
Window* mainWindow;
AccelTable* accelTable;
int16_t lineHeight, cellWidth, cellHeight;
Font* oemFont;
Pen *framePen, *shadowPen, *highlightPen, *defaultPen;
Brush *barBrush, *redBrush, *greenBrush, *defaultBrush;
Colour defaultTextColour;

bool isMonochrome() { return false; }
void centreDialog(Window*) {}
void toggleMenuCheck(Window*, uint16_t) {}
void updateStudentMenus() {}
void updateWindowTitle() {}
bool isBeeperOn() { return false; }
void setBeeper(bool) {}
bool isStatusBarOn() { return false; }
void setStatusBar(bool) {}
int klavioMain(Instance*, Instance*, int) { return 0; }
