// The platform contract: what every platform operation the program relies
// on does, written once and compiled once against each backend
// (test_contract_headless, and test_contract_qt on Qt's offscreen platform,
// and by scripts/displays.sh on X11 with a window manager and on Wayland).
//
// Adding a case: write TEST_P(Contract, WhatItPins) in any tests/contract/*.cpp
// (not in headless/ or qt/). Use platform.h for what the program does and the
// contract:: operations below for what a user, the screen or the clock does;
// the contract window (openContractWindow) logs its messages and paints a
// known scene. Both test programs pick the file up. When a case needs an
// operation that is missing, declare it here and write it in both drivers
// (tests/contract/headless/driver.cpp and tests/contract/qt/driver.cpp);
// where the headless backend is simpler by design (fixed metrics, menus that
// take no keyboard), state in the case what both must share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace contract {

// ---------------------------------------------------------------------------
// The drivers: one per backend.

const char* backendName();  // "headless" or "qt"
void resetBackend();        // before each case: no windows, hooks or faults of the last
void pump();                // run messages, paints and timers until nothing is left

// A key pressed and released as the user does it, delivered wherever the
// keyboard is (the focus, a menu bar, a dialog). A printable virtual key
// ('A'..'Z', '0'..'9', ' ') types its character in lower case.
void pressKey(uint16_t virtualKey, bool control = false);
void typeText(const char* text);  // one pressKey per character (letters, digits, space)
// A key at a place of the keyboard (its position: the evdev code) with the
// state of KEY_SHIFT_DOWN, KEY_CAPS_LOCK_ON and KEY_ALTGR_DOWN, typing
// character (Latin-1) as the desktop's layout gives it, or -1 for a dead key.
void pressKeyAt(int position, int character, LParam state);
// The menu bar from the keyboard. The headless backend's menus take no
// keyboard by design: there, opening a menu does nothing and choosing from
// it is the command itself.
void tapAlt();                               // Alt pressed and released alone
void openMenuAndEscape(char popup);          // Alt+popup, then Esc: the pop-up closes
void chooseByMenuKeys(char popup, char item, uint16_t command);  // Alt+popup, then the item's letter
// The main loop's accelerators for a window of the case's own.
void useAccelerators(Window* window, AccelTable* table);

// Runs act once the next dialog of that template name is up and its loop has
// nothing left to do; act runs inside the dialog's loop.
void whenDialogShown(const char* templateName, std::function<void(Window* dialog)> act);
// The next message box is answered with this button (IDOK, IDYES ...), as
// the user clicks it.
void answerNextMessageBox(int button);

// What the client area shows, the caret aside (the kept pixels on Qt, the
// record of fills, erases and scrolls on the headless backend).
Colour shownPixel(Window* window, int x, int y);

struct CaretView {
    Window* owner;  // null: no caret
    bool visible;
    int x, y;
};
CaretView caretNow();

// The texts on each page of the last print job that wrote pdfFile, in the
// order they read from the top (the headless record of the job; on Qt the
// PDF itself, read with pdftotext, each line with its blanks run together).
std::vector<std::vector<std::string>> pagesPrinted(const std::string& pdfFile);

// What a screen reader reads of a window's parts (the headless record; on
// Qt its accessibility objects), in reading order: the parts other than
// panes by number, then the panes, as a status bar's.
struct PartRead {
    AccessibleRole role;
    std::string name, description, text;
    int caret;
    bool selected, focused;
    std::string value;                     // a pane's figure, "" for none
    int rows, columns;
    std::vector<std::string> headings, cells;  // cells row by row
    bool operator==(const PartRead&) const = default;
};
std::vector<PartRead> partsRead(Window* window);
// The caret moves told of a window's parts so far, with their offsets, and
// the description changes; both counted from the last resetBackend.
std::vector<int> caretMovesTold(Window* window);
int descriptionChangesTold(Window* window);
// The notices told of a window so far, each with the text a reader read as
// it showed (on Qt, the notification's name at its show event), and the
// one showing now, "" for none.
std::vector<std::string> noticesTold(Window* window);
std::string noticeShown(Window* window);
// The client area's name as a reader reads it (on Qt, a main window's
// client area is a panel), and the names it was told as the focus with.
std::string viewRead(Window* window);
std::vector<std::string> viewsTold(Window* window);

