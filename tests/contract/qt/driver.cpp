// The contract's driver on the Qt backend (offscreen): keys go through Qt's
// own delivery, shortcuts and menu bar included, to whatever holds the
// keyboard; what a window shows is its kept image.
#include <QAccessible>
#include <QApplication>
#include <QWindow>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "platform/qt/displayplatform.h"
#include "platform/qt/qttesting.h"
#include "tests/contract/contract.h"

INSTANTIATE_TEST_SUITE_P(Qt, Contract, ::testing::Values("qt"));

int main(int argc, char** argv) {
    // QApplication reads these variables while it is constructed, so they have to be set before
    // it. A value already in the environment wins, which lets a run choose another platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own event dispatcher, as the klavio executable runs on.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    // The buffers the klavio executable picks on Wayland.
    qtb::chooseWaylandBuffers(qtb::chosenPlatform(argc, argv));
    // QApplication takes its own arguments out of argc and argv first; GoogleTest then parses what
    // is left.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace contract {

namespace {

Qt::Key qtKeyOf(uint16_t virtualKey) {
    // Letters and digits run in step in both sets of codes, so the offset carries over: 'C' is 2
    // past 'A' and gives Qt::Key_C. Only capitals match here, so callers pass letters as capitals.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (virtualKey - 'A'));
    if (virtualKey >= '0' && virtualKey <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - '0'));
    if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 11) return static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - VK_F1));
    switch (virtualKey) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case ' ': return Qt::Key_Space;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    default: return Qt::Key_unknown;
    }
}

void click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The target is looked up for each key, because the key before may have opened or closed a
    // menu or a dialog. With no target the assertion leaves this function and no key is sent.
    QWidget* target = qttesting::keyboardTarget();
    ASSERT_NE(target, nullptr) << "a key with nothing to take it";
    QTest::keyClick(target, key, modifiers);
    pump();
}

}  // namespace

const char* backendName() { return "qt"; }

namespace {

// The accessibility events a reader would have heard: caret moves and
// description changes, each with the client area whose part sent it.
struct Heard {
    QObject* surface;
    QAccessible::Event type;
    int caret;
    std::string name;  // a notification that showed, or a view told as the focus: its name then
    bool view;         // a named view's panel told as the focus
    QAccessible::Id id;  // the object it came from (Qt gives a new object a new id)
};
// One list for the whole program: listen adds to it, the functions that end in Told read it, and
// resetBackend empties it.
std::vector<Heard>& heard() {
    static std::vector<Heard> events;
    return events;
}

QObject* surfaceOf(QAccessibleInterface* iface) {
    // Parts drawn inside a client area have no QObject of their own, so the walk goes up to the
    // first ancestor that has one. A control with its own object gives itself.
    for (QAccessibleInterface* at = iface; at; at = at->parent())
        if (at->object()) return at->object();
    return nullptr;
}

void listen(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface) return;
    // Only a TextCaretMoved event is a QAccessibleTextCursorEvent, so the type is checked before
    // the cast; other events record 0.
    int caret = event->type() == QAccessible::TextCaretMoved
                    ? static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()
                    : 0;
    bool view = event->type() == QAccessible::Focus && !iface->object() && iface->role() == QAccessible::Pane;
    std::string name;
    if ((event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification) || view)
        name = iface->text(QAccessible::Name).toStdString();
    // The name and the id are taken now, while the interface is alive, so later changes do not
    // alter what was heard.
    heard().push_back({surfaceOf(iface), event->type(), caret, name, view, QAccessible::uniqueId(iface)});
}

}  // namespace

void resetBackend() {
    setDesktopHighContrast(false);
    // A reader listens through every case, as one would on a desktop.
    qttesting::listenToSpeech(listen);
    heard().clear();
    // A hook left unused by one case could otherwise act on a dialog of the next. The loop below
    // asks for the first window afresh each round, so it depends on destroyWindow taking the
    // window off that list.
    qttesting::clearHooks();
    while (Window* left = qttesting::firstTopLevelWindow()) destroyWindow(left);
    pump();
}

void pump() { qttesting::settleShownWindows(); }

