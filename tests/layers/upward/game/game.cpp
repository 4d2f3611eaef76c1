// The game calling the tutorial that stands beside it.
#include "game/game.h"
#include "tutorial/lessonflow.h"
