// The headless machine's lifetime: reset() builds a fresh one, with the
// test's clock, the file faults, a new temporary current folder and the
// failure handler that turns misuse into test failures.
#include "platform/headless/machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace headless {

namespace {

// The live machine, created by machine() on first use and moved to retired by reset(). Windows and
// contexts sit behind unique_ptr in its vectors, so raw pointers to them survive both vector
// growth and that move.
std::unique_ptr<Machine> current;
// Machines of earlier tests stay allocated, with their windows dead and their
// contexts released, so that handles a program keeps in its globals across
// tests stay harmless to look at.
std::vector<std::unique_ptr<Machine>> retired;
// Kept outside Machine, so a handler set once stays in force across reset(). While it is empty,
// reportFailure() falls back to defaultFailure(), which ends the process.
std::function<void(const std::string&)> failureHandler;
// Empty means that no folder has been made yet or that the last one was removed at exit; both
// cleanup paths test for this.
std::string folder;
bool muted = false;

void defaultFailure(const std::string& text) {
    std::fprintf(stderr, "headless: %s\n", text.c_str());
    std::abort();
}

// The clock hooks go through machine() on each call instead of keeping a pointer, so they follow
// the switch to a new machine in reset().
void readCalendar(CalendarTime* time) {
    time->seconds = machine().calendarSeconds;
    time->milliseconds = machine().calendarMillis;
}

uint64_t readMonotonic() { return machine().monotonic; }

int fixedProcessNumber() { return 4242; }

const ClockHooks CLOCK_HOOKS = {readCalendar, readMonotonic, fixedProcessNumber};

bool openFault(const char* name) { return takeFault(Fault::Open, nullptr, name); }

bool deleteFault(const char* name) { return takeFault(Fault::Delete, nullptr, name); }

// Tells how many bytes may be written, or -1 to fail. Failing calls are counted too. A short write
// is capped at the request: armed with 10 bytes, a write of 100 gets 10 and a write of 5 gets 5.
// When a Write fault fires, the ShortWrite countdown does not move.
int32_t writeLimit(uint32_t count) {
    ++machine().fileWrites;
    if (takeFault(Fault::Write)) return -1;
    int32_t bytes = 0;
    if (takeFault(Fault::ShortWrite, &bytes)) return bytes < static_cast<int32_t>(count) ? bytes : static_cast<int32_t>(count);
    return static_cast<int32_t>(count);
}

bool flushFault() {
    ++machine().fileFlushes;
    return takeFault(Fault::Flush);
}

int32_t readLimit(uint32_t count) {
    if (takeFault(Fault::Read)) return -1;
    int32_t bytes = 0;
    if (takeFault(Fault::ShortRead, &bytes)) return bytes < static_cast<int32_t>(count) ? bytes : static_cast<int32_t>(count);
    return static_cast<int32_t>(count);
}

const FileFaultHooks FILE_HOOKS = {openFault, writeLimit, flushFault, readLimit};

// Steps out of the old folder before deleting it, since it is normally the process's current one.
// The error_code overloads keep a failed cleanup from throwing.
void enterNewFolder() {
    std::error_code error;
    if (!folder.empty()) {
        std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
        std::filesystem::remove_all(folder, error);
    }
    std::string pattern = (std::filesystem::temp_directory_path(error) / "klavio-test-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable, null-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        reportFailure("cannot make a temporary folder");
        return;
    }
    folder = buffer.data();
    if (chdir(folder.c_str()) != 0) reportFailure("cannot enter the temporary folder " + folder);
}

void removeLastFolder() {
    abandonProgram();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
    std::filesystem::remove_all(folder, error);
    folder.clear();
}

bool sameNameNoCase(const std::string& a, const char* b) { return b && compareNoCase(a.c_str(), b) == 0; }

}  // namespace

// A call before the first reset() gets a bare default machine, without the colours, hooks and
// folder that reset() sets up.
Machine& machine() {
    if (!current) current = std::make_unique<Machine>();
    return *current;
}

void muteFailures(bool mute) { muted = mute; }

void reportFailure(const std::string& text) {
    if (muted) return;
    if (failureHandler) {
        failureHandler(text);
    } else {
        defaultFailure(text);
    }
}

void setFailureHandler(std::function<void(const std::string&)> handler) { failureHandler = std::move(handler); }

