// Message boxes (a QMessageBox run in the program's own nested loop, so the
// other windows keep painting and getting their timers), the cursor and
// mouse capture. The beep is in sound.cpp.
#include <QApplication>
#include <QMessageBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// Room beside a message box's caption for the window manager's buttons.
constexpr int CAPTION_ROOM = 120;

QWidget* ownerWidget(Window* owner) {
    if (!isLive(owner)) return nullptr;
    if (owner->kind == Kind::Control) owner = owner->parent;
    return owner ? owner->frame : nullptr;
}

QMessageBox::Icon iconOf(uint16_t flags) {
    switch (flags & MB_ICON_MASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int answerOf(QMessageBox::StandardButton button, uint16_t flags) {
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: break;
    }
    // Closed some other way: the answer of its way out.
    switch (flags & MB_BUTTON_MASK) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

Cursor arrowCursor{CURSOR_ARROW};
Cursor waitCursor{CURSOR_WAIT};
Cursor* currentCursor = &arrowCursor;
bool cursorOverridden = false;
Window* captureWindow = nullptr;
int modalDepth = 0;

QWidget* captureTarget(Window* window) { return window->kind == Kind::Control ? window->frame : window->surface; }

}  // namespace

}  // namespace qtb

using namespace qtb;

int messageBox(Window* owner, const char* text, const char* caption, uint16_t flags) {
    return showMessageBox(owner, latin1(text), caption ? latin1(caption) : QStringLiteral("Error"), flags, text);
}

namespace qtb {

namespace {

// A text taller than the screen's work area (a long help topic in large
// text) scrolls inside its box, so that the box and its buttons stay on
// the screen. The box takes its size as it is shown, so this follows.
void scrollLongText(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label) return;
    int room = roomForInside(box.parentWidget() ? box.parentWidget() : &box).height();
    int tall = box.height();
    int index = grid->indexOf(label);
    if (tall <= room || index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    int textHeight = label->height();
    int textWidth = label->width();
    area->setWidget(label);
    int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setMinimumWidth(textWidth + bar);
    area->setFixedHeight(std::max(3 * label->fontMetrics().height(), textHeight - (tall - room)));
    grid->addWidget(area, row, column, rows, columns);
    box.setText(box.text());  // the box sizes itself anew
    // The window manager may not have framed the box yet: its frame is
    // taken to be that of the windows before.
    QSize outer = box.size().grownBy(estimatedFrameMargins());
    box.move(heldOnScreen(&box, box.frameGeometry().topLeft(), outer));
}

}  // namespace

int showMessageBox(Window* owner, const QString& message, const QString& caption, uint16_t flags, const char* text) {
    QMessageBox box(ownerWidget(owner));
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setWindowTitle(caption);
    box.setIcon(iconOf(flags));
    switch (flags & MB_BUTTON_MASK) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    // Wide enough for its caption: a box with a short text would cut it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        int width = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + CAPTION_ROOM;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    setModalFrame(&box, true);
    box.setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(&box, &QMessageBox::finished, [&finished] {
        finished = true;
        wake();
    });
    box.show();
    scrollLongText(box);
    raiseWindow(&box);
    runModalLoop([&finished] { return finished; }, [&box, text, owner] { messageBoxShownHook(&box, text, owner); });
    box.hide();
    giveKeyboardBack(owner);
    return answerOf(box.standardButton(box.clickedButton()), flags);
}

}  // namespace qtb

Cursor* loadCursor(CursorKind kind) { return kind == CURSOR_WAIT ? &waitCursor : &arrowCursor; }

namespace qtb {
namespace {

// The hourglass shows while the program has set it, except over a modal
// dialog or message box. It is taken off Qt's cursor stack there rather
// than changed in place: a window shown under an override cursor on X
// takes no clicks.
void applyCursor() {
    bool wait = currentCursor->kind == CURSOR_WAIT && modalDepth == 0;
    if (wait && !cursorOverridden) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorOverridden = true;
    } else if (!wait && cursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        cursorOverridden = false;
    }
}

}  // namespace
}  // namespace qtb

Cursor* setCursor(Cursor* cursor) {
    Cursor* previous = currentCursor;
    currentCursor = cursor ? cursor : &arrowCursor;
    applyCursor();
    return previous;
}

Window* setCapture(Window* window) {
    Window* previous = isLive(captureWindow) ? captureWindow : nullptr;
    if (!isLive(window)) return previous;
    if (previous && previous != window) captureTarget(previous)->releaseMouse();
    QWidget* target = captureTarget(window);
    if (target->isVisible()) target->grabMouse();
    captureWindow = window;
    return previous;
}

void releaseCapture() {
    if (isLive(captureWindow)) captureTarget(captureWindow)->releaseMouse();
    captureWindow = nullptr;
}

namespace qtb {

ModalPointer::ModalPointer() {
    releaseCapture();
    ++modalDepth;
    applyCursor();
}

ModalPointer::~ModalPointer() {
    --modalDepth;
    applyCursor();
}

}  // namespace qtb
