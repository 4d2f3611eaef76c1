// klavio_pictures [--only NAME,...] OUTPUT: the README's pictures. Each view of views.cpp
// runs in a fresh process on Qt's offscreen platform, in a class folder of its own, and
// what is on top when its script ends is saved as OUTPUT/<name>.png.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "platform/platform.h"
#include "platform/qt/qttesting.h"
#include "tools/pictures/views.h"

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// The class folder: two students with a few lessons behind them, a RESULTS
// log, and a short Custom text that a script can type to its end.

struct ClassStudent {
    const char* file;
    const char* name;
    int16_t screensPerLesson;
    int16_t records[6][3];  // lesson (0 to 7), speed, accuracy; speed 0 ends
};

// Grace takes lessons of two screens, so a script reaches a lesson's end soon.
const ClassStudent CLASS_STUDENTS[] = {
    {"@@100001", "Ada Lovelace", 6, {{0, 18, 91}, {0, 24, 94}, {0, 31, 96}, {1, 27, 95}, {1, 33, 97}, {2, 30, 96}}},
    {"@@100002", "Grace Hopper", 2, {{0, 22, 93}, {0, 35, 98}, {1, 38, 97}, {0, 0, 0}}},
};

const char* const CLASS_RESULTS[] = {
    "General\t28\t95%\t  Dec 01 2026 09:12  Ada Lovelace\n",
    "Legal\t24\t92%\t  Dec 01 2026 09:20  Ada Lovelace\n",
    "General\t36\t98%\t  Dec 02 2026 14:03  Grace Hopper\n",
    "Techno\t31\t96%\t  Dec 03 2026 10:41  Grace Hopper\n",
    "Medical\t29\t94%\t  Dec 03 2026 11:02  Ada Lovelace\n",
};

constexpr int32_t FIRST_LESSON_TIME = 1796115600;  // 1 December 2026, 09:00 UTC

void put16(std::string* bytes, int16_t value) {
    bytes->push_back(static_cast<char>(value & 0xFF));
    bytes->push_back(static_cast<char>((value >> 8) & 0xFF));
}

bool writeBytes(const char* name, const std::string& bytes) {
    FILE* file = std::fopen(name, "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

bool makeClassFolder() {
    for (const ClassStudent& student : CLASS_STUDENTS) {
        std::string bytes;
        for (int16_t setting : {int16_t{1}, int16_t{1}, student.screensPerLesson, int16_t{30}, int16_t{1}})
            put16(&bytes, setting);  // beeper, status bar, screens, wpm, level
        std::string name(student.name);
        name.resize(31, '\0');
        bytes += name;
        for (int i = 0; i < 6 && student.records[i][1] != 0; ++i) {
            for (int k = 0; k < 3; ++k) put16(&bytes, student.records[i][k]);
            int32_t time = FIRST_LESSON_TIME + i * 86400;
            put16(&bytes, static_cast<int16_t>(time & 0xFFFF));
            put16(&bytes, static_cast<int16_t>((time >> 16) & 0xFFFF));
        }
        if (!writeBytes(student.file, bytes)) return false;
    }
    std::string results;
    for (const char* line : CLASS_RESULTS) {
        std::string record(line);
        record.resize(80, '\0');
        results += record;
    }
    return writeBytes("RESULTS", results) && writeBytes("custom.kvx", "Practice makes perfect.\r\n");
}

// ---------------------------------------------------------------------------
// The session's clocks: they stand still but for the time each typed key is
// taken to cost and the waits of the script, so that the speeds shown are a
// typist's while the script runs at once, and every run shows the same
// figures and dates.

constexpr int32_t SESSION_START = 1796382000;  // 4 December 2026, 10:20 UTC
constexpr uint64_t SESSION_ORIGIN = 1000000;   // the monotonic clock's first reading
uint64_t typedMillis = 0;
uint64_t waitedMillis = 0;
uint64_t waitStarted = 0;  // 0: no wait under way

uint64_t machineMillis() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t sessionMonotonic() {
    return SESSION_ORIGIN + typedMillis + waitedMillis + (waitStarted ? machineMillis() - waitStarted : 0);
}

void sessionCalendar(CalendarTime* time) {
    uint64_t since = sessionMonotonic() - SESSION_ORIGIN;
    time->seconds = SESSION_START + static_cast<int32_t>(since / 1000);
    time->milliseconds = static_cast<uint16_t>(since % 1000);
}

int sessionProcessNumber() { return 4242; }

const ClockHooks SESSION_CLOCKS = {sessionCalendar, sessionMonotonic, sessionProcessNumber};

// A typist's rhythm: most keys take 120 to 200 ms, the far reaches longer.
int keyCost(char c) {
    static int count = 0;
    ++count;
    int cost = 120 + (count * 37) % 80;
    if (std::strchr("qzxpbvyQZXPBVY", c)) cost += 160;
    return cost;
}

// ---------------------------------------------------------------------------
// The script.

std::vector<std::string> stepsOf(const char* script) {
    std::vector<std::string> steps;
    std::string text(script);
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find(" | ", start);
        std::string step = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Typed one key a step, so the program takes each as it comes.
        if (step.rfind("type ", 0) == 0)
            for (char c : step.substr(5)) steps.push_back(std::string("char ") + c);
        else
            steps.push_back(step);
        if (bar == std::string::npos) break;
        start = bar + 3;
    }
    return steps;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "klavio_pictures: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

QWidget* topWidget() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return qttesting::frameWidget(qttesting::firstTopLevelWindow());
}

QWidget* keyTarget() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->focusWidget() ? modal->focusWidget() : modal;
    return qttesting::clientWidget(qttesting::firstTopLevelWindow());
}

