// The two result views of the tutorial, drawn by the main window's paint:
// after a screen its speeds, slow and mistyped keys and a bar per lesson key,
// after a lesson its average speed, accuracy and a point per screen.
#pragma once

#include "platform/platform.h"

// The key chart's columns, in code order: four punctuation keys, then the
// letters, each standing for its capital too.
constexpr const char KEY_CHART_COLUMNS[] = ",.:;abcdefghijklmnopqrstuvwxyz";
constexpr int KEY_CHART_COLUMN_COUNT = sizeof KEY_CHART_COLUMNS - 1;

// Both draw into the typing area of the last paint (typingRect) with the
// device context's font, and leave defaultBrush and defaultTextColour set.
void paintScreenResults(Dc* dc);
void paintLessonResults(Dc* dc);
