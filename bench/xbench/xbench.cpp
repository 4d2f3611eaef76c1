// The X benchmark: Klavio and a minimal Qt typing program side by side on a
// private Xvfb with openbox. Start to first frame, peak memory, CPU per key
// of the program and of the X server, key to first damage, and the idle cost
// in a typing screen, with each of Klavio's figures as a ratio to the minimal
// program's; and the same program with Klavio's menu bar and a dialog on
// the way to its typing screen, the toolkit's floor under Klavio. Figures
// are reported, never judged: this is not a test.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/xbench/xbench.h"

namespace {

const int64_t MS = 1000000;
const int MAX_KEYS = 4096;

// The warm-up lines Klavio offers from its Speed Test dialog; typed right,
// each key advances and draws, as a student's would.
const char WARM_UP_TEXT[] =
    "The quick brown fox jumps over the lazy dog.\n"
    "The five boxing wizards jump quickly.\n"
    "When you're warmed up enough you can hit ESC to abort this...";

struct Options {
    int starts = 9;
    int rounds = 2;
    int keys = 120;
    int intervalMs = 120;
    int holdMs = 40;
    int idleSeconds = 5;
    int gameKeys = 260;
    char klavio[PATH_MAX];
    char minimal[PATH_MAX];
    char data[PATH_MAX];
};

// What one program showed over the whole run.
struct ProgramFigures {
    double startMs[64];
    int starts;
    long peakKb;
    KeyFigures typing;
    KeyFigures dialog;
    KeyFigures game;
    KeyFigures lesson;
    int64_t idleCpuNs, idleSwitches, idleNs;
    int idleThreads;  // the most seen
};

// Klavio, the minimal program, and the minimal program with Klavio's menus
// and a dialog on the way to its typing screen: the toolkit's floor.
enum class Program { Klavio, Minimal, Floor };

Options options;
ProgramFigures klavioFigures, minimalFigures, floorFigures;
char folder[PATH_MAX];
int minimalWidth = 560, minimalHeight = 380;

void usage() {
    std::fprintf(stderr,
                 "usage: xbench [--starts N] [--rounds N] [--keys N] [--interval MS] [--idle S] [--game-keys N]\n"
                 "              [--klavio PATH] [--minimal PATH] [--data FOLDER]\n");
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
        else if (std::strcmp(argv[i], "--rounds") == 0) options.rounds = std::clamp(std::atoi(value), 0, 20);
        else if (std::strcmp(argv[i], "--keys") == 0) options.keys = std::clamp(std::atoi(value), 1, 140);
        else if (std::strcmp(argv[i], "--interval") == 0) options.intervalMs = std::clamp(std::atoi(value), 60, 2000);
        else if (std::strcmp(argv[i], "--idle") == 0) options.idleSeconds = std::clamp(std::atoi(value), 1, 60);
        else if (std::strcmp(argv[i], "--game-keys") == 0) options.gameKeys = std::clamp(std::atoi(value), 0, 2000);
        else if (std::strcmp(argv[i], "--klavio") == 0) std::snprintf(options.klavio, PATH_MAX, "%s", value);
        else if (std::strcmp(argv[i], "--minimal") == 0) std::snprintf(options.minimal, PATH_MAX, "%s", value);
        else if (std::strcmp(argv[i], "--data") == 0) std::snprintf(options.data, PATH_MAX, "%s", value);
        else usage();
        ++i;
    }
}

// Klavio runs in a folder of its own holding copies of the delivered files.
bool makeFolder() {
    std::snprintf(folder, sizeof folder, "/tmp/xbench-XXXXXX");
    if (!mkdtemp(folder)) return false;
    char command[3 * PATH_MAX];
    std::snprintf(command, sizeof command, "cp '%s'/* '%s'/", options.data, folder);
    return std::system(command) == 0;
}

void removeFolder() {
    char command[PATH_MAX + 16];
    std::snprintf(command, sizeof command, "rm -rf '%s'", folder);
    if (std::system(command) != 0) std::fprintf(stderr, "xbench: %s is left behind\n", folder);
}

ProgramFigures* figuresOf(Program program) {
    return program == Program::Klavio ? &klavioFigures : program == Program::Minimal ? &minimalFigures : &floorFigures;
}

