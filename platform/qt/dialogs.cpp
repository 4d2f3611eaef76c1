// Modal dialogs built from their templates: a QDialog at the template's
// geometry in dialog units, a client surface that paints like any window,
// the dialog's own vertical scroll bar, and the nested loop that runs until
// endDialog while the other windows still paint and get their timers.
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

int fromUnits(int units, int base, int perUnit) {
    // Rounded like the classic conversion (MulDiv).
    long product = static_cast<long>(units) * base;
    return static_cast<int>(product >= 0 ? (product + perUnit / 2) / perUnit : -((-product + perUnit / 2) / perUnit));
}

int scrollBarWidth(Window* dialog) { return dialog->frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// Windows sends the end of a scroll when the mouse lets go of the bar.
class ScrollRelease : public QObject {
public:
    ScrollRelease(Window* dialog, QScrollBar* bar) : QObject(bar), dialog_(dialog), bar_(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && !bar_->isSliderDown())
            post(dialog_, WM_VSCROLL, SB_ENDSCROLL, 0);
        return false;
    }

private:
    Window* dialog_;
    QScrollBar* bar_;
};

// The thumb's position in the low word, as the classic bar sends it; the
// whole position fits the long, for ranges past 65,535.
LParam thumbPosition(const QScrollBar* bar) { return static_cast<LParam>(bar->sliderPosition()); }

void createScrollBar(Window* dialog) {
    auto* bar = new QScrollBar(Qt::Vertical, dialog->content ? dialog->content : dialog->frame);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setRange(dialog->scrollMin, dialog->scrollMax);
    dialog->scrollBar = bar;
    // The bar reports what the user did; the program decides where it goes.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [dialog, bar](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: post(dialog, WM_VSCROLL, SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderSingleStepSub: post(dialog, WM_VSCROLL, SB_LINEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: post(dialog, WM_VSCROLL, SB_PAGEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: post(dialog, WM_VSCROLL, SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderToMinimum: post(dialog, WM_VSCROLL, SB_TOP, 0); break;
        case QAbstractSlider::SliderToMaximum: post(dialog, WM_VSCROLL, SB_BOTTOM, 0); break;
        case QAbstractSlider::SliderMove:
            post(dialog, WM_VSCROLL, SB_THUMBTRACK, thumbPosition(bar));
            break;
        default: break;
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [dialog, bar] {
        post(dialog, WM_VSCROLL, SB_THUMBPOSITION, thumbPosition(bar));
        post(dialog, WM_VSCROLL, SB_ENDSCROLL, 0);
    });
    bar->installEventFilter(new ScrollRelease(dialog, bar));
}

void setBarValue(Window* window) {
    if (!window->scrollBar || window->scrollBar->isSliderDown()) return;
    QSignalBlocker block(window->scrollBar);
    window->scrollBar->setRange(window->scrollMin, window->scrollMax);
    window->scrollBar->setValue(window->scrollPos);
}

void focusFirstControl(Window* dialog) {
    for (Window* control : dialog->controls) {
        QWidget* w = control->frame;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// A dialog larger than the screen's work area (large text on a small
// screen) is made as large as the area allows, and its client scrolls
// inside it, so that every control can still be reached.
void holdOnScreen(Window* dialog, QSize client) {
    QSize room = roomForInside(dialog->frame);
    if (client.width() <= room.width() && client.height() <= room.height()) return;
    auto* area = new QScrollArea(dialog->frame);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setFixedSize(client);
    area->setWidget(content);
    // A side that scrolls takes its bar beside the client, room allowing.
    int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    QSize shown(client.width() + (client.height() > room.height() ? bar : 0),
                client.height() + (client.width() > room.width() ? bar : 0));
    shown = shown.boundedTo(room);
    dialog->frame->setFixedSize(shown);
    area->setGeometry(0, 0, shown.width(), shown.height());
    dialog->content = content;
}

QWidget* ownerWidget(Window* owner) {
    if (!isLive(owner)) return nullptr;
    if (owner->kind == Kind::Control) owner = owner->parent;
    return owner ? owner->frame : nullptr;
}

}  // namespace

void layoutDialog(Window* dialog) {
    QWidget* holder = dialog->content ? dialog->content : dialog->frame;
    int width = holder->width();
    int height = holder->height();
    int bar = dialog->scrollBarShown ? scrollBarWidth(dialog) : 0;
    dialog->surface->setGeometry(0, 0, std::max(0, width - bar), height);
    if (dialog->scrollBar) {
        dialog->scrollBar->setGeometry(width - bar, 0, bar, height);
        dialog->scrollBar->setVisible(dialog->scrollBarShown);
    }
}

Window* controlById(Window* dialog, int id) {
    if (!isLive(dialog)) return nullptr;
    for (Window* control : dialog->controls)
        if (control->control->id == id) return control;
    return nullptr;
}

DialogFrame::DialogFrame(Window* owner, QWidget* parent) : QDialog(parent), window(owner) {}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        post(window, WM_COMMAND, IDCANCEL, makeLong(0, BN_CLICKED));
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the default button, hidden or not; with none it is OK.
        int id = window->defaultId != 0 ? window->defaultId : IDOK;
        Window* button = controlById(window, id);
        if (!button || button->frame->isEnabled()) post(window, WM_COMMAND, static_cast<uint16_t>(id), makeLong(0, BN_CLICKED));
        event->accept();
        return;
    }
    default:
        event->ignore();
        return;
    }
}

void DialogFrame::closeEvent(QCloseEvent* event) {
    post(window, WM_CLOSE, 0, 0);
    event->ignore();
}

}  // namespace qtb

