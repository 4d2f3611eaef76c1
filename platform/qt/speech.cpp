// What a window draws itself, handed to Qt's accessibility: the client area
// of a top-level window shows its parts as children (texts with a caret,
// labels, keys, tables of cells, and the panes gathered in a status bar),
// and each change the program tells becomes the event a screen reader
// listens for, sent only while one is listening. A key that did not go is
// also told through a notification, the one event that Orca speaks with
// the data Qt's AT-SPI bridge sends (it sends a description or name change
// with the object's path where the new text should be).
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <cstring>
#include <deque>

#include "platform/qt/backend.h"
#include "platform/qt/qttesting.h"

namespace qtb {

namespace {
// While this is set, heard() is true even with no screen reader active, so interfaces are made and
// events sent just as they would be for a reader.
std::function<void(QAccessibleEvent*)> testListener;
}

// Somebody hears the events: a screen reader, or a test.
static bool heard() { return QAccessible::isActive() || testListener; }

class PartInterface;
class CellInterface;
class StatusBarInterface;
class NoticeInterface;
class ViewInterface;

// One slot of Speech::parts; its index there is the part number the program uses. A slot whose
// role is ACCESSIBLE_NONE is empty, and partOf treats it as absent.
struct SpokenPart {
    AccessibleRole role = ACCESSIBLE_NONE;
    char name[ACCESSIBLE_NAME_SIZE] = {};
    char description[ACCESSIBLE_NAME_SIZE] = {};
    // Writes description when it is first wanted; null: it is written.
    AccessibleDescriber describe = nullptr;
    std::string text;
    // Counted in bytes of text and kept within 0 to text.size(): setAccessibleCaret clamps what it
    // is given, and setAccessibleText pulls the caret back when the text gets shorter.
    int caret = 0;
    bool selected = false;
    // False until the first setAccessibleValue, so that a first value of 0 is still told; a pane
    // offers Qt's value interface only from then on.
    bool hasValue = false;
    int value = 0;
    // The headings are not counted in rows, so cells holds (rows + 1) * columns strings: 9 for a
    // table of 2 rows and 3 columns.
    int rows = 0, columns = 0;
    std::vector<std::string> cells;  // the headings, then row by row
    // Registered with QAccessible, which owns it from then on: it must go through
    // deleteAccessibleInterface, not a plain delete. The same holds for the cells, the status bar,
    // the notice and the view.
    PartInterface* interface = nullptr;       // made when a reader first asks
    std::vector<CellInterface*> cellInterfaces;  // one per cell below the headings, made with the first
};

// What one top-level window or dialog tells a reader. It hangs on window->speech, is made by
// speechOf when first needed and is freed by forgetSpeech, together with the interfaces it points
// to.
struct Speech {
    // Up to the highest part set, which is far below ACCESSIBLE_PARTS; a
    // deque, since growing it keeps every part where it was.
    std::deque<SpokenPart> parts;
    int partCount() const { return static_cast<int>(parts.size()); }
    // The part the program calls focused, or -1 for none; with -1 a named view counts as the
    // focused object instead. It is kept apart from Qt's own focus, which says whether the surface
    // has the keyboard.
    int focus = -1;
    // Made by statusBarOf and kept until forgetSpeech, even when the last pane goes; its isValid()
    // is false until there is a pane again.
    StatusBarInterface* statusBar = nullptr;
    // The notice of a key that did not go, shown until the part it speaks
    // for moves on; it sits in the status bar when there is one (where Orca
    // speaks it without the word "notification"). Its text stays after it
    // is hidden, for a reader that asks late.
    char notice[ACCESSIBLE_NAME_SIZE] = {};
    int noticePart = -1;  // -1: hidden
    NoticeInterface* noticeInterface = nullptr;  // made with the first notice a reader hears
    // What the client area shows as a whole, when the program names it: a
    // panel holding the parts other than panes, which a reader coming to it
    // reads with the labels in it. Each name is a panel of its own, as a
    // reader speaks a focus only as it moves to another object.
    char view[ACCESSIBLE_NAME_SIZE] = {};
    ViewInterface* viewInterface = nullptr;  // made when a reader first asks
};

namespace {

// Makes the Speech on demand, so even a look-up through partOf leaves an empty one on a live
// top-level window. Code that must not create one reads window->speech directly.
Speech* speechOf(Window* window) {
    if (!isLive(window) || window->kind == Kind::Control) return nullptr;
    if (!window->speech) window->speech = new Speech;
    return window->speech;
}

// The common gate of the setters and the interfaces: a dead window, a control, a number out of
// range and an empty slot all give null. The pointer stays good while the deque grows at its end,
// but dropPart resets what it points to.
SpokenPart* partOf(Window* window, int part) {
    if (part < 0 || part >= ACCESSIBLE_PARTS) return nullptr;
    Speech* speech = speechOf(window);
    if (!speech || part >= speech->partCount() || speech->parts[part].role == ACCESSIBLE_NONE) return nullptr;
    return &speech->parts[part];
}

// The description as it stands, written first where it was left to be.
const char* descriptionOf(SpokenPart* p) {
    // The pointer is cleared before the call, so the words are written once and later reads take
    // them from the buffer.
    if (p->describe) {
        AccessibleDescriber describe = p->describe;
        p->describe = nullptr;
        describe(p->description, ACCESSIBLE_NAME_SIZE);
        // Ends the text even if the describer filled the buffer to its last byte.
        p->description[ACCESSIBLE_NAME_SIZE - 1] = 0;
    }
    return p->description;
}

// Words left unwritten describe the state before the change that now
// comes, which has moved on: they count as different from any.
bool forgetDescriber(SpokenPart* p) {
    // The buffer still holds older words while a describer waits. Callers use this result to
    // announce a new description even when it happens to equal those older words.
    bool unwritten = p->describe != nullptr;
    p->describe = nullptr;
    return unwritten;
}

// Copies into a fixed buffer, telling whether anything changed: no memory
// is taken on the way (the next key's description is said after each key).
bool copyBounded(char* buffer, const char* text) {
    // Null counts as an empty text, so passing null clears the buffer.
    if (!text) text = "";
    size_t length = strnlen(text, ACCESSIBLE_NAME_SIZE - 1);
    // The text is compared as it would be stored, after the cut. The test for the end matters:
    // "do" matches the first two bytes of "dog", but buffer[2] is 'g', so this counts as a change.
    if (std::strncmp(buffer, text, length) == 0 && buffer[length] == '\0') return false;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}

// Labels and panes are both static text to Qt; what sets a pane apart for a reader is its place in
// the status bar.
QAccessible::Role qtRole(AccessibleRole role) {
    switch (role) {
    case ACCESSIBLE_TEXT: return QAccessible::EditableText;
    case ACCESSIBLE_LABEL: return QAccessible::StaticText;
    case ACCESSIBLE_PANE: return QAccessible::StaticText;
    case ACCESSIBLE_TABLE: return QAccessible::Table;
    case ACCESSIBLE_KEY: return QAccessible::ListItem;
    default: return QAccessible::NoRole;
    }
}

// Qt answers with the interface it has for the widget or asks surfaceFactory for one, so this may
// create a SurfaceInterface.
QAccessibleInterface* surfaceInterface(Window* window) {
    return window->surface ? QAccessible::queryAccessibleInterface(window->surface) : nullptr;
}

// Decides the shape of the tree: with a pane there is a status bar that also holds the notice,
// without one the notice sits directly under the client area. It is worked out anew at each call,
// so it follows the parts at once.
bool hasPanes(const Speech* speech) {
    for (const SpokenPart& p : speech->parts)
        if (p.role == ACCESSIBLE_PANE) return true;
    return false;
}

QAccessibleInterface* noticeOf(Window* window);
QAccessibleInterface* statusBarOf(Window* window);
QAccessibleInterface* viewOf(Window* window);  // null while the view is unnamed

// The parts that belong to the view, or to the client area when no view is named. The counting and
// the indexing in both classes use this same test, which keeps childCount() and child() in step.
bool isViewPart(const SpokenPart& p) { return p.role != ACCESSIBLE_NONE && p.role != ACCESSIBLE_PANE; }

}  // namespace

// A cell of a table part, below its headings.
class CellInterface : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Keeps the part's number, not a pointer to its data: each look-up goes through partOf again,
    // so a part that is gone makes the cell invalid rather than leaving it pointing at old data.
    CellInterface(Window* window, int part, int row, int column)
        : window_(window), part_(part), row_(row), column_(column) {}
    bool isValid() const override { return cellText() != nullptr; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        const std::string* text = cellText();
        return t == QAccessible::Name && text ? latin1(text->c_str()) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override { return {}; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    const std::string* cellText() const {
        SpokenPart* p = partOf(window_, part_);
        if (!p || p->role != ACCESSIBLE_TABLE || row_ >= p->rows || column_ >= p->columns) return nullptr;
        // Row 0 is the first row below the headings, hence the + 1. With 3 columns, row 0 column 1
        // is cells[(0 + 1) * 3 + 1], that is cells[4].
        return &p->cells[static_cast<size_t>((row_ + 1) * p->columns + column_)];
    }
    Window* window_;
    int part_, row_, column_;
};

// One class serves every role. It inherits the text, value and table interfaces together, and
// interface_cast hands out only the one that fits the part's present role. Like a cell, it holds a
// part number and looks its data up at each call.
class PartInterface : public QAccessibleInterface,
                      public QAccessibleTextInterface,
                      public QAccessibleValueInterface,
                      public QAccessibleTableInterface {
public:
    PartInterface(Window* window, int part) : window_(window), part_(part) {}
    SpokenPart* spoken() const { return partOf(window_, part_); }

    bool isValid() const override { return spoken() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->frame ? window_->frame->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); i++)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override {
        SpokenPart* p = spoken();
        // The test for no columns also keeps the division below from dividing by zero.
        if (!p || p->role != ACCESSIBLE_TABLE || p->columns == 0) return nullptr;
        // Children are numbered row by row without the headings: with 3 columns, index 5 is row 1,
        // column 2. An index out of range is turned away by cellAt.
        return cellAt(index / p->columns, index % p->columns);
    }
    int childCount() const override {
        SpokenPart* p = spoken();
        return p && p->role == ACCESSIBLE_TABLE ? p->rows * p->columns : 0;
    }
    // cellAt fills cellInterfaces row by row, so the position found here is the same index that
    // child() takes. Nothing is created: before the cells are made the answer is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        SpokenPart* p = spoken();
        if (!p) return -1;
        for (size_t i = 0; i < p->cellInterfaces.size(); i++)
            if (p->cellInterfaces[i] == child) return static_cast<int>(i);
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        SpokenPart* p = spoken();
        if (!p) return QString();
        if (t == QAccessible::Name) return latin1(p->name);
        // Asking for the description is what makes a waiting describer write its words.
        if (t == QAccessible::Description) return latin1(descriptionOf(p));
        if (t == QAccessible::Value && p->role == ACCESSIBLE_TEXT) return latin1(p->text.c_str());
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Parts have no place of their own here; each reports the whole client area in screen
    // coordinates, and an empty rectangle when there is no surface.
    QRect rect() const override {
        QWidget* surface = window_->surface;
        return surface ? QRect(surface->mapToGlobal(QPoint(0, 0)), surface->size()) : QRect();
    }
    QAccessible::Role role() const override {
        SpokenPart* p = spoken();
        return p ? qtRole(p->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        SpokenPart* p = spoken();
        if (!p) return s;
        if (p->role == ACCESSIBLE_TEXT) {
            // Read-only, since setText and setCursorPosition ignore what a reader asks for.
            s.readOnly = true;
            s.focusable = true;
            // Both must hold: the program has put its focus on this part, and the surface has the
            // keyboard. A part of a window in the background keeps its place in focus without
            // claiming to be focused.
            s.focused = window_->speech->focus == part_ && window_->surface && window_->surface->hasFocus();
        }
        if (p->role == ACCESSIBLE_KEY) {
            s.selectable = true;
            s.selected = p->selected;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        SpokenPart* p = spoken();
        if (!p) return nullptr;
        if (type == QAccessible::TextInterface && p->role == ACCESSIBLE_TEXT)
            return static_cast<QAccessibleTextInterface*>(this);
        // A pane without a value so far is plain text to a reader; offering the interface would
        // present the initial 0 as a real value.
        if (type == QAccessible::ValueInterface && p->role == ACCESSIBLE_PANE && p->hasValue)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TableInterface && p->role == ACCESSIBLE_TABLE)
            return static_cast<QAccessibleTableInterface*>(this);
        return nullptr;
    }

    // Text.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override {
        SpokenPart* p = spoken();
        return p ? p->caret : 0;
    }
    void setCursorPosition(int) override {}  // the caret follows the typing alone
    QString text(int start, int end) const override {
        SpokenPart* p = spoken();
        if (!p) return QString();
        int size = static_cast<int>(p->text.size());
        start = std::clamp(start, 0, size);
        // A negative end means up to the end of the text, and an end before start gives an empty
        // string. For "hello", start 2 and end 9 give "llo".
        end = end < 0 ? size : std::clamp(end, start, size);
        return latin1(p->text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)).c_str());
    }
    int characterCount() const override {
        SpokenPart* p = spoken();
        return p ? static_cast<int>(p->text.size()) : 0;
    }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports a run of one character without attributes, so a reader that steps from run to run
    // moves on by one each time.
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset + 1;
        return QString();
    }

    // Value.
    QVariant currentValue() const override {
        SpokenPart* p = spoken();
        return p ? QVariant(p->value) : QVariant();
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return QVariant(); }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        SpokenPart* p = spoken();
        // This check against the present shape keeps the index at the end within cellInterfaces.
        if (!p || p->role != ACCESSIBLE_TABLE || row < 0 || column < 0 || row >= p->rows || column >= p->columns)
            return nullptr;
        // The first request makes the cells of the whole table at once, row by row, so a cell's
        // position follows from its row and column: in 3 columns, row 1 column 2 is 1 * 3 + 2 = 5.
        // This holds only as long as dropCells is called whenever the shape changes.
        if (p->cellInterfaces.empty()) {
            for (int r = 0; r < p->rows; r++)
                for (int c = 0; c < p->columns; c++) {
                    auto* cell = new CellInterface(window_, part_, r, c);
                    QAccessible::registerAccessibleInterface(cell);
                    p->cellInterfaces.push_back(cell);
                }
        }
        return p->cellInterfaces[static_cast<size_t>(row * p->columns + column)];
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        SpokenPart* p = spoken();
        if (!p || column < 0 || column >= p->columns) return QString();
        // The headings are the first strings in cells, one per column, so the column number is the
        // index.
        return latin1(p->cells[static_cast<size_t>(column)].c_str());
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override {
        SpokenPart* p = spoken();
        return p ? p->columns : 0;
    }
    int rowCount() const override {
        SpokenPart* p = spoken();
        return p ? p->rows : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    int part() const { return part_; }

private:
    Window* window_;
    int part_;
};

