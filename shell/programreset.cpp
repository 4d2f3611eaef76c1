// The one start of the program's state: each owning file's reset, in the
// order of the layers. The program runs it first thing at start-up, so a
// second run in the same process starts exactly as the first.
#include "shell/programreset.h"

#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/speech.h"
#include "engine/states.h"
#include "game/game.h"
#include "shell/paint.h"
#include "shell/settings.h"
#include "shell/statusbar.h"
#include "speedtest/customtext.h"
#include "speedtest/resultsview.h"
#include "speedtest/speedtest.h"
#include "students/classview.h"
#include "students/historyview.h"
#include "students/studentdialogs.h"
#include "students/studentfile.h"
#include "tutorial/curriculum.h"
#include "tutorial/keyboard.h"
#include "tutorial/layoutnotice.h"
#include "tutorial/lessonstate.h"

void resetProgramState() {
    resetContext();
    resetPractice();
    resetScoring();
    resetSpeech();
    resetStates();
    resetCurriculum();
    resetKeyboard();
    resetLayoutNotice();
    resetLessonState();
    resetSpeedTest();
    resetCustomText();
    resetResultsView();
    resetStudentFile();
    resetStudentDialogs();
    resetHistoryView();
    resetClassView();
    resetSettings();
    resetStatusBar();
    resetTypingView();
    resetGame();
}
