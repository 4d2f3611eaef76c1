// Dialog controls as Qt widgets at their template geometry: push and radio
// buttons, static texts and icons, edit fields, list boxes and group boxes;
// the control messages the program sends them and the notifications they
// send back to their dialog.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <QValidator>
#include <algorithm>
#include <cstring>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// The classic edit control's default limit.
constexpr int DEFAULT_EDIT_LIMIT = 32767;
constexpr int LARGEST_EDIT_LIMIT = 65535;

int fromUnits(int units, int base, int perUnit) {
    long product = static_cast<long>(units) * base;
    return static_cast<int>(product >= 0 ? (product + perUnit / 2) / perUnit : -((-product + perUnit / 2) / perUnit));
}

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The first character of what a key types, a surrogate pair (an emoji)
// taken whole, so that it is judged like any other character.
char32_t firstCharacter(const QString& text) {
    if (text.isEmpty()) return 0;
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

bool typesPrintable(const QKeyEvent* event) {
    return QChar::isPrint(firstCharacter(event->text())) && !(event->modifiers() & Qt::ControlModifier);
}

// Length in the control's own terms: a line end counts as CR LF.
int editLength(const QPlainTextEdit* edit) {
    const QTextDocument* doc = edit->document();
    return doc->characterCount() + doc->blockCount() - 2;
}

int selectionLength(const QString& selected) {
    return static_cast<int>(selected.size() + selected.count(QChar(QChar::ParagraphSeparator)));
}

// The multi-line edit's layout: Qt wraps at the width only, and a line of
// narrow letters can hold far more than a typed line may. Such a line is
// laid out again with a break after its last blank within the limit (or at
// the limit), so that every line shown is at most EDIT_MAX_LINE_CHARS long.
// The text itself is untouched. Qt lays a block out on a change and, when
// the width changes, at the next look at its size: both pass here.
class CappedLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        QRectF box = QPlainTextDocumentLayout::blockBoundingRect(block);
        if (block.isValid() && block.layout() && capBlock(block)) box = QPlainTextDocumentLayout::blockBoundingRect(block);
        return box;
    }

    void documentChanged(int from, int removed, int added) override {
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
        bool changed = false;
        QTextBlock last = document()->findBlock(std::max(0, from + added - 1));
        for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
            if (block.layout() && block.layout()->lineCount() > 0) changed = capBlock(block) || changed;
            if (block == last) break;
        }
        if (changed) {
            emit documentSizeChanged(documentSize());
            emit update();
        }
    }

private:
    static int cutOf(const QString& text, const QTextLine& line) {
        if (line.textLength() <= EDIT_MAX_LINE_CHARS) return -1;
        int blank = text.mid(line.textStart(), EDIT_MAX_LINE_CHARS).lastIndexOf(QChar(' '));
        return blank > 0 ? blank + 1 : EDIT_MAX_LINE_CHARS;
    }
    // True when the block had a line too long and was laid out again.
    static bool capBlock(const QTextBlock& block) {
        QTextLayout* layout = block.layout();
        const QString text = block.text();
        bool tooLong = false;
        for (int i = 0; i < layout->lineCount() && !tooLong; ++i) tooLong = cutOf(text, layout->lineAt(i)) >= 0;
        if (!tooLong) return false;
        // As Qt laid it out: the same width and margin, every line below the last.
        QTextLine first = layout->lineAt(0);
        qreal width = first.width(), margin = first.position().x(), top = first.position().y();
        layout->clearLayout();
        layout->beginLayout();
        qreal height = top;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            int cut = cutOf(text, line);
            if (cut >= 0) line.setNumColumns(cut, width);
            line.setPosition(QPointF(margin, height));
            height += line.height();
        }
        layout->endLayout();
        const_cast<QTextBlock&>(block).setLineCount(layout->lineCount());
        return true;
    }
};