// Counts down each matching fault until one fires, which is then erased so that it fires once.
// With remaining at 3, two calls pass and the third fails. Several faults of one kind count in the
// order armed: with 2 then 1 armed, the first call lowers the 2 to 1 and fires the second fault,
// and the next call fires the first.
bool takeFault(Fault::Kind kind, int32_t* value, const char* name, int32_t code) {
    std::vector<Fault>& faults = machine().faults;
    for (size_t i = 0; i < faults.size(); ++i) {
        Fault& fault = faults[i];
        if (fault.kind != kind) continue;
        if ((kind == Fault::Open || kind == Fault::Delete) && !sameNameNoCase(fault.name, name)) continue;
        // For Escape the stored value is the code to match, not a result to hand back.
        if (kind == Fault::Escape && fault.value != code) continue;
        if (--fault.remaining > 0) continue;
        if (value) *value = fault.value;
        faults.erase(faults.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void reset() {
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        cleanupRegistered = true;
        std::atexit(removeLastFolder);
    }
    // Must come before the machine is retired, so that the leftover program ends against the
    // machine it ran on.
    abandonProgram();
    if (current) {
        // Dead windows make later drawing calls return early, and released contexts make them
        // report a failure through usable().
        for (auto& window : current->windows) window->alive = false;
        for (auto& dc : current->dcs) dc->inUse = false;
        retired.push_back(std::move(current));
    }
    current = std::make_unique<Machine>();
    Machine& m = machine();
    // The other entries stay 0 from the array's initializer.
    m.sysColours[COLOR_WINDOW] = rgb(255, 255, 255);
    m.sysColours[COLOR_WINDOWTEXT] = rgb(0, 0, 0);
    m.sysColours[COLOR_GRAYTEXT] = rgb(128, 128, 128);
    resetDrawing();
    resetServices();
    setClockHooks(&CLOCK_HOOKS);
    setFileFaultHooks(&FILE_HOOKS);
    setDeleteFaultHook(deleteFault);
    restartCrtRand();
    // Makes local time equal UTC whatever the host's zone; tzset() makes the C library read the
    // new value.
    setenv("TZ", "UTC", 1);
    tzset();
    setDataFolder("");
    setSettingsFolder("");
    enterNewFolder();
}

std::string currentFolder() { return folder; }

// ---------------------------------------------------------------------------
// The clock.

void setCalendarClock(int32_t seconds, uint16_t milliseconds) {
    machine().calendarSeconds = seconds;
    // The excess is dropped, not carried into the seconds: 1250 becomes 250.
    machine().calendarMillis = static_cast<uint16_t>(milliseconds % 1000);
}

void setMonotonicMillis(uint64_t millis) { machine().monotonic = millis; }

// ---------------------------------------------------------------------------
// Faults.

namespace {

// An nth below 1 counts as 1, so the next matching call fails. Faults belong to the machine, so
// reset() discards those that never fired.
void arm(Fault::Kind kind, int nth, int32_t value = 0, const std::string& name = std::string()) {
    machine().faults.push_back(Fault{kind, nth < 1 ? 1 : nth, value, name});
}

}  // namespace

void failWrite(int nth) { arm(Fault::Write, nth); }
void failFlush(int nth) { arm(Fault::Flush, nth); }
int fileWriteCalls() { return machine().fileWrites; }
int fileFlushCalls() { return machine().fileFlushes; }
void failShortWrite(int nth, uint32_t bytesWritten) { arm(Fault::ShortWrite, nth, static_cast<int32_t>(bytesWritten)); }
void failRead(int nth) { arm(Fault::Read, nth); }
void failShortRead(int nth, uint32_t bytesRead) { arm(Fault::ShortRead, nth, static_cast<int32_t>(bytesRead)); }
void failOpen(const std::string& name, int nth) { arm(Fault::Open, nth, 0, name); }
void failDelete(const std::string& name, int nth) { arm(Fault::Delete, nth, 0, name); }
void failAllocation(int nth) { arm(Fault::Allocation, nth); }
void failTimer(int nth) { arm(Fault::TimerFault, nth); }
void failClassRegistration() { machine().failClass = true; }
void failWindowCreation() { machine().failWindow = true; }
void failPrinter() { machine().failPrinterNext = true; }
void failEscape(int code, int nth) { arm(Fault::Escape, nth, code); }
void failDeleteObject(int nth) { arm(Fault::DeleteObject, nth); }
void failListBoxAdd(int32_t result, int nth) { arm(Fault::ListBoxAdd, nth, result); }
void failNextEditChange(uint16_t notification) { machine().editChangeFault = notification; }

// Leaves the write and flush counters alone; only reset() starts them again from zero.
void clearFaults() {
    Machine& m = machine();
    m.faults.clear();
    m.failClass = m.failWindow = m.failPrinterNext = false;
    m.editChangeFault = 0;
}

}  // namespace headless
