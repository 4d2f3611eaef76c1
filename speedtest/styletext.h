// The two builders of speed-test texts: the three built-in warm-up lines and
// a style text file read line by line into the practice text.
#pragma once

#include "platform/files.h"

constexpr int WARM_UP_LINE_COUNT = 3;
extern const char* const WARM_UP_LINES[WARM_UP_LINE_COUNT];

void loadWarmUpText();
// Fills the practice text from an open text file: pieces of at most 79
// characters, at most 100 lines.
void loadStyleText(TextFile* file);
// Leaves the practice text with no lines at the start position.
void clearPracticeText();