// The panes, gathered as the status bar along the bottom of the window.
class StatusBarInterface : public QAccessibleInterface {
public:
    explicit StatusBarInterface(Window* window) : window_(window) {}
    bool isValid() const override { return isLive(window_) && window_->speech && hasPanes(window_->speech); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return surfaceInterface(window_); }
    QAccessibleInterface* child(int index) const override {
        // Counts the panes passed so far; i++ runs only for panes, as && stops before it for other
        // parts. With panes at parts 3 and 7, index 0 gives part 3, index 1 part 7, and index 2
        // equals the final count and gives the notice.
        int i = 0;
        for (int part = 0; part < window_->speech->partCount(); part++)
            if (window_->speech->parts[part].role == ACCESSIBLE_PANE && i++ == index)
                return accessiblePart(window_, part);
        return i == index ? noticeOf(window_) : nullptr;
    }
    int childCount() const override {
        // The notice counts from when it is made, even while hidden: it then stays in the tree and
        // reports itself invisible, so the indexes do not shift with each show and hide.
        int count = window_->speech->noticeInterface ? 1 : 0;
        for (const SpokenPart& p : window_->speech->parts) count += p.role == ACCESSIBLE_PANE;
        return count;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); i++)
            if (this->child(i) == child) return i;
        return -1;
    }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    Window* window_;
};

