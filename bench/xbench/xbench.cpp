// The X benchmark: Klavio beside the least a Qt Widgets typing screen can
// do, on a private Xvfb with openbox. The programs run side by side and take
// the keys in turns, a burst each, so that a change of the machine's load
// falls on all of them alike; each ratio is given with its spread over the
// turns. Start to first frame (start by start, in turn), CPU per key of the
// program and the X server, key to first damage, idle cost, and peak memory
// in each of Klavio's views, every phase in a fresh folder and checked to
// have reached the screen it means. Figures are reported, never judged by
// a test.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/xbench/xbench.h"

namespace {

const int64_t MS = 1000000;
const int MAX_KEYS = 4096;
const int MAX_TURNS = 20;
const int MAX_CONTENDERS = 8;
const int MAX_VARIANTS = 4;
const char STUDENT[] = "Bench";

// The warm-up lines Klavio offers from its Speed Test dialog; typed right,
// each key advances and draws, as a student's would.
const char WARM_UP_TEXT[] =
    "The quick brown fox jumps over the lazy dog.\n"
    "The five boxing wizards jump quickly.\n"
    "When you're warmed up enough you can hit ESC to abort this...";

struct Options {
    int starts = 9;
    int turns = 6;
    int burst = 20;
    int intervalMs = 120;
    int holdMs = 40;
    int idleSeconds = 3;
    int gameKeys = 260;
    char klavio[PATH_MAX];
    char minimal[PATH_MAX];
    char data[PATH_MAX];
    const char* variants[MAX_VARIANTS];  // NAME=VALUE for a second Klavio each
    int variantCount = 0;
    char callgrind[PATH_MAX];  // a folder: instructions per key under callgrind instead
    const char* only = nullptr;  // under callgrind, this program alone
    const char* settings[MAX_VARIANTS];  // Klavio's options, each set from its menu in a Klavio of its own
    int settingCount = 0;
    int classSize = 10000;  // students in the class report's folder; 0: no class report
    int waylandStarts = 0;  // starts of each program on a headless Weston
};

// Klavio's options as the benchmark sets them: the Options menu's keys.
struct Setting {
    const char* name;
    KeyStroke keys[3];
    bool atNextStart;  // takes effect when Klavio starts again
};
const Setting SETTINGS[] = {
    {"us-keys", {{"o", "Alt_L", false}, {"u", nullptr, false}, {nullptr, nullptr, false}}, false},
    {"high-contrast", {{"o", "Alt_L", false}, {"h", nullptr, false}, {nullptr, nullptr, false}}, false},
    {"large-text", {{"o", "Alt_L", false}, {"l", nullptr, false}, {"2", nullptr, false}}, true},
};

const Setting* findSetting(const char* name) {
    for (const Setting& setting : SETTINGS)
        if (std::strcmp(setting.name, name) == 0) return &setting;
    return nullptr;
}

// One program in the race: how it is started and reached, and what it showed.
struct Contender {
    char name[64];
    bool klavio;
    const char* flags[3];        // the minimal program's, after its size
    const char* environment[2];  // one NAME=VALUE, or none
    const Setting* setting;      // an option set from the menu before typing, or none
    pid_t pid;
    unsigned long window;
    int nextKey;
    int focusLost;
    double startMs[64];
    int starts;
    KeyFigures turns[MAX_TURNS];
    KeyFigures typing;
    int64_t idleCpuNs, idleSwitches, idleNs;
    int idleThreads;
    long peakKb;
    double waylandStartMs[64];
    int waylandStarts;
    long waylandPeakKb;
};

// Memory after reaching each of Klavio's views, in its own process.
struct ViewPeak {
    const char* view;
    long kb;
    bool reached;
};

Options options;
Contender contenders[MAX_CONTENDERS];
int contenderCount = 0;
Contender* klavio = nullptr;  // the first, the program as delivered
Contender* bare = nullptr;    // the minimal program
Contender* caret = nullptr;   // the minimal program with a caret
Contender* floorProgram = nullptr;  // with Klavio's menus and a dialog: the toolkit's floor
KeyFigures klavioDialog, floorDialog, klavioGame, klavioLesson, classKeys;
double classOpenMs = 0;
ViewPeak views[8];
int viewCount = 0;
bool lessonScored = false;
bool printWritten = false;
int minimalWidth = 560, minimalHeight = 380;
char folders[32][PATH_MAX];
int folderCount = 0;
KeyStroke warmUpKeys[MAX_KEYS];
int warmUpCount = 0;

void usage() {
    std::fprintf(stderr,
                 "usage: xbench [--starts N] [--turns N] [--burst N] [--interval MS] [--idle S] [--game-keys N]\n"
                 "              [--variant NAME=VALUE]... [--klavio PATH] [--minimal PATH] [--data FOLDER]\n"
                 "              [--option us-keys|high-contrast|large-text]... [--class N] [--wayland STARTS]\n"
                 "              [--callgrind FOLDER [--only PROGRAM]]\n");
    std::exit(2);
}

void besideSelf(const char* name, char* path) {
    char self[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    char* slash = length > 0 ? std::strrchr(self, '/') : nullptr;
    if (slash) *slash = '\0';
    std::snprintf(path, PATH_MAX, "%s/%s", slash ? self : ".", name);
}

void readOptions(int argc, char** argv) {
    besideSelf("klavio", options.klavio);
    besideSelf("xbench_minimal", options.minimal);
    std::snprintf(options.data, sizeof options.data, "%s/data", KLAVIO_SOURCE_DIR);
    for (int i = 1; i < argc; ++i) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) usage();
        if (std::strcmp(argv[i], "--starts") == 0) options.starts = std::clamp(std::atoi(value), 1, 64);
        else if (std::strcmp(argv[i], "--turns") == 0) options.turns = std::clamp(std::atoi(value), 0, MAX_TURNS);
        else if (std::strcmp(argv[i], "--burst") == 0) options.burst = std::clamp(std::atoi(value), 1, 140);
        else if (std::strcmp(argv[i], "--interval") == 0) options.intervalMs = std::clamp(std::atoi(value), 60, 2000);
        else if (std::strcmp(argv[i], "--idle") == 0) options.idleSeconds = std::clamp(std::atoi(value), 1, 60);
        else if (std::strcmp(argv[i], "--game-keys") == 0) options.gameKeys = std::clamp(std::atoi(value), 0, 2000);
        else if (std::strcmp(argv[i], "--variant") == 0 && std::strchr(value, '=') &&
                 options.variantCount < MAX_VARIANTS)
            options.variants[options.variantCount++] = value;
        else if (std::strcmp(argv[i], "--option") == 0 && findSetting(value) && options.settingCount < MAX_VARIANTS)
            options.settings[options.settingCount++] = value;
        else if (std::strcmp(argv[i], "--wayland") == 0) options.waylandStarts = std::clamp(std::atoi(value), 0, 64);
        else if (std::strcmp(argv[i], "--class") == 0) options.classSize = std::clamp(std::atoi(value), 0, 100000);
        else if (std::strcmp(argv[i], "--callgrind") == 0) std::snprintf(options.callgrind, PATH_MAX, "%s", value);
        else if (std::strcmp(argv[i], "--only") == 0) options.only = value;
        else if (std::strcmp(argv[i], "--klavio") == 0) std::snprintf(options.klavio, PATH_MAX, "%s", value);
        else if (std::strcmp(argv[i], "--minimal") == 0) std::snprintf(options.minimal, PATH_MAX, "%s", value);
        else if (std::strcmp(argv[i], "--data") == 0) std::snprintf(options.data, PATH_MAX, "%s", value);
        else usage();
        ++i;
    }
    // The warm-up text holds about 140 keys: the turns share them out.
    options.burst = std::min(options.burst, 140 / std::max(options.turns, 1));
}