void waitMilliseconds(int milliseconds);  // lets the clock run (the headless clock advances)
// The desktop's theme asks for high contrast, or no longer does (on Qt, as
// GNOME sets it: GTK_THEME=HighContrast). Each case starts with it off.
void setDesktopHighContrast(bool on);
bool frameMarginsKnown();                 // a window manager's frame is measurable
// Whether a program places its windows where it moves them. Wayland's
// compositors place every window themselves, by design; there the program
// relies on a dialog being shown as its owner's, which a compositor keeps
// over its owner (shownAsOwnedBy).
bool programPlacesWindows();
// Whether the window system draws the frame outside the window, as a Wayland
// compositor with frames of its own does: the window, and so its client
// area, then spans the whole outer width the program asked for.
bool framedFromOutside();
bool shownAsOwnedBy(Window* dialog, Window* owner);

// ---------------------------------------------------------------------------
// The contract window: a top-level window of the cases' own with a menu
// (CONTRACT_MENU), logging every message and painting SCENE bands.

constexpr uint16_t CMD_OPEN_DIALOG = 100;  // "&Speed" > "&Settings...": opens ContractDLG
constexpr uint16_t CMD_BOX = 101;          // "&Speed" > "&Message": a message box
constexpr uint16_t CMD_CHECKED = 102;      // "&Speed" > "&Beeper": checkable
constexpr uint16_t CMD_GREYED = 103;       // "&Speed" > "&Greyed": starts grey
constexpr uint16_t CMD_EXIT = 104;         // "&File" > "E&xit"
constexpr uint16_t CMD_ACCEL = 105;        // F2 in ACCELERATORS

constexpr int DLG_LIST = 110;
constexpr int DLG_EDIT = 120;    // multi-line, wrapping
constexpr int DLG_OTHER = 130;   // a plain push button; IDOK is the default
constexpr int DLG_NAME = 140;    // single-line edit, the first control
constexpr int DLG_WIDE = 150;    // multi-line, wide enough for far more than a line's characters
constexpr int DLG_SORTED = 160;  // a list box that sorts its entries

extern const ResourceSet CONTRACT_RESOURCES;

struct Logged {
    uint16_t message;
    uint16_t wParam;
    LParam lParam;
};
std::vector<Logged>& logged();  // what the contract window and dialog were sent
int countOf(uint16_t message);
std::vector<uint16_t> commandsLogged();
std::string charsLogged();              // the WM_CHAR the contract window got, in order
std::vector<PaintInfo>& paintsLogged();  // the contract window's paints (paintRect, erase)

// The scene: rows BAND pixels high, each filled with one colour; rows below
// the first HEADER_ROWS move with sceneOffset (the content scrolled by).
constexpr int BAND = 10;
constexpr int HEADER_ROWS = 2;
extern int sceneOffset;
Colour sceneColour(int y);  // the colour a full repaint gives row y now

// A shown contract window of the given outer size with its first paint done
// and the log cleared. ContractDLG ends with the id of the button pressed.
Window* openContractWindow(int outerWidth = 300, int outerHeight = 250);
void closeContractWindow(Window* window);
// What ContractDLG's WM_INITDIALOG returns (TRUE: focus the first control).
extern int dialogInitResult;
// What the last dialogBox and messageBox of the contract window returned.
extern int dialogResult;
extern int boxResult;

}  // namespace contract

// The fixture of every contract case: a fresh backend, and the contract
// window closed afterwards. The parameter names the backend.
class Contract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;
    Window* window = nullptr;  // set by cases that open the contract window
};