// The last key that did not go, said as a notification: it is drawn
// nowhere, and is there only to be told.
class NoticeInterface : public QAccessibleInterface {
public:
    explicit NoticeInterface(Window* window) : window_(window) {}
    bool isValid() const override { return isLive(window_) && window_->speech; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        // The same choice as at the end of SurfaceInterface::child, so that walking up from the
        // notice and down to it pass through the same object.
        return hasPanes(window_->speech) ? statusBarOf(window_) : surfaceInterface(window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? latin1(window_->speech->notice) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // Hiding a notice does not remove its object; this flag alone tells a reader that it no
        // longer shows.
        s.invisible = !isValid() || window_->speech->noticePart < 0;
        return s;
    }

private:
    Window* window_;
};

namespace {

// Never makes the notice: showNotice does that, when somebody first hears one. Until then it is no
// child of anything.
QAccessibleInterface* noticeOf(Window* window) { return window->speech ? window->speech->noticeInterface : nullptr; }

QAccessibleInterface* statusBarOf(Window* window) {
    Speech* speech = window->speech;
    if (!speech || !hasPanes(speech)) return nullptr;
    if (!speech->statusBar) {
        speech->statusBar = new StatusBarInterface(window);
        QAccessible::registerAccessibleInterface(speech->statusBar);
    }
    return speech->statusBar;
}

}  // namespace

QAccessibleInterface* CellInterface::parent() const {
    SpokenPart* p = partOf(window_, part_);
    return p ? accessiblePart(window_, part_) : nullptr;
}

QAccessibleInterface* PartInterface::parent() const {
    SpokenPart* p = spoken();
    if (p && p->role == ACCESSIBLE_PANE && window_->speech->statusBar) return window_->speech->statusBar;
    // viewOf makes the panel if the view is named but nobody has asked for it yet, so a part first
    // reached through an event still gets the parent under which the tree lists it.
    if (QAccessibleInterface* view = p ? viewOf(window_) : nullptr) return view;
    return surfaceInterface(window_);
}

// The one place where part interfaces are made, both for a reader walking the tree and for events
// about a part. Repeated calls give the same object until dropPart or speechFocusIn deletes it; an
// empty slot gives null.
QAccessibleInterface* accessiblePart(Window* window, int part) {
    SpokenPart* p = partOf(window, part);
    if (!p) return nullptr;
    if (!p->interface) {
        p->interface = new PartInterface(window, part);
        QAccessible::registerAccessibleInterface(p->interface);
    }
    return p->interface;
}

// A named view: the parts other than panes, in their order.
class ViewInterface : public QAccessibleInterface {
public:
    explicit ViewInterface(Window* window) : window_(window) {}
    // The last test tells a current panel from a replaced one: setAccessibleView clears
    // viewInterface before it deletes the old panel, which is therefore already invalid by then.
    bool isValid() const override { return isLive(window_) && window_->speech && window_->speech->viewInterface == this; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return surfaceInterface(window_); }
    QAccessibleInterface* child(int index) const override {
        if (!isValid()) return nullptr;
        int i = 0;
        for (int part = 0; part < window_->speech->partCount(); part++)
            if (isViewPart(window_->speech->parts[part]) && i++ == index) return accessiblePart(window_, part);
        return nullptr;
    }
    int childCount() const override {
        if (!isValid()) return 0;
        int count = 0;
        for (const SpokenPart& p : window_->speech->parts) count += isViewPart(p);
        return count;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); i++)
            if (this->child(i) == child) return i;
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? latin1(window_->speech->view) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return parent() ? parent()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        // The view is focused when no part is; as soon as a part takes the focus, that part
        // reports it instead.
        s.focused = isValid() && window_->speech->focus < 0 && window_->surface && window_->surface->hasFocus();
        return s;
    }

