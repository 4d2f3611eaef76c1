// The one start of the program's state: every program-wide variable back to
// its starting value, at start-up and wherever the program begins afresh.
#pragma once

void resetProgramState();