Contender* addContender(const char* name, bool isKlavio, const char* environment) {
    Contender* c = &contenders[contenderCount++];
    *c = Contender{};
    std::snprintf(c->name, sizeof c->name, "%s", name);
    c->klavio = isKlavio;
    c->environment[0] = environment;
    return c;
}

void makeContenders() {
    klavio = addContender("klavio", true, nullptr);
    for (int i = 0; i < options.variantCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "klavio %s", options.variants[i]);
        addContender(name, true, options.variants[i]);
    }
    for (int i = 0; i < options.settingCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "klavio %s", options.settings[i]);
        addContender(name, true, nullptr)->setting = findSetting(options.settings[i]);
    }
    bare = addContender("minimal", false, nullptr);
    caret = addContender("minimal+caret", false, nullptr);
    caret->flags[0] = "--caret";
    floorProgram = addContender("floor", false, nullptr);
    floorProgram->flags[0] = "--caret";
    floorProgram->flags[1] = "--menus";
}

// Every Klavio phase runs in a folder of its own holding copies of the
// delivered files, so that nothing one phase wrote meets the next.
const char* freshFolder() {
    if (folderCount == 32) return nullptr;
    char* folder = folders[folderCount];
    std::snprintf(folder, PATH_MAX, "/tmp/xbench-XXXXXX");
    if (!mkdtemp(folder)) return nullptr;
    ++folderCount;
    char command[3 * PATH_MAX];
    std::snprintf(command, sizeof command, "cp '%s'/* '%s'/", options.data, folder);
    return std::system(command) == 0 ? folder : nullptr;
}

void removeFolders() {
    for (int i = 0; i < folderCount; ++i) {
        char command[PATH_MAX + 16];
        std::snprintf(command, sizeof command, "rm -rf '%.4000s'", folders[i]);
        if (std::system(command) != 0) std::fprintf(stderr, "xbench: %s is left behind\n", folders[i]);
    }
}

// A results log of a few tests, so that the results display and its print
// have something to show; the log's records are fixed-size lines.
bool writeResultsLog(const char* folder) {
    char path[PATH_MAX + 16];
    std::snprintf(path, sizeof path, "%s/RESULTS", folder);
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    for (int k = 0; k < 40; ++k) {
        char record[80] = {};
        std::snprintf(record, sizeof record, "General\t%d\t97%%\t  Mar 05 1995 14:07  %s\n", 30 + k % 20, STUDENT);
        std::fwrite(record, 1, sizeof record, file);
    }
    return std::fclose(file) == 0;
}

bool fileHasBytes(const char* folder, const char* name) {
    char path[PATH_MAX + 64];
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
    struct stat info {};
    return stat(path, &info) == 0 && info.st_size > 0;
}

void fileNameOf(const Contender* c, char* name, int size);

pid_t startProgram(Contender* c, const char* folder, double* firstFrameMs) {
    char width[16], height[16];
    std::snprintf(width, sizeof width, "%d", minimalWidth);
    std::snprintf(height, sizeof height, "%d", minimalHeight);
    const char* klavioArgs[] = {options.klavio, nullptr};
    const char* minimalArgs[] = {options.minimal, width, height, c->flags[0], c->flags[1], nullptr};
    const char* const* args = c->klavio ? klavioArgs : minimalArgs;
    // Under callgrind the program counts nothing until it is told to.
    char outFile[2 * PATH_MAX], name[64];
    fileNameOf(c, name, sizeof name);
    std::snprintf(outFile, sizeof outFile, "--callgrind-out-file=%.4000s/%s.%%p", options.callgrind, name);
    const char* counted[12] = {"/usr/bin/valgrind", "--tool=callgrind", "--instr-atstart=no", outFile};
    if (options.callgrind[0]) {
        for (int i = 0; args[i] && i < 7; ++i) counted[4 + i] = args[i];
        args = counted;
    }
    // Settings go to the folder too, never to the user's own.
    char config[PATH_MAX + 32];
    std::snprintf(config, sizeof config, "XDG_CONFIG_HOME=%s/.config", folder);
    const char* environment[] = {config, c->environment[0], nullptr};
    int64_t start = 0;
    pid_t pid = launchProgram(args, environment, folder, &start);
    if (pid <= 0) return -1;
    watchProgram(pid);
    int64_t frame = pumpEvents(nowNs() + (options.callgrind[0] ? 120000 : 15000) * MS, true);
    if (!frame) {
        std::fprintf(stderr, "xbench: %s showed no frame\n", c->name);
        endProgram(pid);
        return -1;
    }
    if (firstFrameMs) *firstFrameMs = static_cast<double>(frame - start) / 1e6;
    return pid;
}

