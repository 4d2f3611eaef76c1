// Help topics. (Placeholder until help is built.)
#include "helpprint/help.h"

void showHelpTopic(Window*, const char*) {}