void sendKey(int key, const QString& text) {
    QWidget* target = keyTarget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

int namedKey(const std::string& name, QString* text) {
    struct Named {
        const char* name;
        int key;
        const char* text;
    };
    static const Named KEYS[] = {
        {"Return", Qt::Key_Return, "\r"}, {"Escape", Qt::Key_Escape, "\x1b"}, {"Space", Qt::Key_Space, " "},
        {"Tab", Qt::Key_Tab, "\t"},       {"Backspace", Qt::Key_Backspace, "\b"},
    };
    for (const Named& k : KEYS)
        if (name == k.name) {
            *text = QString::fromLatin1(k.text);
            return k.key;
        }
    fail("no key named " + name);
}

void typeChar(char c) {
    typedMillis += static_cast<uint64_t>(keyCost(c));
    QChar ch = QChar::fromLatin1(c);
    sendKey(ch == ' ' ? static_cast<int>(Qt::Key_Space) : static_cast<int>(ch.toUpper().unicode()), QString(ch));
}

// One key of the practice text on the screen, as a student types it: the
// next character, a space at a line's end, and now and then a slip first.
// False when there is no text being typed.
bool typePracticeKey() {
    if (DisplayState != STATE_WARMUP && DisplayState != STATE_SPEED_TEST && DisplayState != STATE_LESSON) return false;
    if (endOfText || practiceText.currentLine >= practiceText.lineCount) return false;
    int16_t line = practiceText.currentLine;
    if (practiceText.typedOnLine >= practiceLineLength(line)) {
        typeChar(' ');
        return true;
    }
    char c = practiceText.lines[line][practiceText.typedOnLine];
    static int typed = 0;
    if (++typed % 43 == 17) typeChar(c == 'e' ? 'r' : 'e');
    typeChar(c);
    return true;
}

// The control of the given id in the dialog on top.
QWidget* controlOnTop(int id) {
    QWidget* modal = QApplication::activeModalWidget();
    Window* dialog = modal ? qttesting::windowOf(modal) : nullptr;
    if (!dialog) fail("no dialog is up for control " + std::to_string(id));
    QWidget* control = qttesting::controlWidget(dialog, id);
    if (!control) fail("the dialog on top has no control " + std::to_string(id));
    return control;
}

void runStep(const std::string& step) {
    size_t space = step.find(' ');
    std::string verb = step.substr(0, space);
    std::string rest = space == std::string::npos ? "" : step.substr(space + 1);
    if (verb == "menu") {
        postMessage(qttesting::firstTopLevelWindow(), WM_COMMAND, static_cast<uint16_t>(std::stoi(rest)), 0);
    } else if (verb == "char") {
        typeChar(rest[0]);
    } else if (verb == "key") {
        QString text;
        int key = namedKey(rest, &text);
        sendKey(key, text);
    } else if (verb == "press") {
        auto* button = qobject_cast<QAbstractButton*>(controlOnTop(std::stoi(rest)));
        if (!button) fail("control " + rest + " is no button");
        button->click();
    } else if (verb == "select") {
        size_t gap = rest.find(' ');
        auto* list = qobject_cast<QListWidget*>(controlOnTop(std::stoi(rest.substr(0, gap))));
        if (!list || gap == std::string::npos) fail("select wants a list box and an entry: " + step);
        list->setCurrentRow(std::stoi(rest.substr(gap + 1)));
    } else if (verb == "answer") {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) fail("no message box is up to answer " + rest);
        QMessageBox::StandardButton which = rest == "ok"       ? QMessageBox::Ok
                                            : rest == "cancel" ? QMessageBox::Cancel
                                            : rest == "yes"    ? QMessageBox::Yes
                                                               : QMessageBox::No;
        if (!box->button(which)) fail("the message box has no button " + rest);
        box->button(which)->click();
    } else {
        fail("unknown step: " + step);
    }
}

// What a window manager would put above the window: its title, so that a
// reader sees which dialog a picture shows.
QImage withTitle(QWidget* widget) {
    QPixmap shot = widget->grab();
    qreal ratio = shot.devicePixelRatio();
    QSize size = shot.deviceIndependentSize().toSize();
    QFont font = QApplication::font();
    font.setBold(true);
    int bar = QFontMetrics(font).height() + 8;
    QImage image(QSize(size.width() + 2, size.height() + bar + 1) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x5A, 0x64, 0x78));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(1, 0, size.width(), bar), Qt::AlignCenter, widget->windowTitle());
    painter.drawPixmap(QPoint(1, bar), shot);
    return image;
}