// With XBENCH_SHOTS set to a folder, the screen after each phase is kept
// there, to see that the keys went where they should.
void takeScreenshot(const char* name) {
    const char* shots = std::getenv("XBENCH_SHOTS");
    if (!shots) return;
    char path[2 * PATH_MAX];
    std::snprintf(path, sizeof path, "%s/%s.ppm", shots, name);
    if (!saveScreen(path)) std::fprintf(stderr, "xbench: no screenshot %s\n", name);
}

// With XBENCH_SHOTS set, the program's memory map is kept there too when
// its peak memory is read, to see what the memory is.
void keepMemoryMap(pid_t pid, const char* name) {
    const char* shots = std::getenv("XBENCH_SHOTS");
    if (!shots) return;
    char command[2 * PATH_MAX];
    std::snprintf(command, sizeof command, "cp /proc/%d/smaps '%s/%s.smaps'", static_cast<int>(pid), shots, name);
    if (std::system(command) != 0) std::fprintf(stderr, "xbench: no memory map %s\n", name);
}

// Under callgrind every program runs many times slower: the waits for a
// menu or a dialog to come up are stretched alike.
int slowness() { return options.callgrind[0] ? 8 : 1; }

void settle(int ms) { pumpEvents(nowNs() + static_cast<int64_t>(ms) * slowness() * MS, false); }

void sendUntimed(pid_t pid, const char* name, const char* modifier) {
    KeyStroke key{name, modifier, false};
    KeyFigures ignored{};
    sendKeys(pid, &key, 1, 250 * slowness(), options.holdMs, &ignored);
}

void notePeak(pid_t pid, const char* view, bool reached) {
    if (viewCount == static_cast<int>(sizeof views / sizeof views[0])) return;
    views[viewCount++] = ViewPeak{view, peakResidentKb(pid), reached};
    keepMemoryMap(pid, view);
}

// From the opening screen to the warm-up's typing screen: Speed, Start
// test, and Enter on the dialog's first button, Warm Up. The floor program
// is taken the same way.
void openWarmUp(pid_t pid) {
    sendUntimed(pid, "s", "Alt_L");
    sendUntimed(pid, "s", nullptr);
    settle(300);
    sendUntimed(pid, "Return", nullptr);
    settle(500);
}

// --- start-up, start by start in turn ----------------------------------------

bool runStarts() {
    const char* folder = freshFolder();
    if (!folder) return false;
    for (int i = 0; i < options.starts; ++i) {
        for (int k = 0; k < contenderCount; ++k) {
            Contender* c = &contenders[k];
            double ms = 0;
            pid_t pid = startProgram(c, folder, &ms);
            if (pid <= 0) return false;
            // The minimal programs take the size of Klavio's window.
            if (c == klavio && i == 0) {
                settle(100);
                watchedMainWindow(&minimalWidth, &minimalHeight);
            }
            c->startMs[c->starts++] = ms;
            endProgram(pid);
            settle(150);
        }
    }
    return true;
}

// --- typing, burst by burst in turn ------------------------------------------

bool bringUp(Contender* c) {
    const char* folder = c->klavio ? freshFolder() : folders[0];
    if (!folder) return false;
    c->pid = startProgram(c, folder, nullptr);
    if (c->pid <= 0) return false;
    settle(500);
    focusWatched();
    // An option can lay the whole window out anew: each key is given time.
    // One that says it takes effect at the next start (its message box
    // answered) has Klavio started again in the same folder.
    for (int i = 0; c->setting && i < 3 && c->setting->keys[i].name; ++i) {
        sendUntimed(c->pid, c->setting->keys[i].name, c->setting->keys[i].modifier);
        settle(1000);
    }
    if (c->setting && watchedWindowsShown() > 1) {
        sendUntimed(c->pid, "Return", nullptr);
        settle(500);
    }
    if (c->setting && c->setting->atNextStart) {
        endProgram(c->pid);
        c->pid = startProgram(c, folder, nullptr);
        if (c->pid <= 0) return false;
        settle(500);
        focusWatched();
    }
    if (c != bare && c != caret) openWarmUp(c->pid);
    c->window = watchedMainWindow(nullptr, nullptr);
    return c->window != 0;
}

void sendBurst(Contender* c, int turn) {
    watchProgram(c->pid);
    if (!focusWatched()) c->focusLost += 1;
    settle(200);
    int count = std::min(options.burst, warmUpCount - c->nextKey);
    KeyFigures* figures = &c->turns[turn];
    sendKeys(c->pid, warmUpKeys + c->nextKey, count, options.intervalMs, options.holdMs, figures, 0, c->window);
    c->nextKey += count;
    KeyFigures& pooled = c->typing;
    pooled.keys += figures->keys;
    pooled.missed += figures->missed;
    pooled.elsewhere += figures->elsewhere;
    pooled.programCpuNs += figures->programCpuNs;
    pooled.serverCpuNs += figures->serverCpuNs;
    for (int i = 0; i < figures->latencies && pooled.latencies < MAX_KEYS; ++i)
        pooled.latencyUs[pooled.latencies++] = figures->latencyUs[i];
}

void measureIdle(Contender* c) {
    watchProgram(c->pid);
    settle(1000);
    ProcFigures before = readProcFigures(c->pid);
    int64_t start = nowNs();
    settle(options.idleSeconds * 1000);
    ProcFigures after = readProcFigures(c->pid);
    c->idleNs += nowNs() - start;
    c->idleCpuNs += after.cpuNs - before.cpuNs;
    c->idleSwitches += after.switches - before.switches;
    c->idleThreads = std::max(c->idleThreads, after.threads);
}

