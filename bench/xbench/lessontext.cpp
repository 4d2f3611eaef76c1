// The text of a new student's first lesson screen, learnt by running the
// same steps on the headless backend: the rand sequence is never seeded, so
// a fresh Klavio on the display builds the same screen, and its keys can be
// typed right there, each one scored as the lesson's.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/xbench/xbench.h"
#include "engine/practice.h"
#include "platform/headless/harness.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "tests/support/klavio_program.h"

bool firstLessonText(const char* student, char* text, int size) {
    char home[PATH_MAX];
    if (!getcwd(home, sizeof home)) return false;
    headless::reset();
    klaviotest::useKlavio();
    bool failed = false;
    headless::setFailureHandler([&failed](const std::string& why) {
        std::fprintf(stderr, "xbench: the lesson's text was not learnt: %s\n", why.c_str());
        failed = true;
    });
    bool started = headless::startProgram();
    if (started) {
        headless::pressKey(VK_F2);
        std::string name(student);
        headless::onDialog("NewStudentDLG", [name](headless::DialogDriver& d) {
            d.setText(ID_STUDENT_NAME, name);
            headless::answerMessageBox(IDOK);
            d.click(IDOK);
        });
        headless::onDialog("TutorialDLG", [](headless::DialogDriver& d) { d.click(IDOK); });
        headless::chooseCommand(IDM_NEW);
    }
    int used = 0;
    text[0] = '\0';
    for (int i = 0; started && i < practiceText.lineCount && used < size - 1; ++i) {
        int n = std::snprintf(text + used, static_cast<size_t>(size - used), "%s%s", i > 0 ? "\n" : "",
                              practiceText.lines[i]);
        used = std::min(size - 1, used + n);
    }
    headless::reset();
    headless::setFailureHandler([](const std::string&) {});
    bool back = chdir(home) == 0;
    return started && !failed && back && used > 0;
}