private:
    Window* window_;
};

namespace {

// Null means the view has no name. PartInterface::parent and SurfaceInterface::child both go by
// this answer to choose between a tree with the panel and one with the parts directly under the
// client area.
QAccessibleInterface* viewOf(Window* window) {
    Speech* speech = window->speech;
    if (!speech || speech->view[0] == '\0') return nullptr;
    if (!speech->viewInterface) {
        speech->viewInterface = new ViewInterface(window);
        QAccessible::registerAccessibleInterface(speech->viewInterface);
    }
    return speech->viewInterface;
}

// The client area of a top-level window or dialog: a dialog's controls
// first, then the parts other than panes in their order (in the named
// view, when there is one), then the status bar.
class SurfaceInterface : public QAccessibleWidget {
public:
    explicit SurfaceInterface(Surface* surface) : QAccessibleWidget(surface, QAccessible::Client), window_(surface->window) {}

    // Must agree with child() below. Two controls, three labels and some panes make 2 + 3 + 1 = 6
    // children; once the view is named the labels move into it and leave 2 + 1 + 1 = 4. The notice
    // counts here only without panes, as the status bar holds it otherwise.
    int childCount() const override {
        int controls = QAccessibleWidget::childCount();
        Speech* speech = window_->speech;
        if (!speech) return controls;
        int count = 0;
        if (speech->view[0] != '\0')
            count = 1;
        else
            for (const SpokenPart& p : speech->parts) count += isViewPart(p);
        bool panes = hasPanes(speech);
        return controls + count + (panes ? 1 : 0) + (!panes && speech->noticeInterface ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        int controls = QAccessibleWidget::childCount();
        if (index >= 0 && index < controls) return QAccessibleWidget::child(index);
        // From here on the index counts from the first child after the dialog's controls.
        index -= controls;
        Speech* speech = window_->speech;
        if (!speech || index < 0) return nullptr;
        int i = 0;
        if (QAccessibleInterface* view = viewOf(window_)) {
            if (i++ == index) return view;
        } else {
            for (int part = 0; part < speech->partCount(); part++)
                if (isViewPart(speech->parts[part]) && i++ == index) return accessiblePart(window_, part);
        }
        // By now i is the number of children before the last place: 1 for a named view, otherwise
        // the number of parts outside the status bar. The next index is the status bar, or the
        // notice when there are no panes; any further one gives null.
        if (i == index) return hasPanes(speech) ? statusBarOf(window_) : noticeOf(window_);
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); i++)
            if (this->child(i) == child) return i;
        return -1;
    }
    // A point finds a dialog's control; the parts cover the whole surface.
    QAccessibleInterface* childAt(int x, int y) const override { return QAccessibleWidget::childAt(x, y); }
    // A focused part comes first, then the named view, both only while the surface itself has the
    // keyboard. Otherwise Qt's own answer stands, which finds a focused control in a dialog.
    QAccessibleInterface* focusChild() const override {
        Speech* speech = window_->speech;
        if (speech && speech->focus >= 0 && widget()->hasFocus()) return accessiblePart(window_, speech->focus);
        if (QAccessibleInterface* view = viewOf(window_); view && widget()->hasFocus()) return view;
        return QAccessibleWidget::focusChild();
    }

private:
    Window* window_;
};