// Keys through the Speed Test dialog: Esc in Klavio's typing screen brings
// it back (the floor's is opened from the menu), Tab walks its buttons, Esc
// cancels, and after the menu has opened it again Enter on Warm Up starts
// typing. The keys that open the dialog are not timed: the floor has no
// such key, and the Tab, Esc and Enter keys inside are compared.
void typeThroughDialog(pid_t pid, KeyFigures* figures, bool isKlavio) {
    KeyStroke keys[64];
    int count = 0;
    for (int cycle = 0; cycle < 4; ++cycle) {
        if (isKlavio) {
            keys[count++] = KeyStroke{"Escape", nullptr, false};
        } else {
            keys[count++] = KeyStroke{"s", "Alt_L", false};
            keys[count++] = KeyStroke{"s", nullptr, false};
        }
        for (int tab = 0; tab < 3; ++tab) keys[count++] = KeyStroke{"Tab", nullptr, true};
        keys[count++] = KeyStroke{"Escape", nullptr, true};
        keys[count++] = KeyStroke{"s", "Alt_L", false};
        keys[count++] = KeyStroke{"s", nullptr, false};
        for (int tab = 0; tab < 4; ++tab) keys[count++] = KeyStroke{"Tab", nullptr, true};
        keys[count++] = KeyStroke{"Return", nullptr, true};
    }
    sendKeys(pid, keys, count, std::max(options.intervalMs, 200), options.holdMs, figures);
}

bool runTyping() {
    for (int k = 0; k < contenderCount; ++k)
        if (!bringUp(&contenders[k])) return false;
    for (int turn = 0; turn < options.turns; ++turn)
        for (int k = 0; k < contenderCount; ++k) sendBurst(&contenders[(k + turn) % contenderCount], turn);
    for (int k = 0; k < contenderCount; ++k) {
        Contender* c = &contenders[k];
        watchProgram(c->pid);
        char shot[96];
        std::snprintf(shot, sizeof shot, "%.60s-typing", c->name);
        focusWatched();
        takeScreenshot(shot);
        measureIdle(c);
        c->peakKb = peakResidentKb(c->pid);
        keepMemoryMap(c->pid, shot);
        if (c == klavio) notePeak(c->pid, "speed test", c->typing.missed == 0 && c->typing.elsewhere == 0);
    }
    watchProgram(floorProgram->pid);
    focusWatched();
    typeThroughDialog(floorProgram->pid, &floorDialog, false);
    takeScreenshot("floor-dialog");
    floorProgram->peakKb = std::max(floorProgram->peakKb, peakResidentKb(floorProgram->pid));
    keepMemoryMap(floorProgram->pid, "floor-dialog");
    for (int k = 0; k < contenderCount; ++k) endProgram(contenders[k].pid);
    settle(200);
    return true;
}

// --- Klavio's other screens, each in a fresh process and folder -------------

pid_t startKlavioIn(const char* folder) {
    pid_t pid = folder ? startProgram(klavio, folder, nullptr) : -1;
    if (pid <= 0) return -1;
    settle(500);
    focusWatched();
    return pid;
}

bool runDialog() {
    pid_t pid = startKlavioIn(freshFolder());
    if (pid <= 0) return false;
    openWarmUp(pid);
    typeThroughDialog(pid, &klavioDialog, true);
    takeScreenshot("klavio-dialog");
    endProgram(pid);
    settle(200);
    return true;
}

// The game shows one capital letter at a time and takes only that one: the
// letters are tried in turn, at a quick pace, and a letter counts as drawn
// when the game's own drawing follows within a few milliseconds (its clock
// draws every 100 ms besides). A game that ends asks whether to play
// again: Enter, Yes.
bool runGame() {
    pid_t pid = startKlavioIn(freshFolder());
    if (pid <= 0) return false;
    static char letters[26][2];
    sendUntimed(pid, "g", "Alt_L");
    sendUntimed(pid, "s", nullptr);
    settle(300);
    sendUntimed(pid, "Return", nullptr);
    settle(300);
    for (int i = 0; i < options.gameKeys; ++i) {
        if (watchedWindowsShown() > 1) {
            sendUntimed(pid, "Return", nullptr);
            settle(300);
        }
        letters[i % 26][0] = static_cast<char>('a' + i % 26);
        KeyStroke key{letters[i % 26], nullptr, true};
        sendKeys(pid, &key, 1, 100, 30, &klavioGame, 5);
    }
    takeScreenshot("klavio-game");
    endProgram(pid);
    settle(200);
    return true;
}

// A view opened from a menu (Alt and the menu's letter, then the item's);
// its memory is noted, and Esc (or Enter on a message box) leaves it.
void visitView(pid_t pid, const char* menu, const char* item, const char* view) {
    sendUntimed(pid, menu, "Alt_L");
    sendUntimed(pid, item, nullptr);
    settle(1500);
    bool shown = watchedWindowsShown() > 1;
    char shot[64];
    std::snprintf(shot, sizeof shot, "klavio-%s", view);
    takeScreenshot(shot);
    notePeak(pid, view, shown);
    sendUntimed(pid, "Escape", nullptr);
    settle(400);
    if (watchedWindowsShown() > 1) sendUntimed(pid, "Return", nullptr);
    settle(300);
}

