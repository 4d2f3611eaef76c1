// The shell may include every layer below it, but never a backend.
#include "shell/winproc.h"
#include "game/game.h"
#include "helpprint/print.h"
#include "tutorial/lessonflow.h"
#include "platform/platform.h"
#include "platform/headless/harness.h"