QAccessibleInterface* surfaceFactory(const QString&, QObject* object) {
    auto* surface = dynamic_cast<Surface*>(object);
    // Null lets Qt go on to its other factories, so ordinary widgets and controls keep Qt's own
    // interfaces.
    if (!surface || !isLive(surface->window) || surface->window->kind == Kind::Control) return nullptr;
    return new SurfaceInterface(surface);
}

void notify(QAccessibleEvent* event) {
    // The events passed here live on their caller's stack, so a listener must take what it needs
    // during the call and not keep the pointer.
    if (testListener) testListener(event);
    if (QAccessible::isActive()) QAccessible::updateAccessibility(event);
}

void notifyPart(Window* window, int part, QAccessible::Event type) {
    // Tested before accessiblePart, so no interface is made while nobody listens.
    if (!heard()) return;
    if (QAccessibleInterface* iface = accessiblePart(window, part)) {
        QAccessibleEvent event(iface, type);
        notify(&event);
    }
}

// A notification that shows is spoken by its name. The first one a reader
// hears is also told to its parent as a new child.
void showNotice(Window* window, int part, const char* text) {
    Speech* speech = window->speech;
    copyBounded(speech->notice, text);
    // Set before the event goes out, so that a listener that asks for the notice's state during
    // the event finds it visible. The window must have its Speech already; the callers make sure
    // of it through partOf.
    speech->noticePart = part;
    if (!heard()) return;
    if (!speech->noticeInterface) {
        speech->noticeInterface = new NoticeInterface(window);
        QAccessible::registerAccessibleInterface(speech->noticeInterface);
        QAccessibleEvent created(speech->noticeInterface, QAccessible::ObjectCreated);
        notify(&created);
    }
    QAccessibleEvent event(speech->noticeInterface, QAccessible::ObjectShow);
    notify(&event);
}

