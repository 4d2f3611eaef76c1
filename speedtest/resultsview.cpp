// Results display. (Placeholder until the speed test is built.)
#include "speedtest/resultsview.h"

int RESULTSMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