void takePicture(const QString& path) {
    QWidget* top = topWidget();
    if (!top) fail("nothing is shown");
    if (!withTitle(top).save(path, "PNG")) fail("cannot write " + path.toStdString());
}

void runScript(std::vector<std::string> steps, size_t next, QString picture, QString folder) {
    if (next == steps.size()) {
        takePicture(picture);
        QDir(folder).removeRecursively();
        std::fflush(stdout);
        std::_Exit(0);
    }
    auto rest = [steps, next, picture, folder] { runScript(steps, next + 1, picture, folder); };
    // practice [N]: the text on the screen to its end, or N keys of it.
    if (steps[next].rfind("practice", 0) == 0) {
        int left = steps[next].size() > 9 ? std::stoi(steps[next].substr(9)) : -1;
        if (left != 0 && typePracticeKey()) {
            std::vector<std::string> more = steps;
            if (left > 0) more[next] = "practice " + std::to_string(left - 1);
            qttesting::onNextIdle([more, next, picture, folder] { runScript(more, next, picture, folder); });
            return;
        }
        runScript(steps, next + 1, picture, folder);
        return;
    }
    // A wait lets the program's loop run (and its timers tick) meanwhile.
    if (steps[next].rfind("wait ", 0) == 0) {
        waitStarted = machineMillis();
        QTimer::singleShot(std::stoi(steps[next].substr(5)), [rest] {
            waitedMillis += machineMillis() - waitStarted;
            waitStarted = 0;
            qttesting::onNextIdle(rest);
        });
        return;
    }
    runStep(steps[next]);
    qttesting::onNextIdle(rest);
}

int runView(const PictureView& view, const QString& output, int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");  // the same dates wherever the pictures are made
    alarm(60);             // a script that never reaches its picture fails rather than hangs
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klavio"));
    QString picture = QDir(output).absoluteFilePath(QString::fromLatin1(view.name) + ".png");
    QTemporaryDir folder;
    folder.setAutoRemove(false);
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) fail("no class folder");
    if (!makeClassFolder()) fail("cannot write the class folder");
    setDataFolder(KLAVIO_SOURCE_DIR "/data");
    setClockHooks(&SESSION_CLOCKS);
    std::vector<std::string> steps = stepsOf(view.script);
    QString path = folder.path();
    qttesting::onIdle([steps, picture, path] {
        // A picture shows the inside of the window, which a window manager's
        // frame makes smaller; the frame is left out here, as it does not
        // scale with the rest, so that pictures at every scale share one layout.
        QWidget* frame = qttesting::frameWidget(qttesting::firstTopLevelWindow());
        frame->resize(frame->frameGeometry().size());
        qttesting::pumpUntilIdle();
        runScript(steps, 0, picture, path);
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    fail(std::string("the program ended before the picture of ") + view.name);
}

// Whether the view is among the comma-separated names of --only (all when none are).
// The names are compared in place: gluing commas around them, as a search for
// ",name," would, is what GCC 12 at -O3 misreads as an overlapping copy.
bool wanted(const PictureView& view, const std::string& only) {
    if (only.empty()) return true;
    std::string_view names(only);
    for (;;) {
        size_t comma = names.find(',');
        if (names.substr(0, comma) == view.name) return true;
        if (comma == std::string_view::npos) return false;
        names.remove_prefix(comma + 1);
    }
}

int runAll(const char* self, const std::string& only, const char* output) {
    QDir().mkpath(QString::fromLocal8Bit(output));
    int failures = 0;
    for (int i = 0; i < PICTURE_VIEW_COUNT; ++i) {
        const PictureView& view = PICTURE_VIEWS[i];
        if (!wanted(view, only)) continue;
        const char* args[] = {self, "--view", view.name, output, nullptr};
        pid_t child = 0;
        int status = 0;
        bool ok = posix_spawn(&child, self, nullptr, nullptr, const_cast<char**>(args), environ) == 0 &&
                  waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::printf("%s %s/%s.png\n", ok ? "made" : "FAILED", output, view.name);
        failures += !ok;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    const char* view = nullptr;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--view") == 0 && i + 1 < argc) {
            view = argv[++i];
        } else if (argv[i][0] != '-' && !output) {
            output = argv[i];
        } else {
            output = nullptr;
            break;
        }
    }
    if (!output) {
        std::fprintf(stderr, "usage: klavio_pictures [--only NAME,NAME...] OUTPUT_FOLDER\n");
        return 2;
    }
    if (!view) return runAll("/proc/self/exe", only, output);
    for (int i = 0; i < PICTURE_VIEW_COUNT; ++i)
        if (std::strcmp(PICTURE_VIEWS[i].name, view) == 0) {
            int qtArgc = 1;
            return runView(PICTURE_VIEWS[i], QString::fromLocal8Bit(output), qtArgc, argv);
        }
    fail(std::string("no view named ") + view);
}