// The part moved on (or went): its notice is hidden.
void hideNotice(Window* window, int part) {
    Speech* speech = window->speech;
    // Only the part that the notice speaks for can hide it; a change in another part leaves it
    // showing.
    if (!speech || speech->noticePart < 0 || speech->noticePart != part) return;
    // Cleared before the event, so the notice already reports itself invisible when the listener
    // hears that it was hidden.
    speech->noticePart = -1;
    if (heard() && speech->noticeInterface) {
        QAccessibleEvent event(speech->noticeInterface, QAccessible::ObjectHide);
        notify(&event);
    }
}

// Cells are made again for a table that changed shape or content.
void dropCells(SpokenPart* p) {
    // Deletes the object and takes its id out of Qt's registry together. The list is emptied
    // afterwards, which makes cellAt build new cells at the next request.
    for (CellInterface* cell : p->cellInterfaces) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    p->cellInterfaces.clear();
}

// Empties a slot that exists. The order matters: the notice is hidden while it still belongs to
// this part, and a listener hears of the end while the interface can still be asked; then the
// cells go, and the interface last.
void dropPart(Window* window, int part) {
    hideNotice(window, part);
    SpokenPart& p = window->speech->parts[part];
    if (p.interface) {
        if (heard()) {
            QAccessibleEvent event(p.interface, QAccessible::ObjectDestroyed);
            notify(&event);
        }
        dropCells(&p);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(p.interface));
    }
    // The slot is reset where it is, not erased, so the numbers of the other parts and references
    // to this slot stay good.
    p = SpokenPart();
    if (window->speech->focus == part) window->speech->focus = -1;
}

}  // namespace

void installSpeech() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(surfaceFactory);
}

void forgetSpeech(Window* window) {
    Speech* speech = window->speech;
    if (!speech) return;
    for (SpokenPart& p : speech->parts) {
        dropCells(&p);
        if (p.interface) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(p.interface));
    }
    // No events are sent here. The interfaces go before the Speech they read from, and
    // window->speech is cleared so that later calls find none.
    if (speech->statusBar) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(speech->statusBar));
    if (speech->noticeInterface) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(speech->noticeInterface));
    if (speech->viewInterface) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(speech->viewInterface));
    delete speech;
    window->speech = nullptr;
}

// The keyboard came to the client area: a reader hears the focused part.
void speechFocusIn(Window* window) {
    // Read directly rather than through speechOf: a window that has told nothing needs no Speech
    // just because the keyboard came to it.
    Speech* speech = window->speech;
    if (!speech || speech->focus < 0 || !heard()) return;
    int part = speech->focus;
    // After Qt has told of the surface's own focus. The part comes back as a
    // new object: a reader speaks a focus only as it moves to another one,
    // and a change told while the window was away (the next text, painted
    // behind a dialog) can have made this part the reader's object already.
    QMetaObject::invokeMethod(
        window->surface,
        [window, part] {
            // The call was queued, so by now the window may be gone, the focus on another part or
            // the keyboard elsewhere; in these cases there is nothing to tell.
            if (!isLive(window) || !window->speech || window->speech->focus != part || !window->surface->hasFocus())
                return;
            SpokenPart& p = window->speech->parts[part];
            if (p.interface && heard()) {
                QAccessibleEvent gone(p.interface, QAccessible::ObjectDestroyed);
                notify(&gone);
                dropCells(&p);
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(p.interface));
                // With the pointer cleared, accessiblePart makes the new object inside notifyPart
                // below.
                p.interface = nullptr;
            }
            notifyPart(window, part, QAccessible::Focus);
        },
        Qt::QueuedConnection);
}

// Null for an empty slot. While describe is set, the description found here is still the older
// one, as only descriptionOf has it written.
const SpokenPart* spokenPartOf(Window* window, int part) { return partOf(window, part); }

}  // namespace qtb

using namespace qtb;

