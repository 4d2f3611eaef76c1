// The X benchmark's pieces: the private X server with its window manager,
// the programs under test and their windows, the /proc figures, and keys
// sent through XTest with the delay to the first DAMAGE event they cause.
#pragma once

#include <sys/types.h>

#include <cstdint>

// --- clock and /proc (procstats.cpp) ---------------------------------------

int64_t nowNs();

// CPU time of every thread of a process and its context switches, each
// one a sleep that ended in a wake-up; and how many threads it has.
struct ProcFigures {
    int64_t cpuNs;
    int64_t switches;
    int threads;
};
ProcFigures readProcFigures(pid_t pid);
long peakResidentKb(pid_t pid);

// --- the X server, the window manager, the programs (xserver.cpp) ---------

bool startXServer();  // Xvfb on a free display, openbox on it, and our connection
void stopXServer();
struct _XDisplay* xDisplay();
pid_t xServerPid();
const char* displayName();

// Starts a program on the private display in `folder`, with the settings
// of `environment` (NAME=VALUE, null-ended; may be null) added; the clock
// is read just before the fork, for the time to its first frame.
pid_t launchProgram(const char* const* argv, const char* const* environment, const char* folder, int64_t* startNs);
void endProgram(pid_t pid);

// Events are pumped until `deadlineNs`; with `stopOnDamage` the pump ends at
// the first DAMAGE event on a window of the watched program, whose arrival
// time is returned (0 when none came).
void watchProgram(pid_t pid);
int64_t pumpEvents(int64_t deadlineNs, bool stopOnDamage);
// Empties every watched window's damage and drops the events already sent,
// so that the next DAMAGE event is one that comes after this call.
void armDamage();
// The window of the last DAMAGE event since armDamage (0: none), and the
// area of the box round all that was drawn on a window since then.
unsigned long lastDamagedWindow();
long damagedArea(unsigned long window);
// The largest mapped window of the watched program (0: none) and its size.
unsigned long watchedMainWindow(int* width, int* height);
int watchedWindowsShown();  // mapped windows of the watched program
// The whole screen as a PPM picture.
bool saveScreen(const char* path);
// Gives the watched program's main window the focus; false when it has
// not got it after a moment.
bool focusWatched();

// --- keys through XTest (keys.cpp) ----------------------------------------

// One key: a character of the typed text, or a key name ("Tab", "Escape",
// "Return") with an optional modifier ("Alt_L").
struct KeyStroke {
    const char* name;
    const char* modifier;
    bool timed;  // counted in the figures (navigation keys are not)
};

struct KeyFigures {
    int keys;
    int missed;     // keys that drew nothing within the pace
    int elsewhere;  // keys whose first drawing was not on the window expected
    int64_t programCpuNs;
    int64_t serverCpuNs;
    int64_t latencyUs[4096];  // key press to first damage, one per timed key
    int latencies;
};

// Sends the keys at one every `intervalMs`, each held `holdMs`, and adds
// the figures of the timed ones to `figures`; a key that has drawn nothing
// `drawnWithinMs` after its press drew nothing. With `expected` set, a key
// whose first drawing is on another window is counted as elsewhere.
void sendKeys(pid_t pid, const KeyStroke* keys, int count, int intervalMs, int holdMs, KeyFigures* figures,
              int drawnWithinMs = 0, unsigned long expected = 0);
// Presses and releases one key at once; the time of the press.
int64_t pressKey(pid_t pid, const char* name);
// The characters of `text` as timed keys ('\n' is Return), at most `limit`.
int textKeys(const char* text, KeyStroke* keys, int limit);

// --- the lesson's text (lessontext.cpp) ------------------------------------

// The practice text of the first screen of a new student's first lesson,
// lines joined with '\n', as a fresh Klavio builds it; false when the
// headless run did not get there.
bool firstLessonText(const char* student, char* text, int size);

// --- Wayland (wayland.cpp) ---------------------------------------------------

// A headless Weston of our own on a socket in a folder of its own.
bool startWayland();
void stopWayland();
// Starts a program on it in `folder`: the time to its first committed
// buffer, and its peak memory a moment later; then ends it.
bool startOnWayland(const char* const* argv, const char* const* environment, const char* folder, double* firstFrameMs,
                    long* peakKb);
