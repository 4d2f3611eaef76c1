// The key sets of the eight lessons, upper case; a letter stands for both cases.
#include "tutorial/lessonkeys.h"

const char* const LessonKeys[LESSON_COUNT + 1] = {
    "ASDFJKL;",  // home keys
    "ERDFUIJK",  // lesson 1
    "CVM",       // lesson 2
    "ASL;",      // lesson 3
    "TYGH",      // lesson 4
    "QWOP",      // lesson 5
    "BN,.",      // lesson 6
    "ZX",        // lesson 7
    ":",         // lesson 8
};