// A new student's first lesson screen, its text learnt beforehand: the
// beeper off (F2), File, New, the name, Enter; Enter on the confirmation
// and Enter on the Tutorial dialog's Continue. Every key is the one the
// lesson expects, so the last one ends the screen and the screen's results
// are drawn over the whole window: that shows the keys were scored in the
// lesson. Then the history, the results display and the results printed
// (to results.pdf, the folder having no printer), each noted for memory.
bool runLesson() {
    static char text[MAX_KEYS];
    if (!firstLessonText(STUDENT, text, sizeof text)) return false;
    const char* folder = freshFolder();
    if (!folder || !writeResultsLog(folder)) return false;
    pid_t pid = startKlavioIn(folder);
    if (pid <= 0) return false;
    sendUntimed(pid, "F2", nullptr);
    sendUntimed(pid, "f", "Alt_L");
    sendUntimed(pid, "n", nullptr);
    settle(300);
    for (const char* c = STUDENT; *c; ++c) {
        char name[2] = {*c, '\0'};
        sendUntimed(pid, name, nullptr);
    }
    sendUntimed(pid, "Return", nullptr);
    settle(400);
    sendUntimed(pid, "Return", nullptr);
    settle(400);
    sendUntimed(pid, "Return", nullptr);
    settle(600);
    static KeyStroke keys[MAX_KEYS];
    int count = textKeys(text, keys, MAX_KEYS);
    int width = 0, height = 0;
    unsigned long window = watchedMainWindow(&width, &height);
    sendKeys(pid, keys, count - 1, options.intervalMs, options.holdMs, &klavioLesson, 0, window);
    // The last key: the screen's end draws its results over the window.
    armDamage();
    KeyFigures last{};
    sendKeys(pid, keys + count - 1, 1, options.intervalMs, options.holdMs, &last, 0, window);
    settle(800);
    lessonScored = damagedArea(window) * 2 >= static_cast<long>(width) * height;
    takeScreenshot("klavio-lesson");
    notePeak(pid, "lesson", lessonScored && klavioLesson.elsewhere == 0);
    sendUntimed(pid, "Return", nullptr);  // to the Tutorial dialog of screen 2
    settle(400);
    sendUntimed(pid, "Escape", nullptr);
    settle(400);
    visitView(pid, "t", "h", "history");
    visitView(pid, "s", "r", "results");
    sendUntimed(pid, "s", "Alt_L");
    sendUntimed(pid, "p", nullptr);
    for (int waited = 0; waited < 5000 && !printWritten; waited += 250) {
        settle(250);
        printWritten = fileHasBytes(folder, "results.pdf");
    }
    settle(500);
    if (watchedWindowsShown() > 1) sendUntimed(pid, "Return", nullptr);
    takeScreenshot("klavio-print");
    notePeak(pid, "a print", printWritten);
    endProgram(pid);
    settle(200);
    return true;
}

// A class of students, each a student file with a few lessons, in the
// layout of the student history file.
bool writeClass(const char* folder, int students) {
    for (int i = 0; i < students; ++i) {
        char path[PATH_MAX + 32];
        std::snprintf(path, sizeof path, "%s/@@%06d", folder, i);
        unsigned char bytes[10 + 31 + 3 * 10] = {1, 0, 1, 0, 6, 0, 30, 0, 1, 0};
        std::snprintf(reinterpret_cast<char*>(bytes + 10), 31, "Student %d", (i * 7919) % students);
        for (int r = 0; r < 3; ++r) {
            const unsigned char record[10] = {1, 0, 30, 0, 95, 0, 0, 0, 0, 0x40};
            std::memcpy(bytes + 41 + 10 * r, record, sizeof record);
        }
        FILE* file = std::fopen(path, "wb");
        if (!file) return false;
        bool written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
        if (std::fclose(file) != 0 || !written) return false;
    }
    return true;
}

// The class report over a folder of many students: File, Class report,
// the time from the key to the report's first drawing, then keys that
// scroll it (Down, Page Down, Up), and its memory.
bool runClassReport() {
    const char* folder = freshFolder();
    if (!folder || !writeClass(folder, options.classSize)) return false;
    pid_t pid = startKlavioIn(folder);
    if (pid <= 0) return false;
    unsigned long main = watchedMainWindow(nullptr, nullptr);
    sendUntimed(pid, "f", "Alt_L");
    armDamage();
    int64_t sent = pressKey(pid, "c");
    int64_t drawn = 0;
    for (int64_t deadline = sent + 30000 * MS; !drawn && nowNs() < deadline;) {
        int64_t at = pumpEvents(deadline, true);
        if (at && lastDamagedWindow() != main) drawn = at;
    }
    classOpenMs = drawn ? static_cast<double>(drawn - sent) / 1e6 : -1;
    settle(500);
    unsigned long report = watchedWindowsShown() > 1 ? lastDamagedWindow() : 0;
    KeyStroke keys[40];
    int count = 0;
    for (int i = 0; i < 15; ++i) keys[count++] = KeyStroke{"Down", nullptr, true};
    for (int i = 0; i < 10; ++i) keys[count++] = KeyStroke{"Next", nullptr, true};
    for (int i = 0; i < 15; ++i) keys[count++] = KeyStroke{"Up", nullptr, true};
    sendKeys(pid, keys, count, options.intervalMs, options.holdMs, &classKeys, 0, report);
    takeScreenshot("klavio-class-report");
    notePeak(pid, "class report", report != 0 && classKeys.missed < classKeys.keys);
    endProgram(pid);
    settle(200);
    return true;
}

// --- start-up and memory on Wayland ------------------------------------------

// Each program started in turn on a headless Weston (an option set from the
// menu needs keys, which are not sent there: those Klavios are left out).
bool runWayland() {
    if (!startWayland()) {
        std::fprintf(stderr, "xbench: weston --backend=headless-backend.so did not come up\n");
        stopWayland();
        return false;
    }
    const char* folder = freshFolder();
    char width[16], height[16];
    std::snprintf(width, sizeof width, "%d", minimalWidth);
    std::snprintf(height, sizeof height, "%d", minimalHeight);
    bool ok = folder != nullptr;
    for (int i = 0; ok && i < options.waylandStarts; ++i) {
        for (int k = 0; k < contenderCount; ++k) {
            Contender* c = &contenders[k];
            if (c->setting) continue;
            const char* klavioArgs[] = {options.klavio, nullptr};
            const char* minimalArgs[] = {options.minimal, width, height, c->flags[0], c->flags[1], nullptr};
            double ms = 0;
            long kb = 0;
            char config[PATH_MAX + 32];
            std::snprintf(config, sizeof config, "XDG_CONFIG_HOME=%s/.config", folder);
            const char* environment[] = {config, c->environment[0], nullptr};
            if (!startOnWayland(c->klavio ? klavioArgs : minimalArgs, environment, folder, &ms, &kb)) {
                std::fprintf(stderr, "xbench: %s showed no frame on Wayland\n", c->name);
                ok = false;
                break;
            }
            c->waylandStartMs[c->waylandStarts++] = ms;
            c->waylandPeakKb = std::max(c->waylandPeakKb, kb);
        }
    }
    stopWayland();
    return ok;
}

