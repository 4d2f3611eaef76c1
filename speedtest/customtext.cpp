// Custom text editor. (Placeholder until the speed test is built.)
#include "speedtest/customtext.h"

int CUSTOMMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
