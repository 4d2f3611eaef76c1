// Keys sent through XTest at a steady, human pace: each press is timed to
// the first DAMAGE event it causes on the program's windows, and the CPU
// the program and the X server spend in each key's slot is added up.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

#include "bench/xbench/xbench.h"

namespace {

const int64_t MS = 1000000;
const int64_t MODIFIER_LEAD_MS = 40;  // a modifier goes down this long before its key

struct ResolvedKey {
    KeyCode code;
    KeyCode modifier;  // 0 for none
};

KeySym keySymOf(const char* name) {
    if (std::strlen(name) == 1) {
        if (name[0] == '\n') return XK_Return;
        return static_cast<KeySym>(static_cast<unsigned char>(name[0]));  // Latin-1 keysyms are the characters
    }
    return XStringToKeysym(name);
}

// A modifier named by the stroke wins. Otherwise Shift is added when the key's unshifted symbol is
// not the one wanted: on a usual layout "A" is found on the key that plainly gives "a", so it gets
// Shift_L, and "a" gets none.
ResolvedKey resolve(const KeyStroke& key) {
    Display* display = xDisplay();
    KeySym symbol = keySymOf(key.name);
    ResolvedKey resolved{XKeysymToKeycode(display, symbol), 0};
    if (key.modifier)
        resolved.modifier = XKeysymToKeycode(display, XStringToKeysym(key.modifier));
    else if (resolved.code && XkbKeycodeToKeysym(display, resolved.code, 0, 0) != symbol)
        resolved.modifier = XKeysymToKeycode(display, XK_Shift_L);
    return resolved;
}

void sendKey(KeyCode code, bool press) {
    XTestFakeKeyEvent(xDisplay(), code, press ? True : False, 0);
    // Unflushed, the event would wait in Xlib's buffer and the send time read after this call
    // would be too early.
    XFlush(xDisplay());
}

}  // namespace

int textKeys(const char* text, KeyStroke* keys, int limit) {
    // The strokes point into this one table, so a second call overwrites the names handed out by
    // the first.
    static char characters[4096][2];
    int count = 0;
    for (; text[count] && count < limit && count < 4096; ++count) {
        characters[count][0] = text[count];
        characters[count][1] = '\0';
        keys[count] = KeyStroke{characters[count], nullptr, true};
    }
    return count;
}

// With intervalMs 200 and holdMs 80, a modifier goes down at -40 ms, the key at 0 and up at 80,
// and the slot closes at 160, where the next begins. The hold plus 45 ms must fit in the interval
// to keep the pace.
void sendKeys(pid_t pid, const KeyStroke* keys, int count, int intervalMs, int holdMs, KeyFigures* figures,
              int drawnWithinMs, unsigned long expected) {
    int64_t interval = intervalMs * MS;
    int64_t hold = holdMs * MS;
    // Under a hold of 80, a limit of 30 waits 30 ms for drawing; 0 or 100 waits the full 80.
    int64_t drawn = drawnWithinMs > 0 && drawnWithinMs < holdMs ? drawnWithinMs * MS : hold;
    int64_t press = nowNs() + MODIFIER_LEAD_MS * MS;
    for (int i = 0; i < count; ++i) {
        ResolvedKey key = resolve(keys[i]);
        // The key's slot runs from its modifier's lead to the next key's.
        pumpEvents(press - MODIFIER_LEAD_MS * MS, false);
        ProcFigures program = readProcFigures(pid);
        ProcFigures server = readProcFigures(xServerPid());
        if (key.modifier) sendKey(key.modifier, true);
        pumpEvents(press, false);
        // Armed after the modifier's lead, so that drawing the modifier causes is not taken for
        // the key's.
        armDamage();
        sendKey(key.code, true);
        int64_t sent = nowNs();
        int64_t damaged = pumpEvents(sent + drawn, true);
        // Read before events are pumped again, as later damage could replace it.
        unsigned long drawnOn = lastDamagedWindow();
        pumpEvents(sent + hold, false);
        sendKey(key.code, false);
        if (key.modifier) {
            pumpEvents(nowNs() + 5 * MS, false);
            sendKey(key.modifier, false);
        }
        // Counted from the real send time, so a late key delays the rest instead of bunching them.
        press = sent + interval;
        pumpEvents(press - MODIFIER_LEAD_MS * MS, false);
        if (!keys[i].timed) continue;
        ProcFigures programAfter = readProcFigures(pid);
        ProcFigures serverAfter = readProcFigures(xServerPid());
        figures->keys += 1;
        figures->programCpuNs += programAfter.cpuNs - program.cpuNs;
        figures->serverCpuNs += serverAfter.cpuNs - server.cpuNs;
        // A missed key stays in the key count and CPU sums but adds no latency.
        if (!damaged) {
            figures->missed += 1;
            continue;
        }
        if (expected && drawnOn != expected) figures->elsewhere += 1;
        if (figures->latencies < static_cast<int>(sizeof figures->latencyUs / sizeof figures->latencyUs[0]))
            figures->latencyUs[figures->latencies++] = (damaged - sent) / 1000;
    }
}

// Returns the moment the press went out, without waiting for any drawing.
int64_t pressKey(pid_t, const char* name) {
    ResolvedKey key = resolve(KeyStroke{name, nullptr, false});
    if (key.modifier) sendKey(key.modifier, true);
    sendKey(key.code, true);
    int64_t sent = nowNs();
    sendKey(key.code, false);
    if (key.modifier) sendKey(key.modifier, false);
    return sent;
}