using namespace qtb;

int dialogBox(Instance* instance, const char* templateName, Window* owner, DialogProc proc) {
    const DialogTemplate* source = findDialogTemplate(instance, templateName);
    if (!source) return -1;
    const Font* font = dialogFont(source->fontName, source->pointSize);
    int32_t units = baseUnitsOf(font);
    int bx = lowWord(units);
    int by = highWord(units);

    auto* dialog = new Window{};
    dialog->kind = Kind::Dialog;
    dialog->dialogProc = proc;
    dialog->parent = isLive(owner) ? owner : nullptr;
    dialog->dialogTemplate = source;
    dialog->background = dialogBackground();
    dialog->title = source->caption ? source->caption : "";
    auto* frame = new DialogFrame(dialog, ownerWidget(owner));
    dialog->frame = frame;
    setModalFrame(frame, (source->style & WS_SYSMENU) != 0);
    frame->setWindowTitle(latin1(dialog->title.c_str()));
    frame->setFont(font->qfont);
    // The template gives the client area; the window manager adds its frame.
    QSize client(std::max(1, fromUnits(source->cx, bx, 4)), std::max(1, fromUnits(source->cy, by, 8)));
    frame->setFixedSize(client);
    holdOnScreen(dialog, client);
    dialog->surface = new Surface(dialog, dialog->content ? dialog->content : frame);
    if (source->style & WS_VSCROLL) {
        // A new window's bar starts with the range 0 to 100.
        dialog->scrollMin = 0;
        dialog->scrollMax = 100;
        dialog->scrollBarShown = true;
        createScrollBar(dialog);
    }
    registerWindow(dialog, frame);
    registerWindow(dialog, dialog->surface);
    layoutDialog(dialog);
    buildControls(dialog, source, font, instance);

    Point origin{0, 0};
    if (dialog->parent) clientToScreen(dialog->parent, &origin);
    moveWindowTo(dialog, origin.x + fromUnits(source->x, bx, 4), origin.y + fromUnits(source->y, by, 8));
    invalidateAll(dialog, true);

    int focusDefault = sendMessage(dialog, WM_INITDIALOG, 0, 0);
    if (isLive(dialog) && !dialog->ended) {
        if (focusDefault) focusFirstControl(dialog);
        frame->setWindowModality(Qt::ApplicationModal);
        frame->show();
        raiseWindow(frame);
        // A focused push button answers Enter itself, as the classic one does.
        for (QPushButton* button : frame->findChildren<QPushButton*>()) button->setAutoDefault(true);
        runModalLoop([dialog] { return !isLive(dialog) || dialog->ended; }, [dialog] { dialogShownHook(dialog); });
    }
    if (!isLive(dialog)) return -1;
    int result = dialog->ended ? dialog->result : 0;
    frame->hide();
    destroyWindow(dialog);
    // The owner takes the keyboard back, as it does when a classic modal
    // dialog ends.
    giveKeyboardBack(owner);
    return result;
}

void endDialog(Window* dialog, int result) {
    if (!isLive(dialog) || dialog->kind != Kind::Dialog) return;
    dialog->ended = true;
    dialog->result = result;
    wake();
}

Window* getDlgItem(Window* dialog, int id) { return controlById(dialog, id); }

int getDlgCtrlId(Window* control) {
    return isLive(control) && control->kind == Kind::Control ? control->control->id : 0;
}

int32_t sendDlgItemMessage(Window* dialog, int id, uint16_t message, uint16_t wParam, LParam lParam) {
    Window* control = controlById(dialog, id);
    return control ? sendMessage(control, message, wParam, lParam) : 0;
}

void setDlgItemText(Window* dialog, int id, const char* text) { setWindowText(controlById(dialog, id), text); }

int getDlgItemText(Window* dialog, int id, char* buffer, int size) {
    if (buffer && size > 0) buffer[0] = '\0';
    Window* control = controlById(dialog, id);
    return control ? getWindowText(control, buffer, size) : 0;
}

// ---------------------------------------------------------------------------
// The scroll bar of a window itself.

void setScrollRange(Window* window, int bar, int minimum, int maximum, bool) {
    if (!isLive(window) || bar != SB_VERT || window->kind == Kind::Control) return;
    window->scrollMin = minimum;
    window->scrollMax = maximum;
    window->scrollPos = std::clamp(window->scrollPos, std::min(minimum, maximum), std::max(minimum, maximum));
    bool shown = minimum != maximum;
    if (window->kind != Kind::Dialog) return;
    if (shown && !window->scrollBar) createScrollBar(window);
    setBarValue(window);
    if (shown != window->scrollBarShown) {
        window->scrollBarShown = shown;
        layoutDialog(window);  // the client area gives the bar its room
    }
}

int setScrollPos(Window* window, int bar, int position, bool) {
    if (!isLive(window) || bar != SB_VERT) return 0;
    int previous = window->scrollPos;
    window->scrollPos = std::clamp(position, std::min(window->scrollMin, window->scrollMax),
                                   std::max(window->scrollMin, window->scrollMax));
    setBarValue(window);
    return previous;
}

int getScrollPos(Window* window, int bar) { return isLive(window) && bar == SB_VERT ? window->scrollPos : 0; }

void getScrollRange(Window* window, int bar, int* minimum, int* maximum) {
    bool known = isLive(window) && bar == SB_VERT;
    if (minimum) *minimum = known ? window->scrollMin : 0;
    if (maximum) *maximum = known ? window->scrollMax : 0;
}
