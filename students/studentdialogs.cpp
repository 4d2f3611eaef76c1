// Student dialogs. (Placeholder bodies until students are built.)
#include "students/studentdialogs.h"

int NEWMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
int OPENMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
int TIDYMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
int RENAMEMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