// --- instructions per key under callgrind ------------------------------------

// A program's name as part of a file name.
void fileNameOf(const Contender* c, char* name, int size) {
    std::snprintf(name, static_cast<size_t>(size), "%.60s", c->name);
    for (char* p = name; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '+' && *p != '-') *p = '_';
}

// The instructions a program ran, from the summary of each of its dumps.
long long instructionsOf(const Contender* c) {
    char name[64], command[2 * PATH_MAX];
    fileNameOf(c, name, sizeof name);
    std::snprintf(command, sizeof command, "cat '%.4000s/%s.%d'* 2>/dev/null | sed -n 's/^totals: *//p'",
                  options.callgrind, name, static_cast<int>(c->pid));
    FILE* pipe = popen(command, "r");
    if (!pipe) return 0;
    long long total = 0, value = 0;
    while (std::fscanf(pipe, "%lld", &value) == 1) total += value;
    pclose(pipe);
    return total;
}

bool callgrindControl(const char* what, pid_t pid) {
    char command[128];
    std::snprintf(command, sizeof command, "callgrind_control %s %d >/dev/null 2>&1", what, static_cast<int>(pid));
    return std::system(command) == 0;
}

// Each program in turn under callgrind, in its typing screen: the
// instructions of the same warm-up keys, after as many keys uncounted (so
// that the glyphs are in the font caches, as they soon are for a student),
// at a pace slow enough for the
// simulated processor that each key is drawn before the next, and quicker
// than the caret's blink, which a moved caret starts again.
bool runCallgrind() {
    // The warm-up's last key ends it (and opens the next dialog): no half reaches it.
    const int keys = std::min(options.burst * std::max(options.turns, 1), (warmUpCount - 1) / 2);
    double perKey[MAX_CONTENDERS] = {};
    int missed[MAX_CONTENDERS] = {};
    for (int k = 0; k < contenderCount; ++k) {
        Contender* c = &contenders[k];
        if (options.only && std::strcmp(options.only, c->name) != 0) continue;
        if (!bringUp(c)) return false;
        focusWatched();
        settle(300);
        KeyFigures figures{};
        sendKeys(c->pid, warmUpKeys, keys, 300, 60, &figures, 0, c->window);
        figures = KeyFigures{};
        if (!callgrindControl("-i on", c->pid)) return false;
        sendKeys(c->pid, warmUpKeys + keys, keys, 300, 60, &figures, 0, c->window);
        pumpEvents(nowNs() + 300 * MS, false);
        callgrindControl("-i off", c->pid);
        callgrindControl("-d", c->pid);
        settle(300);
        perKey[k] = static_cast<double>(instructionsOf(c)) / keys;
        missed[k] = figures.missed;
        endProgram(c->pid);
        settle(100);
    }
    double yardstick = perKey[caret - contenders];
    std::printf("\nInstructions per key under callgrind (%d warm-up keys, one every 300 ms; dumps in %s):\n", keys,
                options.callgrind);
    std::printf("  %-28s %12s %16s %14s\n", "program", "per key", "/ minimal+caret", "drew nothing");
    for (int k = 0; k < contenderCount; ++k)
        if (perKey[k] > 0)
            std::printf("  %-28s %12.0f %16.3f %14d\n", contenders[k].name, perKey[k],
                        yardstick > 0 ? perKey[k] / yardstick : 0.0, missed[k]);
    return true;
}

// --- the report --------------------------------------------------------------

