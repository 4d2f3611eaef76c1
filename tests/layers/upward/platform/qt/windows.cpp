// A backend that reaches into the program.
#include "platform/platform.h"
#include "shell/winproc.h"