std::vector<std::vector<std::string>> pagesPrinted(const std::string& pdfFile) {
    QProcess tool;
    tool.start("pdftotext", {"-layout", QString::fromStdString(pdfFile), "-"});
    std::vector<std::vector<std::string>> pages;
    // If pdftotext is missing, takes over 20 seconds or fails, the list is empty, which a test
    // sees as a mismatch with the pages it expects.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return pages;
    QStringList sheets = QString::fromUtf8(tool.readAllStandardOutput()).split('\f');
    // For two pages, "A\fB\f" splits into "A", "B" and an empty string. Even empty output splits
    // into one string, so there is something to remove.
    sheets.removeLast();  // what follows the last page's form feed
    for (const QString& sheet : sheets) {
        std::vector<std::string> texts;
        for (const QString& line : sheet.split('\n'))
            if (!line.trimmed().isEmpty()) texts.push_back(line.simplified().toStdString());
        pages.push_back(texts);
    }
    return pages;
}

void pressKey(uint16_t virtualKey, bool control) {
    click(qtKeyOf(virtualKey), control ? Qt::ControlModifier : Qt::NoModifier);
}

void typeText(const char* text) {
    for (const char* c = text; *c; ++c) {
        char ch = *c;
        // Small letters become the virtual key of their capital: 'f' is sent as 'F'. Shift is not
        // pressed, so the text that arrives is in small letters.
        pressKey(static_cast<uint16_t>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch));
    }
}

// As X11 and Wayland deliver it: the X key code (evdev + 8) and the X
// modifier mask (Shift 0x01, Lock 0x02, Mod5 0x80 for AltGr).
void pressKeyAt(int position, int character, LParam state) {
    QWidget* target = qttesting::keyboardTarget();
    ASSERT_NE(target, nullptr) << "a key with nothing to take it";
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    quint32 native = 0;
    if (state & KEY_SHIFT_DOWN) {
        modifiers |= Qt::ShiftModifier;
        native |= 0x01;
    }
    // Caps Lock and AltGr are not put into Qt's modifiers here, so they show only in the native
    // mask; Shift goes into both.
    if (state & KEY_CAPS_LOCK_ON) native |= 0x02;
    if (state & KEY_ALTGR_DOWN) native |= 0x80;
    bool dead = character < 0;
    // Qt's key codes for letters are those of the capitals, so 'a' gives 0x41, Qt::Key_A, while
    // the text below keeps the character as typed. A negative character marks a dead key, which
    // carries no text.
    int key = dead ? static_cast<int>(Qt::Key_Dead_Circumflex) : QChar(character).toUpper().unicode();
    QString text = dead ? QString() : QString(QChar(character));
    quint32 code = static_cast<quint32>(position + 8);
    // The event is built by hand because QTest::keyClick takes no scan code or native modifiers,
    // and these are what carry the position and the lock state.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, code, 0, native, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, code, 0, native, text);
    QApplication::sendEvent(target, &release);
    pump();
}

void useAccelerators(Window*, AccelTable*) {}

void tapAlt() {
    QWidget* target = qttesting::keyboardTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    pump();
}

void openMenuAndEscape(char popup) {
    click(qtKeyOf(static_cast<uint16_t>(popup)), Qt::AltModifier);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+" << popup << " opens its pop-up";
    click(Qt::Key_Escape);
}

// The command number is not used: the item is chosen by its letter alone, and both letters have to
// be capitals for qtKeyOf. Esc is sent at most three times, so a pop-up that stays open cannot
// hold the test for ever.
void chooseByMenuKeys(char popup, char item, uint16_t) {
    click(qtKeyOf(static_cast<uint16_t>(popup)), Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+" << popup << " opens its pop-up";
    click(qtKeyOf(static_cast<uint16_t>(item)));
    // A grey item closes nothing: the user leaves with Esc.
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) click(Qt::Key_Escape);
}

void whenDialogShown(const char* templateName, std::function<void(Window* dialog)> act) {
    // act is copied into the hook, because the dialog comes up after this function has returned.
    qttesting::onDialogShown(templateName, [act](QWidget*, Window* dialog) { act(dialog); });
}

void answerNextMessageBox(int button) {
    qttesting::onMessageBoxShown("", [button](QWidget* widget, Window*) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        // An answer other than IDYES, IDNO or IDCANCEL presses OK.
        QMessageBox::StandardButton which = button == IDYES      ? QMessageBox::Yes
                                            : button == IDNO     ? QMessageBox::No
                                            : button == IDCANCEL ? QMessageBox::Cancel
                                                                 : QMessageBox::Ok;
        QAbstractButton* pressed = box->button(which);
        ASSERT_NE(pressed, nullptr) << "the box has the button " << button;
        pressed->click();
    });
}

