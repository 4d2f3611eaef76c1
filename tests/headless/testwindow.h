// A tiny window class and resource set of the backend's own tests: a window
// that logs its messages and paints one line, a dialog with every kind of
// control, a menu and an accelerator table, and a small program of its own
// for the program thread: these tests need nothing of Klavio.
#pragma once

#include <string>
#include <vector>

#include "tests/support/machine_test.h"

namespace testwindow {

constexpr uint16_t CMD_OPEN = 100;     // opens "TestDLG"
constexpr uint16_t CMD_F2 = 200;
constexpr uint16_t CMD_CTRL_O = 300;
constexpr uint16_t CMD_GRAYED = 400;   // grayed item, accelerator F3
constexpr uint16_t CMD_PLAIN = 500;

constexpr int RADIO_A1 = 101, RADIO_A2 = 102, RADIO_B1 = 103, RADIO_B2 = 104;
constexpr int LIST = 110;
constexpr int EDIT_WRAP = 120;    // wraps at 70 pixels: ten 'a' of 7 pixels
constexpr int EDIT_SINGLE = 121;
constexpr int HIDDEN = 130;

extern const ResourceSet RESOURCES;

struct Logged {
    Window* window;
    uint16_t message;
    uint16_t wParam;
    LParam lParam;
    uint64_t time;  // the monotonic clock when it arrived
};
std::vector<Logged>& log();
std::vector<uint16_t> messagesOf(Window* window);  // the logged message numbers of one window
std::vector<uint16_t> commandsOf(Window* window);  // the WM_COMMAND ids it got

// Registers the class and creates a shown window at (10, 10), 300 x 200 outer.
Window* makeWindow();
int runTestDialog(Window* owner);  // dialogBox "TestDLG"; the result

// A program for the machine to run: it opens the test window (its instance
// must be RESOURCES) and runs the message loop until WM_QUIT; closing the
// window ends it with TEST_PROGRAM_EXIT.
constexpr int TEST_PROGRAM_EXIT = 3;
int testProgram(Instance* instance, Instance* previousInstance, int showCommand);

// Collects the failures the backend reports, for tests of those reports;
// ordinary reporting comes back when it goes.
class ExpectedFailures {
public:
    ExpectedFailures();
    ~ExpectedFailures();
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
};

}  // namespace testwindow
