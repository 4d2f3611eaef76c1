// The practice text and the key statistics. (Placeholder bodies until the
// engine is built.)
#include "engine/practice.h"

PracticeText practiceText;
KeyStat KeyStats[KEY_STATS_SIZE];

void resetTextPosition() {}
void clearTextCounts() {}
void addTextChar(char*, int16_t, char) {}
void clearKeyTiming() {}