pid_t startProgram(Program program, double* firstFrameMs) {
    bool klavio = program == Program::Klavio;
    char width[16], height[16];
    std::snprintf(width, sizeof width, "%d", minimalWidth);
    std::snprintf(height, sizeof height, "%d", minimalHeight);
    const char* klavioArgs[] = {options.klavio, nullptr};
    const char* minimalArgs[] = {options.minimal, width, height, program == Program::Floor ? "--menus" : nullptr,
                                 nullptr};
    int64_t start = 0;
    pid_t pid = launchProgram(klavio ? klavioArgs : minimalArgs, folder, &start);
    if (pid <= 0) return -1;
    watchProgram(pid);
    int64_t frame = pumpEvents(nowNs() + 15000 * MS, true);
    if (!frame) {
        std::fprintf(stderr, "xbench: %s showed no frame\n", klavio ? options.klavio : options.minimal);
        endProgram(pid);
        return -1;
    }
    *firstFrameMs = static_cast<double>(frame - start) / 1e6;
    return pid;
}

// With XBENCH_SHOTS set to a folder, the screen after each phase is kept
// there, to see that the keys went where they should.
void takeScreenshot(const char* name) {
    const char* shots = std::getenv("XBENCH_SHOTS");
    if (!shots) return;
    char command[2 * PATH_MAX];
    std::snprintf(command, sizeof command, "import -display %s -window root '%s/%s.png'", displayName(), shots, name);
    if (std::system(command) != 0) std::fprintf(stderr, "xbench: no screenshot %s\n", name);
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

void settle(int ms) { pumpEvents(nowNs() + ms * MS, false); }

void sendUntimed(pid_t pid, const char* name, const char* modifier) {
    KeyStroke key{name, modifier, false};
    KeyFigures ignored{};
    sendKeys(pid, &key, 1, 250, options.holdMs, &ignored);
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

// Keys through the Speed Test dialog: Esc in Klavio's typing screen brings
// it back (the floor's is opened from the menu), Tab walks its buttons, Esc
// cancels, and after the menu has opened it again Enter on Warm Up starts
// typing. The keys that open the dialog are not timed: the floor has no
// such key, and the Tab, Esc and Enter keys inside are compared.
void typeThroughDialog(pid_t pid, KeyFigures* figures, Program program) {
    KeyStroke keys[64];
    int count = 0;
    for (int cycle = 0; cycle < 4; ++cycle) {
        if (program == Program::Klavio) {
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

// The game shows one capital letter at a time and takes only that one: the
// letters are tried in turn, at a quick pace, and a letter counts as drawn
// when the game's own drawing follows within a few milliseconds (its clock
// draws every 100 ms besides). A game that ends asks whether to play
// again: Enter, Yes.
void playGame(pid_t pid, KeyFigures* figures) {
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
        sendKeys(pid, &key, 1, 100, 30, figures, 5);
    }
    sendUntimed(pid, "Escape", nullptr);
    settle(300);
}

// A lesson's first screen, for a new student: the beeper off (F2), File,
// New, a name, Enter; Enter again on the Tutorial dialog's Continue. The
// warm-up's keys are typed into it: few are the ones the lesson expects,
// and a wrong one is drawn at the caret all the same. Esc ends the screen
// and Esc on the Tutorial dialog the tutorial.
void typeLesson(pid_t pid, KeyFigures* figures) {
    sendUntimed(pid, "F2", nullptr);
    sendUntimed(pid, "f", "Alt_L");
    sendUntimed(pid, "n", nullptr);
    settle(300);
    for (const char* c = "Bench"; *c; ++c) {
        char name[2] = {*c, '\0'};
        sendUntimed(pid, name, nullptr);
    }
    sendUntimed(pid, "Return", nullptr);
    settle(400);
    sendUntimed(pid, "Return", nullptr);
    settle(400);
    static KeyStroke keys[MAX_KEYS];
    int count = textKeys(WARM_UP_TEXT, keys, options.keys);
    sendKeys(pid, keys, count, options.intervalMs, options.holdMs, figures);
    takeScreenshot("klavio-lesson");
    sendUntimed(pid, "Escape", nullptr);
    settle(300);
    sendUntimed(pid, "Escape", nullptr);
    settle(300);
}

void measureIdle(pid_t pid, ProgramFigures* figures) {
    settle(1000);
    ProcFigures before = readProcFigures(pid);
    int64_t start = nowNs();
    settle(options.idleSeconds * 1000);
    ProcFigures after = readProcFigures(pid);
    figures->idleNs += nowNs() - start;
    figures->idleCpuNs += after.cpuNs - before.cpuNs;
    figures->idleSwitches += after.switches - before.switches;
    figures->idleThreads = std::max(figures->idleThreads, after.threads);
}

bool runSession(Program program) {
    static const char* const NAMES[] = {"klavio", "minimal", "floor"};
    const char* name = NAMES[static_cast<int>(program)];
    bool klavio = program == Program::Klavio;
    ProgramFigures* figures = figuresOf(program);
    double ignored = 0;
    pid_t pid = startProgram(program, &ignored);
    if (pid <= 0) return false;
    settle(500);
    if (program != Program::Minimal) openWarmUp(pid);
    static KeyStroke keys[MAX_KEYS];
    int count = textKeys(WARM_UP_TEXT, keys, options.keys);
    sendKeys(pid, keys, count, options.intervalMs, options.holdMs, &figures->typing);
    char shot[32];
    std::snprintf(shot, sizeof shot, "%s-typing", name);
    takeScreenshot(shot);
    measureIdle(pid, figures);
    figures->peakKb = std::max(figures->peakKb, peakResidentKb(pid));
    keepMemoryMap(pid, name);
    if (program == Program::Floor) {
        typeThroughDialog(pid, &figures->dialog, program);
        takeScreenshot("floor-dialog");
    }
    if (klavio) {
        typeThroughDialog(pid, &figures->dialog, program);
        takeScreenshot("klavio-dialog");
        playGame(pid, &figures->game);
        takeScreenshot("klavio-game");
        typeLesson(pid, &figures->lesson);
    }
    endProgram(pid);
    settle(200);
    return true;
}

bool runStarts() {
    for (int i = 0; i < options.starts; ++i) {
        for (Program program : {Program::Klavio, Program::Minimal, Program::Floor}) {
            ProgramFigures* figures = figuresOf(program);
            double ms = 0;
            pid_t pid = startProgram(program, &ms);
            if (pid <= 0) return false;
            // The minimal program takes the size of Klavio's window.
            if (program == Program::Klavio && i == 0) {
                settle(100);
                watchedWindowSize(&minimalWidth, &minimalHeight);
            }
            figures->startMs[figures->starts++] = ms;
            endProgram(pid);
            settle(150);
        }
    }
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

void printRow(const char* name, double klavio, double minimal, const char* goal) {
    double ratio = minimal > 0 ? klavio / minimal : 0;
    std::printf("  %-34s %10.1f %10.1f %8.2f   %s\n", name, klavio, minimal, ratio, goal);
}

const char* verdict(bool met) { return met ? "met" : "ABOVE"; }

void printKeyRows(const KeyFigures& klavio, const KeyFigures& minimal, bool withGoals) {
    char goal[64];
    double cpu = perKeyUs(klavio.programCpuNs, klavio.keys), cpuMinimal = perKeyUs(minimal.programCpuNs, minimal.keys);
    std::snprintf(goal, sizeof goal, "<= 1.05x: %s", verdict(cpu <= 1.05 * cpuMinimal));
    printRow("program CPU per key (us)", cpu, cpuMinimal, withGoals ? goal : "");
    printRow("X server CPU per key (us)", perKeyUs(klavio.serverCpuNs, klavio.keys),
             perKeyUs(minimal.serverCpuNs, minimal.keys), "");
    double p50 = percentile(klavio, 0.5), p50Minimal = percentile(minimal, 0.5);
    std::snprintf(goal, sizeof goal, "<= minimal: %s", verdict(p50 <= p50Minimal));
    printRow("key to first damage p50 (us)", p50, p50Minimal, withGoals ? goal : "");
    printRow("key to first damage p90 (us)", percentile(klavio, 0.9), percentile(minimal, 0.9), "");
    printRow("key to first damage max (us)", percentile(klavio, 1.0), percentile(minimal, 1.0), "");
    std::printf("  %-34s %10d %10d\n", "keys timed", klavio.keys, minimal.keys);
    std::printf("  %-34s %10d %10d\n", "keys that drew nothing", klavio.missed, minimal.missed);
}

// Klavio against the toolkit's floor: the minimal program with Klavio's
// menu bar, reached through a dialog the same way. The floor's excess over
// the minimal program is the toolkit's own cost of a menu bar and a dialog.
void printFloor() {
    ProgramFigures& k = klavioFigures;
    ProgramFigures& f = floorFigures;
    ProgramFigures& m = minimalFigures;
    std::printf("\nThe toolkit's floor: the minimal program with Klavio's menu bar, its typing screen reached through\n"
                "the Speed menu and a dialog of four buttons as Klavio's is, against Klavio (ratio: Klavio / floor):\n");
    std::printf("  %-34s %10s %10s %8s\n", "figure", "klavio", "floor", "ratio");
    printRow("start to first frame, median (ms)", median(k.startMs, k.starts), median(f.startMs, f.starts), "");
    printRow("peak memory (MB)", k.peakKb / 1024.0, f.peakKb / 1024.0, "");
    printRow("program CPU per key (us)", perKeyUs(k.typing.programCpuNs, k.typing.keys),
             perKeyUs(f.typing.programCpuNs, f.typing.keys), "");
    printRow("key to first damage p50 (us)", percentile(k.typing, 0.5), percentile(f.typing, 0.5), "");
    std::printf("  the floor's memory above the minimal program's: %.1f MB; Klavio's above the floor's: %.1f MB\n",
                (f.peakKb - m.peakKb) / 1024.0, (k.peakKb - f.peakKb) / 1024.0);
}

void printReport() {
    ProgramFigures& k = klavioFigures;
    ProgramFigures& m = minimalFigures;
    std::printf("\nX benchmark on Xvfb %s with openbox: %d starts each, %d rounds of %d keys every %d ms\n",
                displayName(), options.starts, options.rounds, options.keys, options.intervalMs);
    std::printf("  %-34s %10s %10s %8s   %s\n", "figure", "klavio", "minimal", "ratio", "goal");
    char goal[64];
    double start = median(k.startMs, k.starts), startMinimal = median(m.startMs, m.starts);
    std::snprintf(goal, sizeof goal, "< 48 and <= minimal + 5: %s",
                  verdict(start < 48 && start <= startMinimal + 5));
    printRow("start to first frame, median (ms)", start, startMinimal, goal);
    printRow("start to first frame, best (ms)", k.startMs[0], m.startMs[0], "");
    if (options.rounds == 0) return;  // start-up only
    std::snprintf(goal, sizeof goal, "<= minimal + 2: %s", verdict(k.peakKb <= m.peakKb + 2048));
    printRow("peak memory (MB)", k.peakKb / 1024.0, m.peakKb / 1024.0, goal);
    printKeyRows(k.typing, m.typing, true);
    double seconds = k.idleNs / 1e9, secondsMinimal = m.idleNs / 1e9;
    printRow("idle CPU in a typing screen (ms/s)", k.idleCpuNs / 1e6 / seconds, m.idleCpuNs / 1e6 / secondsMinimal, "");
    printRow("idle wake-ups in a typing screen (/s)", k.idleSwitches / seconds, m.idleSwitches / secondsMinimal, "");
    printRow("threads in a typing screen", k.idleThreads, m.idleThreads, "");
    std::printf("\nKlavio's keys through the Speed Test dialog (Tab, Enter, Esc), against the same keys through the\n"
                "floor's dialog:\n");
    std::printf("  %-34s %10s %10s %8s\n", "figure", "klavio", "floor", "ratio");
    printKeyRows(k.dialog, floorFigures.dialog, false);
    std::printf("\nKlavio's keys in a lesson's screen (the warm-up's, most of them wrong for the lesson), against\n"
                "the minimal program's typing:\n");
    printKeyRows(k.lesson, m.typing, false);
    if (options.gameKeys > 0) {
        std::printf("\nKlavio's keys in the game (every letter tried in turn; it draws only for the one it shows),\n"
                    "against the minimal program's typing:\n");
        printKeyRows(k.game, m.typing, false);
    }
    printFloor();
}

}  // namespace

int main(int argc, char** argv) {
    readOptions(argc, argv);
    if (access(options.klavio, X_OK) != 0 || access(options.minimal, X_OK) != 0) {
        std::fprintf(stderr, "xbench: %s or %s is missing (build them first)\n", options.klavio, options.minimal);
        return 1;
    }
    if (!makeFolder()) {
        std::fprintf(stderr, "xbench: cannot copy %s into a scratch folder\n", options.data);
        return 1;
    }
    if (!startXServer()) {
        std::fprintf(stderr, "xbench: Xvfb with openbox, XTest and DAMAGE did not come up\n");
        stopXServer();
        removeFolder();
        return 1;
    }
    bool ok = runStarts();
    for (int round = 0; ok && round < options.rounds; ++round)
        ok = runSession(Program::Klavio) && runSession(Program::Minimal) && runSession(Program::Floor);
    stopXServer();
    removeFolder();
    if (!ok) return 1;
    printReport();
    return 0;
}
