// The line that tells a learner whose desktop layout is not a US one that
// the lessons teach the US key positions, and where to have them taught on
// that keyboard; said while Options > US key positions is off.
#pragma once

constexpr const char* LAYOUT_NOTICE = "US keys taught: Options > US key positions";

// True when the desktop's layout is known, puts keys elsewhere than a US
// keyboard does, and the option is off.
bool isLayoutNoticeDue();
// The Tutorial dialog says it at its first showing in a run: true once,
// then false, while the notice is due.
bool takeTutorialLayoutNotice();
void resetLayoutNotice();
