// Speed test runs. (Placeholder bodies until the speed test is built.)
#include "speedtest/speedtest.h"

void selectStyle(uint16_t) {}
const char* checkedStyleName() { return "General"; }
int SPEEDMSGPROC(Window*, uint16_t, uint16_t, LParam) { return FALSE; }
void reportSpeedTest(const char*) {}
