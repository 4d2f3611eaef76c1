// The keys of the curriculum: index 0 the home keys (finger placement only),
// 1 to 8 the keys each lesson adds. A lesson's keys are entries 1 to n.
#pragma once

constexpr int LESSON_COUNT = 8;

extern const char* const LessonKeys[LESSON_COUNT + 1];
