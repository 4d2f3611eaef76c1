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

// Starts a program on the private display in `folder`; the clock is read
// just before the fork, for the time to its first frame.
pid_t launchProgram(const char* const* argv, const char* folder, int64_t* startNs);
void endProgram(pid_t pid);

// Events are pumped until `deadlineNs`; with `stopOnDamage` the pump ends at
// the first DAMAGE event on a window of the watched program, whose arrival
// time is returned (0 when none came).
void watchProgram(pid_t pid);
int64_t pumpEvents(int64_t deadlineNs, bool stopOnDamage);
// Empties every watched window's damage and drops the events already sent,
// so that the next DAMAGE event is one that comes after this call.
void armDamage();
// The largest mapped window of the watched program: its size.
bool watchedWindowSize(int* width, int* height);
int watchedWindowsShown();  // mapped windows of the watched program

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
    int missed;  // keys that drew nothing within the pace
    int64_t programCpuNs;
    int64_t serverCpuNs;
    int64_t latencyUs[4096];  // key press to first damage, one per timed key
    int latencies;
};

// Sends the keys at one every `intervalMs`, each held `holdMs`, and adds
// the figures of the timed ones to `figures`; a key that has drawn nothing
// `drawnWithinMs` after its press drew nothing.
void sendKeys(pid_t pid, const KeyStroke* keys, int count, int intervalMs, int holdMs, KeyFigures* figures,
              int drawnWithinMs = 0);
// The characters of `text` as timed keys ('\n' is Return), at most `limit`.
int textKeys(const char* text, KeyStroke* keys, int limit);