// The multi-line edit: refuses text beyond its limit (and characters the
// program's single-byte text cannot hold), telling its dialog so.
class EditBox : public QPlainTextEdit {
public:
    EditBox(Window* control, QWidget* parent) : QPlainTextEdit(parent), control_(control) {
        document()->setDocumentLayout(new CappedLayout(document()));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QString text = event->text();
        bool typing = typesPrintable(event) || (!(event->modifiers() & Qt::ControlModifier) && !text.isEmpty() &&
                                                (text[0] == QChar('\r') || text[0] == QChar('\t')));
        if (typing) {
            DesktopText typed = fromDesktop(text);
            if (!typed.refused.isEmpty()) {
                messageBeep(0);
                return;
            }
            int added = text[0] == QChar('\r') ? 2 : static_cast<int>(typed.text.size());
            if (!fits(added)) {
                postNotification(control_, EN_MAXTEXT);
                return;
            }
            if (typed.text != text) {
                insertPlainText(typed.text);
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    // Pasted and dropped text alike.
    void insertFromMimeData(const QMimeData* source) override {
        DesktopText pasted = fromDesktop(source->text());
        QString text = pasted.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.remove(QChar('\r'));
        int room = control_->control->limit - (editLength(this) - selectionLength(textCursor().selectedText()));
        int count = 0;
        int used = 0;
        for (; count < text.size(); ++count) {
            int cost = text[count] == QChar('\n') ? 2 : 1;
            if (used + cost > room) break;
            used += cost;
        }
        if (count < text.size()) postNotification(control_, EN_MAXTEXT);
        insertPlainText(text.left(count));
        if (!pasted.refused.isEmpty()) reportRefusedPaste(control_, pasted.refused);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (event->commitString().isEmpty()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        DesktopText typed = fromDesktop(event->commitString());
        if (!typed.refused.isEmpty() || !fits(static_cast<int>(typed.text.size()))) {
            if (typed.refused.isEmpty()) postNotification(control_, EN_MAXTEXT);
            else messageBeep(0);
            QInputMethodEvent dropped;
            QPlainTextEdit::inputMethodEvent(&dropped);
            return;
        }
        QInputMethodEvent converted(event->preeditString(), event->attributes());
        converted.setCommitString(typed.text, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&converted);
    }

private:
    bool fits(int added) const {
        int kept = editLength(this) - selectionLength(textCursor().selectedText());
        return kept + added <= control_->control->limit;
    }
    Window* control_;
};

class Latin1Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return fitsLatin1(input) ? Acceptable : Invalid; }
};

class LineEdit : public QLineEdit {
public:
    LineEdit(Window* control, QWidget* parent) : QLineEdit(parent), control_(control) {
        setValidator(new Latin1Validator(this));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            pasteFromDesktop(QClipboard::Clipboard);
            return;
        }
        QString text = event->text();
        bool typing = typesPrintable(event);
        if (typing && !hasSelectedText() && this->text().size() >= maxLength()) postNotification(control_, EN_MAXTEXT);
        if (typing) {
            DesktopText typed = fromDesktop(text);
            if (!typed.refused.isEmpty()) {
                messageBeep(0);
                return;
            }
            if (typed.text != text) {
                insert(typed.text);
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        DesktopText typed = fromDesktop(event->commitString());
        if (!typed.refused.isEmpty()) {
            messageBeep(0);
            QInputMethodEvent dropped;
            QLineEdit::inputMethodEvent(&dropped);
            return;
        }
        QInputMethodEvent converted(event->preeditString(), event->attributes());
        converted.setCommitString(typed.text, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&converted);
    }
    // Qt's own paste, from the menu, the middle button and a drop, goes
    // through the same conversion.
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QStringLiteral("edit-paste")) continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { pasteFromDesktop(QClipboard::Clipboard); });
        }
        menu->exec(event->globalPos());
        delete menu;
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            if (!isReadOnly()) pasteFromDesktop(QClipboard::Selection);
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        if (!event->mimeData()->hasText() || isReadOnly()) {
            event->ignore();
            return;
        }
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        insertFromDesktop(event->mimeData()->text());
        event->acceptProposedAction();
    }