// Fills, renames, changes or empties one slot. A new role is treated as a new part: the old one is
// dropped with its text, caret, value and cells, and those must be set again.
void setAccessiblePart(Window* window, int part, AccessibleRole role, const char* name) {
    if (part < 0 || part >= ACCESSIBLE_PARTS) return;
    Speech* speech = speechOf(window);
    if (!speech) return;
    // The factory must be in place before surfaceInterface is asked further down, or Qt would not
    // know this kind of client area.
    installSpeech();
    if (part >= speech->partCount()) {
        // Emptying a slot beyond the end needs no growth.
        if (role == ACCESSIBLE_NONE) return;
        // Slots in between start empty: setting part 5 first makes six slots, of which 0 to 4 are
        // passed over until they get a role.
        speech->parts.resize(static_cast<size_t>(part) + 1);
    }
    SpokenPart& p = speech->parts[part];
    if (role == ACCESSIBLE_NONE) {
        if (p.role != ACCESSIBLE_NONE) dropPart(window, part);
        return;
    }
    if (p.role != role) {
        // Taken before the new role is stored, as a new pane would itself make hasPanes true. The
        // first pane brings a status bar, which changes the client area's children; a further pane
        // changes only those of the status bar.
        bool panesBefore = hasPanes(speech);
        // This also takes the focus off the part if it had it, so the program must set the focus
        // again. The reference p stays good, since the slot is reset in place.
        if (p.role != ACCESSIBLE_NONE) dropPart(window, part);
        p.role = role;
        copyBounded(p.name, name);
        if (heard()) {
            if (role == ACCESSIBLE_PANE && panesBefore && speech->statusBar) {
                QAccessibleEvent event(speech->statusBar, QAccessible::ObjectReorder);
                notify(&event);
            } else if (QAccessibleInterface* surface = surfaceInterface(window)) {
                QAccessibleEvent event(surface, QAccessible::ObjectReorder);
                notify(&event);
            }
        }
        return;
    }
    if (copyBounded(p.name, name)) notifyPart(window, part, QAccessible::NameChanged);
}

void setAccessibleDescription(Window* window, int part, const char* description) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    // Forgotten first, or the waiting describer would later overwrite the words stored here.
    bool unwritten = forgetDescriber(p);
    if (!copyBounded(p->description, description) && !unwritten) return;
    hideNotice(window, part);
    notifyPart(window, part, QAccessible::DescriptionChanged);
}

void setAccessibleText(Window* window, int part, const char* text, int length) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    if (!text || length < 0) length = 0;
    if (p->text.size() == static_cast<size_t>(length) && std::memcmp(p->text.data(), text, static_cast<size_t>(length)) == 0)
        return;
    // Copied before the text is replaced, as the event carries both the old and the new text;
    // without a listener the copy is spared.
    QString removed = heard() ? latin1(p->text.c_str()) : QString();
    p->text.assign(text ? text : "", static_cast<size_t>(length));
    // A caret at 5 in "hello" moves to 3 when the text becomes "hey". No caret event is sent for
    // this, only the text event below.
    if (p->caret > length) p->caret = length;
    if (heard()) {
        // The whole text is told as replaced from offset 0; no search is made for the part that
        // differs.
        QAccessibleTextUpdateEvent event(accessiblePart(window, part), 0, removed, latin1(p->text.c_str()));
        notify(&event);
    }
}

void setAccessibleCaret(Window* window, int part, int offset) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    offset = std::clamp(offset, 0, static_cast<int>(p->text.size()));
    // A caret that stays where it is sends nothing and leaves a notice showing; only a real move
    // hides it.
    if (p->caret == offset) return;
    p->caret = offset;
    hideNotice(window, part);
    if (heard()) {
        QAccessibleTextCursorEvent event(accessiblePart(window, part), offset);
        notify(&event);
    }
}

void setAccessibleCaretDescribed(Window* window, int part, int offset, const char* description) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    // Compared after clamping: with 5 bytes of text and the caret at 5, an offset of 9 also counts
    // as no move. A caret that stays means the key did not go, so the description is told together
    // with a notice.
    if (std::clamp(offset, 0, static_cast<int>(p->text.size())) == p->caret) {
        bool unwritten = forgetDescriber(p);
        // The same words at the same place are not told again, so repeating the same wrong key
        // stays silent after the first time.
        if (!copyBounded(p->description, description) && !unwritten) return;
        notifyPart(window, part, QAccessible::DescriptionChanged);
        showNotice(window, part, p->description);
        return;
    }
    p->describe = nullptr;
    // Stored before the caret moves, so that a listener that asks for the description during the
    // caret event gets the new words. No event of its own is sent for them.
    copyBounded(p->description, description);
    setAccessibleCaret(window, part, offset);
}

// A move of the caret, the common case (a key that went), leaves the words
// unwritten while no reader listens; a key that did not go is shown as a
// notice at once, as above.
void setAccessibleCaretDescribedBy(Window* window, int part, int offset, AccessibleDescriber describe) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    bool moves = std::clamp(offset, 0, static_cast<int>(p->text.size())) != p->caret;
    // The words are written at once when the caret stays, as the notice needs them, or when
    // somebody listens. Without a describer the description simply becomes empty.
    if (!moves || heard() || !describe) {
        char description[ACCESSIBLE_NAME_SIZE] = {};
        if (describe) describe(description, ACCESSIBLE_NAME_SIZE);
        setAccessibleCaretDescribed(window, part, offset, description);
        return;
    }
    // Kept until descriptionOf needs it or the next change drops it, so it must still be callable
    // after this function returns and fit the state as it is then.
    p->describe = describe;
    setAccessibleCaret(window, part, offset);
}