double median(double* values, int count) {
    std::sort(values, values + count);
    return count == 0 ? 0 : count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

double percentile(const KeyFigures& figures, double fraction) {
    static int64_t sorted[MAX_KEYS];
    int n = figures.latencies;
    if (n == 0) return 0;
    std::copy(figures.latencyUs, figures.latencyUs + n, sorted);
    std::sort(sorted, sorted + n);
    int index = std::clamp(static_cast<int>(fraction * n + 0.999999) - 1, 0, n - 1);
    return static_cast<double>(sorted[index]);
}

double perKeyUs(int64_t ns, int keys) { return keys ? static_cast<double>(ns) / keys / 1000.0 : 0; }

const char* verdict(bool met) { return met ? "met" : "ABOVE"; }

// A ratio over the turns: its median, least and greatest.
struct Spread {
    double median, least, most;
};

Spread spreadOf(double* ratios, int count) {
    if (count == 0) return Spread{0, 0, 0};
    double least = *std::min_element(ratios, ratios + count), most = *std::max_element(ratios, ratios + count);
    return Spread{median(ratios, count), least, most};
}

Spread cpuRatio(const Contender& a, const Contender& b) {
    double ratios[MAX_TURNS];
    int n = 0;
    for (int t = 0; t < options.turns; ++t) {
        double x = perKeyUs(a.turns[t].programCpuNs, a.turns[t].keys);
        double y = perKeyUs(b.turns[t].programCpuNs, b.turns[t].keys);
        if (y > 0) ratios[n++] = x / y;
    }
    return spreadOf(ratios, n);
}

Spread latencyRatio(const Contender& a, const Contender& b) {
    double ratios[MAX_TURNS];
    int n = 0;
    for (int t = 0; t < options.turns; ++t) {
        double y = percentile(b.turns[t], 0.5);
        if (y > 0) ratios[n++] = percentile(a.turns[t], 0.5) / y;
    }
    return spreadOf(ratios, n);
}

Spread startRatio(const Contender& a, const Contender& b) {
    double ratios[64];
    int n = 0;
    for (int i = 0; i < std::min(a.starts, b.starts); ++i)
        if (b.startMs[i] > 0) ratios[n++] = a.startMs[i] / b.startMs[i];
    return spreadOf(ratios, n);
}

void printStarts() {
    std::printf("\nStart to first frame (ms), each program started in turn, %d starts each:\n", options.starts);
    std::printf("  %-28s %9s %9s   %s\n", "program", "median", "best", "ratio to minimal+caret: median [least-most]");
    for (int k = 0; k < contenderCount; ++k) {
        Contender& c = contenders[k];
        double copy[64];
        std::copy(c.startMs, c.startMs + c.starts, copy);
        double best = *std::min_element(copy, copy + c.starts);
        Spread s = startRatio(c, *caret);
        std::printf("  %-28s %9.1f %9.1f   %.2f [%.2f-%.2f]\n", c.name, median(copy, c.starts), best, s.median,
                    s.least, s.most);
    }
}

double startMedian(const Contender& c) {
    double copy[64];
    std::copy(c.startMs, c.startMs + c.starts, copy);
    return median(copy, c.starts);
}

void printTyping() {
    std::printf("\nTyping, %d turns of %d keys each, every %d ms, the programs in turn (the warm-up's lines in\n"
                "Klavio's Speed Test and the floor's typing screen):\n",
                options.turns, options.burst, options.intervalMs);
    std::printf("  %-28s %8s %8s %8s %8s %8s %6s %6s %7s %7s %6s %8s\n", "program", "cpu/key", "X/key", "p50", "p99",
                "jitter", "keys", "missed", "elsewh.", "focus-", "idle", "peak MB");
    for (int k = 0; k < contenderCount; ++k) {
        Contender& c = contenders[k];
        double p50 = percentile(c.typing, 0.5), p99 = percentile(c.typing, 0.99);
        std::printf("  %-28s %8.1f %8.1f %8.0f %8.0f %8.0f %6d %6d %7d %7d %6.2f %8.1f\n", c.name,
                    perKeyUs(c.typing.programCpuNs, c.typing.keys), perKeyUs(c.typing.serverCpuNs, c.typing.keys),
                    p50, p99, p99 - p50, c.typing.keys, c.typing.missed, c.typing.elsewhere, c.focusLost,
                    c.idleNs ? c.idleCpuNs / 1e6 / (c.idleNs / 1e9) : 0.0, c.peakKb / 1024.0);
    }
    std::printf("  (cpu and X per key in us; p50, p99 and jitter = p99 - p50 of key to first damage in us; idle\n"
                "   CPU in ms/s; elsewh.: keys first drawn on another window; focus-: turns the focus was lost)\n");
    std::printf("\n  %-40s %s\n", "CPU per key, ratio per turn", "median [least-most]");
    for (int k = 0; k < contenderCount; ++k) {
        Contender& c = contenders[k];
        if (!c.klavio) continue;
        for (Contender* other : {bare, caret, floorProgram}) {
            char label[160];
            std::snprintf(label, sizeof label, "%.60s / %.60s", c.name, other->name);
            Spread s = cpuRatio(c, *other);
            Spread l = latencyRatio(c, *other);
            std::printf("  %-40s %.2f [%.2f-%.2f]   p50 %.2f [%.2f-%.2f]\n", label, s.median, s.least, s.most,
                        l.median, l.least, l.most);
        }
        if (&c != klavio) {
            char label[160];
            std::snprintf(label, sizeof label, "%.60s / klavio", c.name);
            Spread s = cpuRatio(c, *klavio);
            std::printf("  %-40s %.2f [%.2f-%.2f]\n", label, s.median, s.least, s.most);
        }
    }
}

void printGoals() {
    Contender& k = *klavio;
    Contender& m = *caret;
    std::printf("\nGoals (Klavio against the minimal program with a caret, no menus; memory against the floor):\n");
    Spread cpu = cpuRatio(k, m);
    std::printf("  %-52s %.2f          %s\n", "CPU per key <= 0.95 x minimal (median ratio)", cpu.median,
                verdict(cpu.median <= 0.95));
    double p50 = percentile(k.typing, 0.5), p50m = percentile(m.typing, 0.5);
    double p99 = percentile(k.typing, 0.99), p99m = percentile(m.typing, 0.99);
    std::printf("  %-52s %.0f / %.0f   %s\n", "key to first damage p50 <= minimal's (us)", p50, p50m,
                verdict(p50 <= p50m));
    std::printf("  %-52s %.0f / %.0f   %s\n", "key to first damage p99 <= minimal's (us)", p99, p99m,
                verdict(p99 <= p99m));
    std::printf("  %-52s %.0f          %s\n", "jitter p99 - p50 <= 2000 us", p99 - p50, verdict(p99 - p50 <= 2000));
    long wholePeak = 0;
    for (int i = 0; i < viewCount; ++i) wholePeak = std::max(wholePeak, views[i].kb);
    std::printf("  %-52s %.1f / %.1f   %s\n", "peak memory (whole run) <= floor + 0.5 MB (MB)", wholePeak / 1024.0,
                floorProgram->peakKb / 1024.0, verdict(wholePeak <= floorProgram->peakKb + 512));
    double start = startMedian(k), startm = startMedian(m);
    std::printf("  %-52s %.1f / %.1f   %s\n", "start to first frame <= minimal's + 2 ms (median ms)", start, startm,
                verdict(start <= startm + 2));
}

void printOther(const char* title, const KeyFigures& figures, const KeyFigures& against, const char* whom) {
    std::printf("\n%s, against %s:\n", title, whom);
    std::printf("  %-34s %10.1f %10.1f\n", "program CPU per key (us)", perKeyUs(figures.programCpuNs, figures.keys),
                perKeyUs(against.programCpuNs, against.keys));
    std::printf("  %-34s %10.0f %10.0f\n", "key to first damage p50 (us)", percentile(figures, 0.5),
                percentile(against, 0.5));
    std::printf("  %-34s %10.0f %10.0f\n", "key to first damage p99 (us)", percentile(figures, 0.99),
                percentile(against, 0.99));
    std::printf("  %-34s %10d %10d\n", "keys timed", figures.keys, against.keys);
    std::printf("  %-34s %10d %10d\n", "keys that drew nothing", figures.missed, against.missed);
}

void printWayland() {
    std::printf("\nOn Wayland (a headless Weston), %d starts each in turn: start to the first buffer committed and\n"
                "peak memory 1.5 s later:\n", options.waylandStarts);
    std::printf("  %-28s %9s %9s %9s\n", "program", "start ms", "best ms", "peak MB");
    for (int k = 0; k < contenderCount; ++k) {
        Contender& c = contenders[k];
        if (c.waylandStarts == 0) continue;
        double copy[64];
        std::copy(c.waylandStartMs, c.waylandStartMs + c.waylandStarts, copy);
        double best = *std::min_element(copy, copy + c.waylandStarts);
        std::printf("  %-28s %9.1f %9.1f %9.1f\n", c.name, median(copy, c.waylandStarts), best, c.waylandPeakKb / 1024.0);
    }
    double copy[64];
    std::copy(klavio->waylandStartMs, klavio->waylandStartMs + klavio->waylandStarts, copy);
    double start = median(copy, klavio->waylandStarts);
    std::copy(caret->waylandStartMs, caret->waylandStartMs + caret->waylandStarts, copy);
    double startm = median(copy, caret->waylandStarts);
    std::printf("  %-52s %.1f / %.1f   %s\n", "start <= minimal+caret's + 2 ms (median ms)", start, startm,
                verdict(start <= startm + 2));
    std::printf("  %-52s %.1f / %.1f   %s\n", "peak memory <= floor + 0.5 MB (MB)", klavio->waylandPeakKb / 1024.0,
                floorProgram->waylandPeakKb / 1024.0, verdict(klavio->waylandPeakKb <= floorProgram->waylandPeakKb + 512));
}

void printReport() {
    std::printf("\nX benchmark on Xvfb %s with openbox; the minimal programs at Klavio's size %dx%d\n", displayName(),
                minimalWidth, minimalHeight);
    printStarts();
    if (options.waylandStarts > 0) printWayland();
    if (options.turns == 0) return;
    printTyping();
    printGoals();
    std::printf("\nKlavio's peak memory (VmHWM) in each view, each phase a fresh process and folder:\n");
    for (int i = 0; i < viewCount; ++i)
        std::printf("  %-20s %8.1f MB   %s\n", views[i].view, views[i].kb / 1024.0,
                    views[i].reached ? "reached" : "NOT REACHED");
    std::printf("  the lesson's keys were %s; the print %s results.pdf\n",
                lessonScored ? "scored in the lesson (its end drew the screen's results)" : "NOT seen to end the screen",
                printWritten ? "wrote" : "did NOT write");
    printOther("Klavio's keys through the Speed Test dialog (Tab, Enter, Esc)", klavioDialog, floorDialog,
               "the floor's dialog");
    printOther("Klavio's keys in a new student's first lesson screen, every one right", klavioLesson, caret->typing,
               "minimal+caret typing");
    if (options.classSize > 0) {
        char title[128];
        std::snprintf(title, sizeof title, "The class report of %d students: opened in %.0f ms (key to its first drawing); its keys",
                      options.classSize, classOpenMs);
        printOther(title, classKeys, caret->typing, "minimal+caret typing");
    }
    if (options.gameKeys > 0)
        printOther("Klavio's keys in the game (every letter tried; it draws only for the one it shows)", klavioGame,
                   caret->typing, "minimal+caret typing");
}

}  // namespace