private:
    void pasteFromDesktop(QClipboard::Mode mode) {
        if (!isReadOnly()) insertFromDesktop(QGuiApplication::clipboard()->text(mode));
    }
    // A field holds one line: the first line of what comes.
    void insertFromDesktop(const QString& text) {
        DesktopText pasted = fromDesktop(text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0));
        if (!pasted.text.isEmpty() || hasSelectedText()) insert(pasted.text);
        if (!pasted.refused.isEmpty()) reportRefusedPaste(control_, pasted.refused);
    }
    Window* control_;
};

// The list box: with nothing selected, Qt's focus frame sits on an entry
// (the first, once the list has the focus) and Down would select the one
// after it. The first Down, Up, Home, End or Space selects the entry under
// the frame instead, as the classic list box does.
class ListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        static constexpr int FIRST_KEYS[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_Space};
        bool first = std::find(std::begin(FIRST_KEYS), std::end(FIRST_KEYS), event->key()) != std::end(FIRST_KEYS);
        if (first && count() > 0 && selectedItems().isEmpty() &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            setCurrentRow(currentRow() >= 0 ? currentRow() : 0, QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

int copyBytes(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

std::string controlText(Window* control) {
    ControlState& state = *control->control;
    if (state.kind == CONTROL_EDIT) {
        if (auto* edit = dynamic_cast<QPlainTextEdit*>(control->frame)) return editText(edit, state.formatLines, nullptr);
        return bytesOf(static_cast<QLineEdit*>(control->frame)->text());
    }
    return state.text;
}

void setControlText(Window* control, const char* text) {
    ControlState& state = *control->control;
    text = text ? text : "";
    state.quiet = true;
    switch (state.kind) {
    case CONTROL_EDIT:
        if (auto* edit = dynamic_cast<QPlainTextEdit*>(control->frame))
            editSetText(edit, text);
        else
            static_cast<QLineEdit*>(control->frame)->setText(latin1(text));
        break;
    case CONTROL_STATIC:
        state.text = text;
        static_cast<QLabel*>(control->frame)->setText(displayText(state.text));
        break;
    case CONTROL_PUSHBUTTON:
    case CONTROL_DEFPUSHBUTTON:
    case CONTROL_RADIOBUTTON:
        state.text = text;
        static_cast<QAbstractButton*>(control->frame)->setText(latin1(text));
        break;
    case CONTROL_GROUPBOX:
        state.text = text;
        static_cast<QGroupBox*>(control->frame)->setTitle(latin1(text));
        break;
    case CONTROL_ICON:
    case CONTROL_LISTBOX:
        state.text = text;
        break;
    }
    state.quiet = false;
}

// Sorted boxes place an entry before the first that sorts after it,
// ignoring case, so equal entries keep the order they came in. The entries
// are always in that order, so the place is found by halving; an entry that
// sorts last, as from a list handed over in order, goes straight to the end.
int32_t addString(Window* control, QListWidget* list, const char* text) {
    QString entry = latin1(text);
    auto after = [list, &entry](int row) {
        return QString::compare(list->item(row)->text(), entry, Qt::CaseInsensitive) > 0;
    };
    int row = list->count();
    if ((control->control->style & LBS_SORT) && row > 0 && after(row - 1)) {
        int low = 0;
        int high = row - 1;  // the first entry after it lies in low..high
        while (low < high) {
            int middle = low + (high - low) / 2;
            if (after(middle))
                high = middle;
            else
                low = middle + 1;
        }
        row = low;
    }
    list->insertItem(row, entry);
    return row;
}

int32_t listBoxProc(Window* control, QListWidget* list, uint16_t message, uint16_t wParam, LParam lParam) {
    ControlState& state = *control->control;
    int count = list->count();
    switch (message) {
    case LB_ADDSTRING:
        return addString(control, list, reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING: {
        if (wParam >= count) return LB_ERR;
        state.quiet = true;
        QListWidgetItem* item = list->item(wParam);
        bool wasSelected = item->isSelected();
        delete list->takeItem(wParam);
        // Qt moves the selection to a neighbour; the entry the user chose is
        // gone, so nothing is chosen until the user chooses again.
        if (wasSelected) {
            list->clearSelection();
            list->setCurrentItem(nullptr);
        }
        state.quiet = false;
        return list->count();
    }
    case LB_RESETCONTENT:
        state.quiet = true;
        list->clear();
        state.quiet = false;
        return 0;
    case LB_SETCURSEL:
        state.quiet = true;
        if (wParam == 0xFFFF || wParam >= count) {
            list->clearSelection();
            list->setCurrentItem(nullptr);
            state.quiet = false;
            return LB_ERR;
        }
        list->setCurrentRow(wParam, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(wParam));
        state.quiet = false;
        return wParam;
    case LB_GETCURSEL: {
        QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.first());
    }
    case LB_GETTEXT: {
        if (wParam >= count || !lParam) return LB_ERR;
        std::string text = bytesOf(list->item(wParam)->text());
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return static_cast<int32_t>(text.size());
    }
    case LB_GETTEXTLEN:
        return wParam < count ? static_cast<int32_t>(list->item(wParam)->text().size()) : LB_ERR;
    case LB_GETCOUNT:
        return count;
    default:
        return 0;
    }
}

int32_t editProc(Window* control, uint16_t message, uint16_t wParam, LParam lParam) {
    ControlState& state = *control->control;
    auto* multi = dynamic_cast<QPlainTextEdit*>(control->frame);
    auto* single = dynamic_cast<QLineEdit*>(control->frame);
    switch (message) {
    case EM_SETSEL: {
        int start = lowWord(lParam);
        int end = highWord(lParam);
        if (multi) {
            std::vector<int> positions;
            editText(multi, state.formatLines, &positions);
            auto position = [&positions](int offset) {
                return offset < 0 || offset >= static_cast<int>(positions.size()) ? positions.back() : positions[offset];
            };
            QTextCursor cursor = multi->textCursor();
            cursor.setPosition(position(start));
            cursor.setPosition(position(end == 0xFFFF ? -1 : end), QTextCursor::KeepAnchor);
            multi->setTextCursor(cursor);
        } else if (single) {
            int length = static_cast<int>(single->text().size());
            int from = std::min(start, length);
            int to = end == 0xFFFF ? length : std::min(end, length);
            single->setSelection(from, to - from);
        }
        return TRUE;
    }
    case EM_LIMITTEXT:
        state.limit = wParam != 0 ? wParam : LARGEST_EDIT_LIMIT;
        if (single) single->setMaxLength(state.limit);
        return 0;
    case EM_FMTLINES:
        state.formatLines = wParam != 0;
        return wParam != 0;
    default:
        return 0;
    }
}

QLabel* makeStatic(const DialogItemTemplate& item, QWidget* parent, const Font* font, QRect geometry) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(displayText(item.text ? item.text : ""));
    Qt::Alignment horizontal = Qt::AlignLeft;
    if ((item.style & 0x3) == SS_CENTER) horizontal = Qt::AlignHCenter;
    if ((item.style & 0x3) == SS_RIGHT) horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignTop);
    // One line of room: keep the line whole rather than wrap its end away.
    label->setWordWrap(geometry.height() >= 2 * font->metrics.height);
    return label;
}

QWidget* makeEdit(Window* control, const DialogItemTemplate& item, QWidget* parent) {
    if (!(item.style & ES_MULTILINE)) {
        auto* edit = new LineEdit(control, parent);
        edit->setFrame((item.style & WS_BORDER) != 0);
        edit->setMaxLength(DEFAULT_EDIT_LIMIT);
        QObject::connect(edit, &QLineEdit::textEdited, [control] { postNotification(control, EN_CHANGE); });
        return edit;
    }
    auto* edit = new EditBox(control, parent);
    edit->setFrameShape((item.style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    // A permanent bar keeps the wrap width from changing with the text.
    edit->setVerticalScrollBarPolicy((item.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((item.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (item.style & ES_AUTOHSCROLL) {
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    } else {
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    edit->setTabChangesFocus(true);
    QObject::connect(edit, &QPlainTextEdit::textChanged, [control] {
        if (!control->control->quiet) postNotification(control, EN_CHANGE);
    });
    return edit;
}

}  // namespace

QString displayText(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // "&&" shows one ampersand; a single one only marks the mnemonic.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                shown.push_back('&');
                ++i;
            }
            continue;
        }
        shown.push_back(text[i]);
    }
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

void postNotification(Window* control, uint16_t code) {
    if (!isLive(control) || !isLive(control->parent)) return;
    post(control->parent, WM_COMMAND, static_cast<uint16_t>(control->control->id), makeLong(0, code));
}

void radioClicked(Window* control) {
    Window* dialog = control->parent;
    int group = control->control->group;
    for (Window* other : dialog->controls) {
        if (other->control->kind != CONTROL_RADIOBUTTON || other->control->group != group) continue;
        static_cast<QAbstractButton*>(other->frame)->setChecked(other == control);
    }
    postNotification(control, BN_CLICKED);
}

// A label's text as it reads: "&&" is an ampersand, a single "&" marks the
// letter Alt takes.
static QString withoutMnemonic(const QString& text) {
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

// A radio button of a template group, as a screen reader reads it. Its
// group follows WS_GROUP, not the parent, so Qt's own interface, which
// takes a checkable button outside a parent-wide group for a check box,
// would call it one.
class RadioAccessible : public QAccessibleWidget {
public:
    explicit RadioAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return withoutMnemonic(radio()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = radio()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return QStringList(toggleAction()) + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction())
            radio()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

// Every radio button here is a template's (asked for as it is made, before
// its group rule is set).
static QAccessibleInterface* radioFactory(const QString& className, QObject* object) {
    auto* radio = className == QLatin1String("QRadioButton") ? qobject_cast<QRadioButton*>(object) : nullptr;
    return radio ? new RadioAccessible(radio) : nullptr;
}

// An edit field or list is named by its label, as a screen reader asks: the
// static text just before it in the template, else the one just after (a
// list with its caption above it comes first in some templates), else the
// dialog's caption. A label becomes the field's buddy, so that the name
// follows the label's text and Alt with its letter reaches the field.
static void nameByLabels(Window* dialog, const DialogTemplate* source) {
    auto isLabel = [source](int i) {
        return i >= 0 && i < source->itemCount && source->items[i].kind == CONTROL_STATIC && source->items[i].text &&
               source->items[i].text[0] != '\0';
    };
    for (int i = 0; i < source->itemCount && i < static_cast<int>(dialog->controls.size()); ++i) {
        ControlKind kind = source->items[i].kind;
        if (kind != CONTROL_EDIT && kind != CONTROL_LISTBOX) continue;
        QWidget* field = dialog->controls[static_cast<size_t>(i)]->frame;
        int label = isLabel(i - 1) ? i - 1 : isLabel(i + 1) ? i + 1 : -1;
        if (label >= 0) {
            auto* buddy = static_cast<QLabel*>(dialog->controls[static_cast<size_t>(label)]->frame);
            buddy->setBuddy(field);
            // A list's accessible name comes from the list alone, never from a buddy.
            if (kind == CONTROL_LISTBOX) field->setAccessibleName(withoutMnemonic(buddy->text()));
        } else {
            field->setAccessibleName(latin1(source->caption ? source->caption : ""));
        }
    }
}

void buildControls(Window* dialog, const DialogTemplate* source, const Font* font, Instance* instance) {
    int32_t units = baseUnitsOf(font);
    int bx = lowWord(units);
    int by = highWord(units);
    int group = 0;
    QWidget* parent = dialog->surface;
    for (int i = 0; i < source->itemCount; ++i) {
        const DialogItemTemplate& item = source->items[i];
        if (item.style & WS_GROUP) ++group;
        QRect geometry(fromUnits(item.x, bx, 4), fromUnits(item.y, by, 8), fromUnits(item.cx, bx, 4),
                       fromUnits(item.cy, by, 8));
        auto* control = new Window{};
        control->kind = Kind::Control;
        control->parent = dialog;
        control->background = dialog->background;
        control->control = std::make_unique<ControlState>(
            ControlState{item.kind, item.id, item.style, item.text ? item.text : "", group, false, DEFAULT_EDIT_LIMIT, false});
        QWidget* widget = nullptr;
        switch (item.kind) {
        case CONTROL_PUSHBUTTON:
        case CONTROL_DEFPUSHBUTTON: {
            auto* button = new QPushButton(latin1(item.text), parent);
            // Turned on once the dialog is shown (see dialogBox), or Qt would
            // make the first button the default of a dialog that has none.
            button->setAutoDefault(false);
            if (item.kind == CONTROL_DEFPUSHBUTTON) {
                button->setDefault(true);
                dialog->defaultId = item.id;
            }
            QObject::connect(button, &QPushButton::clicked, [control] { postNotification(control, BN_CLICKED); });
            widget = button;
            break;
        }
        case CONTROL_RADIOBUTTON: {
            static bool readable = false;  // installed with the first radio button
            if (!readable) QAccessible::installFactory(radioFactory);
            readable = true;
            auto* radio = new QRadioButton(latin1(item.text), parent);
            radio->setAutoExclusive(false);  // groups follow WS_GROUP, not the parent
            QObject::connect(radio, &QRadioButton::clicked, [control] { radioClicked(control); });
            widget = radio;
            break;
        }
        case CONTROL_STATIC:
            widget = makeStatic(item, parent, font, geometry);
            break;
        case CONTROL_ICON: {
            auto* label = new QLabel(parent);
            if (const PictureTemplate* icon = findIcon(instance, item.text)) {
                label->setPixmap(iconPixmap(icon, parent->devicePixelRatioF()));
                // An icon keeps its own size whatever the template says.
                geometry.setSize(QSize(icon->width, icon->height));
            }
            widget = label;
            break;
        }
        case CONTROL_EDIT:
            widget = makeEdit(control, item, parent);
            break;
        case CONTROL_LISTBOX: {
            auto* list = new ListBox(parent);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setFrameShape((item.style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
            list->setUniformItemSizes(true);
            if (item.style & LBS_NOTIFY) {
                QObject::connect(list, &QListWidget::itemSelectionChanged, [control] {
                    if (!control->control->quiet) postNotification(control, LBN_SELCHANGE);
                });
                QObject::connect(list, &QListWidget::itemDoubleClicked,
                                 [control] { postNotification(control, LBN_DBLCLK); });
            }
            widget = list;
            break;
        }
        case CONTROL_GROUPBOX:
            widget = new QGroupBox(latin1(item.text), parent);
            break;
        }
        control->frame = widget;
        widget->setGeometry(geometry);
        if (item.kind == CONTROL_GROUPBOX) widget->lower();
        if (item.style & WS_HIDDEN_CONTROL) widget->hide();
        registerWindow(control, widget);
        dialog->controls.push_back(control);
    }
    nameByLabels(dialog, source);
}

int32_t controlProc(Window* control, uint16_t message, uint16_t wParam, LParam lParam) {
    ControlState& state = *control->control;
    switch (message) {
    case WM_SETTEXT:
        setControlText(control, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copyBytes(controlText(control), reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<int32_t>(controlText(control).size());
    default:
        break;
    }
    switch (state.kind) {
    case CONTROL_RADIOBUTTON: {
        auto* radio = static_cast<QAbstractButton*>(control->frame);
        if (message == BM_GETCHECK) return radio->isChecked() ? 1 : 0;
        if (message == BM_SETCHECK) radio->setChecked(wParam != 0);
        return 0;
    }
    case CONTROL_EDIT:
        return editProc(control, message, wParam, lParam);
    case CONTROL_LISTBOX:
        return listBoxProc(control, static_cast<QListWidget*>(control->frame), message, wParam, lParam);
    default:
        return 0;
    }
}

}  // namespace qtb