Colour shownPixel(Window* window, int x, int y) {
    QImage image = qttesting::keptImage(window);
    // The image is in device pixels and x and y in client units: at a ratio of 2, the point 10, 60
    // is read at 20, 120.
    qreal ratio = image.devicePixelRatio();
    QRgb pixel = image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    return rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

CaretView caretNow() {
    qttesting::CaretInfo caret = qttesting::caret();
    return CaretView{caret.owner, caret.shown, caret.x, caret.y};
}

void setDesktopHighContrast(bool on) {
    if (on)
        setenv("GTK_THEME", "HighContrast", 1);
    else
        unsetenv("GTK_THEME");
}

void waitMilliseconds(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // Pumping in short steps lets timers fire while the time passes. The pump after the loop
    // handles what fell due during the last sleep.
    while (clock.elapsed() < milliseconds) {
        pump();
        QThread::msleep(1);
    }
    pump();
}

bool programPlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The run says so (scripts/displays.sh), as it says for the Frames tests.
bool framedFromOutside() { return qEnvironmentVariable("KLAVIO_TEST_FRAMES") == QLatin1String("compositor"); }

bool shownAsOwnedBy(Window* dialog, Window* owner) {
    QWidget* dialogFrame = qttesting::frameWidget(dialog);
    QWidget* ownerFrame = qttesting::frameWidget(owner);
    if (!dialogFrame || !ownerFrame || !dialogFrame->windowHandle()) return false;
    return dialogFrame->windowHandle()->transientParent() == ownerFrame->windowHandle();
}

bool frameMarginsKnown() {
    // The body returns in its first round, so only the first top-level window is looked at; with
    // no window the answer is false.
    for (Window* w = qttesting::firstTopLevelWindow(); w; w = nullptr) {
        QWidget* frame = qttesting::frameWidget(w);
        return frame->frameGeometry() != frame->geometry();
    }
    return false;
}

}  // namespace contract

namespace contract {

namespace {

PartRead readPart(QAccessibleInterface* iface, AccessibleRole role) {
    // Zeroed first, since a part may offer only some of the interfaces below; fields of the others
    // keep their empty values.
    PartRead read{};
    read.role = role;
    read.name = iface->text(QAccessible::Name).toStdString();
    read.description = iface->text(QAccessible::Description).toStdString();
    if (QAccessibleTextInterface* text = iface->textInterface()) {
        read.text = text->text(0, text->characterCount()).toStdString();
        read.caret = text->cursorPosition();
    }
    read.selected = iface->state().selected;
    read.focused = iface->state().focused;
    if (QAccessibleValueInterface* value = iface->valueInterface())
        read.value = std::to_string(value->currentValue().toInt());
    if (QAccessibleTableInterface* table = iface->tableInterface()) {
        read.rows = table->rowCount();
        read.columns = table->columnCount();
        for (int c = 0; c < read.columns; c++) read.headings.push_back(table->columnDescription(c).toStdString());
        for (int r = 0; r < read.rows; r++)
            for (int c = 0; c < read.columns; c++) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                // Cells are stored row by row, so with 3 columns row 2, column 1 is at index 7. A
                // missing cell still takes its place as "?", which keeps the later ones at their
                // index.
                read.cells.push_back(cell ? cell->text(QAccessible::Name).toStdString() : "?");
            }
    }
    return read;
}

AccessibleRole roleOf(QAccessibleInterface* iface, bool inStatusBar) {
    if (inStatusBar) return ACCESSIBLE_PANE;
    switch (iface->role()) {
    case QAccessible::EditableText: return ACCESSIBLE_TEXT;
    case QAccessible::StaticText: return ACCESSIBLE_LABEL;
    case QAccessible::Table: return ACCESSIBLE_TABLE;
    case QAccessible::ListItem: return ACCESSIBLE_KEY;
    // A role not listed is still reported, as ACCESSIBLE_NONE, so an unexpected part shows up
    // instead of being dropped.
    default: return ACCESSIBLE_NONE;
    }
}

}  // namespace

