// Students, below the Parts that use them, climbing to the tutorial for a constant.
#include "students/studentfile.h"
#include "tutorial/lessonstate.h"
