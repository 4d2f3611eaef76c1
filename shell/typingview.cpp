// The typing view painter. (Placeholder until the engine is built.)
#include "shell/paint.h"

void paintTypingView(Dc*) {}