std::vector<PartRead> partsRead(Window* window) {
    std::vector<PartRead> parts;
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(qttesting::clientWidget(window));
    if (!surface) return parts;
    // Two passes: the first puts the parts of a named view in the view's own place, so the second
    // reads them in order as if they were direct children.
    std::vector<QAccessibleInterface*> children;
    for (int i = 0; i < surface->childCount(); i++) {
        QAccessibleInterface* child = surface->child(i);
        if (child && !child->object() && child->role() == QAccessible::Pane) {  // a named view: its parts
            for (int v = 0; v < child->childCount(); v++) children.push_back(child->child(v));
            continue;
        }
        children.push_back(child);
    }
    for (QAccessibleInterface* child : children) {
        if (!child || child->object()) continue;  // a dialog's own control
        if (child->role() == QAccessible::Notification) continue;  // not a part: noticeShown reads it
        if (child->role() == QAccessible::StatusBar) {
            for (int p = 0; p < child->childCount(); p++)
                if (QAccessibleInterface* pane = child->child(p); pane && pane->role() != QAccessible::Notification)
                    parts.push_back(readPart(pane, ACCESSIBLE_PANE));
        } else {
            parts.push_back(readPart(child, roleOf(child, false)));
        }
    }
    return parts;
}

std::vector<int> caretMovesTold(Window* window) {
    std::vector<int> moves;
    for (const Heard& e : heard())
        if (e.type == QAccessible::TextCaretMoved && e.surface == qttesting::clientWidget(window)) moves.push_back(e.caret);
    return moves;
}

int descriptionChangesTold(Window* window) {
    int count = 0;
    for (const Heard& e : heard()) count += e.type == QAccessible::DescriptionChanged && e.surface == qttesting::clientWidget(window);
    return count;
}

std::vector<std::string> noticesTold(Window* window) {
    std::vector<std::string> notices;
    for (const Heard& e : heard())
        if (e.type == QAccessible::ObjectShow && e.surface == qttesting::clientWidget(window)) notices.push_back(e.name);
    return notices;
}

// A named view is a panel among the client area's children, its parts in it.
std::string viewRead(Window* window) {
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(qttesting::clientWidget(window));
    for (int i = 0; surface && i < surface->childCount(); i++) {
        QAccessibleInterface* child = surface->child(i);
        if (child && !child->object() && child->role() == QAccessible::Pane) {
            EXPECT_EQ(child->parent(), surface);
            return child->text(QAccessible::Name).toStdString();
        }
    }
    return "";
}

// A reader speaks a focus as it moves to another object: each view told is
// a panel of its own.
std::vector<std::string> viewsTold(Window* window) {
    std::vector<std::string> views;
    // 0 is no object's id, so the first view passes. Ids 5, 6, 5 are fine, while 5, 5 fails: a
    // reader would stay silent at the second.
    QAccessible::Id last = 0;
    QObject* client = qttesting::clientWidget(window);
    for (const Heard& e : heard())
        if (e.type == QAccessible::Focus && e.surface == client && e.view) {
            EXPECT_NE(e.id, last) << "the focus moved to another panel";
            views.push_back(e.name);
            last = e.id;
        }
    return views;
}

// The notification a reader finds in the window's tree, at the end of the
// status bar or of the client area, while it is not hidden.
std::string noticeShown(Window* window) {
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(qttesting::clientWidget(window));
    if (!surface) return "";
    for (int i = 0; i < surface->childCount(); i++) {
        QAccessibleInterface* child = surface->child(i);
        // The notice may be a direct child or sit one level down in the status bar, so both are
        // gathered before the check.
        std::vector<QAccessibleInterface*> candidates{child};
        if (child && child->role() == QAccessible::StatusBar)
            for (int p = 0; p < child->childCount(); p++) candidates.push_back(child->child(p));
        for (QAccessibleInterface* c : candidates)
            if (c && c->role() == QAccessible::Notification && !c->state().invisible) {
                // Going up from the notice has to lead back to where it was found: the client area
                // for a direct child, otherwise the status bar.
                EXPECT_EQ(c->parent(), c == child ? surface : child) << "the notice's parent lists it";
                return c->text(QAccessible::Name).toStdString();
            }
    }
    return "";
}

}  // namespace contract