void setAccessibleSelected(Window* window, int part, bool selected) {
    SpokenPart* p = partOf(window, part);
    if (!p || p->selected == selected) return;
    p->selected = selected;
    if (heard()) {
        // Names the flag that changed, not its new value: a listener reads that from state(),
        // which is why p->selected is set first.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(accessiblePart(window, part), changed);
        notify(&event);
    }
}

void setAccessibleValue(Window* window, int part, int value) {
    SpokenPart* p = partOf(window, part);
    if (!p || (p->hasValue && p->value == value)) return;
    p->hasValue = true;
    p->value = value;
    if (heard()) {
        QAccessibleValueChangeEvent event(accessiblePart(window, part), value);
        notify(&event);
    }
}

void setAccessibleTable(Window* window, int part, int rows, int columns, const char* const* cells) {
    SpokenPart* p = partOf(window, part);
    // The + 1 is the row of headings, so the limit covers them too. A table that does not pass is
    // ignored and the earlier one stays.
    if (!p || rows < 0 || columns < 0 || (rows + 1) * columns > ACCESSIBLE_TABLE_CELLS) return;
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>((rows + 1) * columns));
    for (int i = 0; i < (rows + 1) * columns; i++) {
        // A null list or a null entry gives an empty cell, and long texts are cut to the length a
        // name may have.
        const char* cell = cells && cells[i] ? cells[i] : "";
        values.emplace_back(cell, strnlen(cell, ACCESSIBLE_NAME_SIZE - 1));
    }
    // Compared after the cut, so telling the same table again keeps the cells a reader may already
    // hold.
    if (p->rows == rows && p->columns == columns && p->cells == values) return;
    if (heard() && p->interface) {
        QAccessibleEvent event(p->interface, QAccessible::ObjectReorder);
        // The old cells go and the new shape and texts are in place before the event is sent, so a
        // listener that reads the table during it gets the new content. Without an interface no
        // reader knows the table, and no event is needed.
        dropCells(p);
        p->rows = rows;
        p->columns = columns;
        p->cells = std::move(values);
        notify(&event);
        return;
    }
    // Needed even when nobody listens: cells made for an earlier reader would no longer match the
    // positions cellAt works out from the new shape.
    dropCells(p);
    p->rows = rows;
    p->columns = columns;
    p->cells = std::move(values);
}

void setAccessibleView(Window* window, const char* name) {
    Speech* speech = speechOf(window);
    // An unchanged name does nothing, so the program may tell it as often as it likes. Null or an
    // empty name takes the view away.
    if (!speech || !copyBounded(speech->view, name)) return;
    // A new name is a new panel, which the focus moves to.
    if (ViewInterface* old = speech->viewInterface) {
        if (heard()) {
            QAccessibleEvent event(old, QAccessible::ObjectDestroyed);
            notify(&event);
        }
        // Cleared before the deletion, which makes the old panel invalid and lets viewOf make a
        // new one.
        speech->viewInterface = nullptr;
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    // Without a listener the new panel waits until a reader first asks for it through viewOf.
    if (!heard()) return;
    QAccessibleInterface* view = viewOf(window);
    if (!view) {  // the parts are the client area's own again
        if (QAccessibleInterface* surface = surfaceInterface(window)) {
            QAccessibleEvent reorder(surface, QAccessible::ObjectReorder);
            notify(&reorder);
        }
        return;
    }
    QAccessibleEvent created(view, QAccessible::ObjectCreated);
    notify(&created);
    // The focus goes to the new panel only when no part has it, the same rule by which
    // ViewInterface::state() reports itself focused.
    if (speech->focus < 0 && window->surface && window->surface->hasFocus()) {
        QAccessibleEvent event(view, QAccessible::Focus);
        notify(&event);
    }
}

void setAccessibleFocus(Window* window, int part) {
    Speech* speech = speechOf(window);
    // Here -1 takes the focus off the parts; any other number must name a part that is set, or the
    // focus stays where it was.
    if (!speech || (part != -1 && !partOf(window, part)) || speech->focus == part) return;
    speech->focus = part;
    // Without the keyboard the new focus is only remembered, and speechFocusIn tells it when the
    // keyboard comes.
    if (part >= 0 && window->surface && window->surface->hasFocus()) notifyPart(window, part, QAccessible::Focus);
}

void removeAccessibleParts(Window* window, int first) {
    // Reads window->speech directly, so a window that has no parts does not get a Speech here.
    int count = isLive(window) && window->speech ? window->speech->partCount() : 0;
    // A negative first counts as 0. Emptied slots stay in the deque, so count holds good through
    // the loop and the numbers can be used again.
    for (int part = std::max(first, 0); part < count; part++) setAccessiblePart(window, part, ACCESSIBLE_NONE, nullptr);
}

void qttesting::listenToSpeech(std::function<void(QAccessibleEvent* event)> listener) { testListener = std::move(listener); }
