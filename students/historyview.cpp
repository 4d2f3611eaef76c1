// History display. (Placeholder until students are built.)
#include "students/historyview.h"

int HISTORYMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