// A screen reader's bridge connects only to an AT-SPI bus that is up: with
// a Klavio asked to keep its bridge on, the session's bus launcher is
// started (the session bus itself comes from dbus-run-session).
pid_t startAccessibilityBus() {
    bool wanted = false;
    for (int i = 0; i < options.variantCount; ++i)
        wanted = wanted || std::strncmp(options.variants[i], "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=", 33) == 0;
    const char* launcher = "/usr/libexec/at-spi-bus-launcher";
    if (!wanted) return -1;
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") || access(launcher, X_OK) != 0) {
        std::fprintf(stderr, "xbench: no AT-SPI bus (run under dbus-run-session, with at-spi2-core installed)\n");
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        execl(launcher, launcher, "--launch-immediately", static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(500000);
    return pid;
}

int main(int argc, char** argv) {
    readOptions(argc, argv);
    if (access(options.klavio, X_OK) != 0 || access(options.minimal, X_OK) != 0) {
        std::fprintf(stderr, "xbench: %s or %s is missing (build them first)\n", options.klavio, options.minimal);
        return 1;
    }
    makeContenders();
    pid_t accessibilityBus = startAccessibilityBus();
    warmUpCount = textKeys(WARM_UP_TEXT, warmUpKeys, MAX_KEYS);
    if (!startXServer()) {
        std::fprintf(stderr, "xbench: Xvfb with openbox, XTest and DAMAGE did not come up\n");
        if (accessibilityBus > 0) endProgram(accessibilityBus);
        stopXServer();
        return 1;
    }
    if (options.callgrind[0]) {
        bool ok = runCallgrind();
        if (accessibilityBus > 0) endProgram(accessibilityBus);
        stopXServer();
        removeFolders();
        return ok ? 0 : 1;
    }
    bool ok = runStarts();
    if (ok && options.waylandStarts > 0) ok = runWayland();
    if (ok && options.turns > 0)
        ok = runTyping() && runDialog() && runLesson() && (options.gameKeys == 0 || runGame()) &&
             (options.classSize == 0 || runClassReport());
    if (accessibilityBus > 0) endProgram(accessibilityBus);
    stopXServer();
    removeFolders();
    if (!ok) {
        std::fprintf(stderr, "xbench: a phase did not run to its end\n");
        return 1;
    }
    printReport();
    return 0;
}
