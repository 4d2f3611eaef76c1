// Headless dialog controls: buttons with their check state, sorted list
// boxes, and edit controls with a text limit and word wrap at the control's
// client width in the system font (soft breaks read back as CR CR LF after
// EM_FMTLINES).
#include "platform/headless/machine.h"

#include <algorithm>
#include <cstring>

using namespace headless;

namespace {

// One displayed line of an edit control, built by layout and wrapLine on demand from the control's
// text and never stored in the window. At most one of the two flags is set: soft for a piece that
// word wrap cut off, hard for the piece that CR LF followed. The last line of the text has
// neither, and editText relies on that to put back exactly the breaks that belong there.
struct EditLine {
    std::string text;
    bool soft;  // ended by word wrap rather than by CR LF
    bool hard;
};

// Only a multiline edit that cannot scroll sideways wraps; either horizontal scrolling style keeps
// a line whole however long it is.
bool wraps(const Window* edit) {
    return (edit->style & ES_MULTILINE) && !(edit->style & ES_AUTOHSCROLL) && !(edit->style & WS_HSCROLL);
}

// One line typed without CR LF, broken where the next word would pass the
// right edge or make the line longer than EDIT_MAX_LINE_CHARS; the blanks at
// which it breaks stay at the end of the line.
void wrapLine(const std::string& line, int width, std::vector<EditLine>* out) {
    // With characters 10 wide and a width of 50, "ab cd ef" reaches 60 after the second blank,
    // then "e" does not fit, so the line ends at breakAt 6: "ab cd " is soft and "ef" follows as
    // the last piece. An empty line still yields one empty piece, which layout needs for its call
    // of back().
    size_t start = 0;
    size_t length = line.size();
    while (true) {
        int used = 0;
        size_t breakAt = 0;  // where the next line would start after a word break
        size_t end = length;
        for (size_t i = start; i < length; ++i) {
            if (i - start >= static_cast<size_t>(EDIT_MAX_LINE_CHARS)) {
                // A breakAt of 0 or not beyond start means that no word has ended on this line, so
                // the word itself is cut at i.
                end = breakAt > start ? breakAt : i;
                break;
            }
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == ' ') {
                // Blanks add to the width but are not tested against it, so a run of them may hang
                // past the right edge instead of opening the next line.
                used += systemCharWidth(c);
                // Only the last blank of a run sets the break, which keeps the whole run on the
                // line it ends.
                if (i + 1 < length && line[i + 1] != ' ') breakAt = i + 1;
                continue;
            }
            int w = systemCharWidth(c);
            // The test i > start lets a first character through even when it is wider than the
            // line; without it end would equal start and the loop would not advance.
            if (used + w > width && i > start) {
                end = breakAt > start ? breakAt : i;
                break;
            }
            used += w;
        }
        // A width of zero or less, as a very narrow control can give, turns wrapping off and
        // returns the text as one line.
        if (end >= length || width <= 0) {
            out->push_back(EditLine{line.substr(start), false, false});
            return;
        }
        out->push_back(EditLine{line.substr(start, end - start), true, false});
        start = end;
    }
}

// Splits at CR LF first and wraps each part on its own. "a\r\n" gives "a" with hard set and then
// an empty line, and an empty text gives one empty line, so the result is never empty.
std::vector<EditLine> layout(const Window* edit) {
    std::vector<EditLine> lines;
    const std::string& text = edit->text;
    bool wrap = wraps(edit);
    int width = editWrapWidth(edit);
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        std::string hardLine = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrap) {
            wrapLine(hardLine, width, &lines);
        } else {
            lines.push_back(EditLine{hardLine, false, false});
        }
        if (end == std::string::npos) break;
        // After wrapping, only the last piece of the part stands before the CR LF; the pieces
        // ahead of it stay soft.
        lines.back().hard = true;
        start = end + 2;
    }
    return lines;
}

// Reports to the parent as WM_COMMAND, with the control's id in wParam and the notification code
// beside the id in lParam. A control without a parent reports nothing.
void notify(Window* control, uint16_t code) {
    if (control->parent)
        sendMessage(control->parent, WM_COMMAND, static_cast<uint16_t>(control->id),
                    makeLong(static_cast<uint16_t>(control->id), code));
}

// The size includes the closing zero while the result does not: a size of 5 copies four characters
// of "abcdefg" and returns 4. A null buffer or a size of 0 writes nothing.
int32_t copyOut(const std::string& text, uint16_t size, LParam lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0) return 0;
    size_t count = std::min<size_t>(text.size(), size - 1u);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int32_t>(count);
}

int32_t buttonProc(Window* button, uint16_t message, uint16_t wParam) {
    switch (message) {
    case BM_GETCHECK:
        return button->checked ? 1 : 0;
    case BM_SETCHECK:
        // Only a radio button keeps a check state. Setting one does not clear the others of its
        // group; that is left to the sender.
        if (button->controlKind == CONTROL_RADIOBUTTON) button->checked = wParam != 0;
        return 0;
    default:
        return 0;
    }
}

int32_t listProc(Window* list, uint16_t message, uint16_t wParam, LParam lParam) {
    auto& entries = list->entries;
    int count = static_cast<int>(entries.size());
    switch (message) {
    case LB_ADDSTRING: {
        int32_t refused = 0;
        // An injected fault answers before the list is touched, so a refused entry leaves the
        // entries and the selection as they were.
        if (takeFault(Fault::ListBoxAdd, &refused)) return refused;
        std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        size_t at = entries.size();
        // After the last entry that sorts with it or before it, ignoring
        // case: equal entries keep the order they came in. An entry that
        // sorts last, as from a list handed over in order, goes straight to the end.
        if ((list->style & LBS_SORT) && at > 0 && compareNoCase(entries.back().c_str(), text.c_str()) > 0)
            at = static_cast<size_t>(std::upper_bound(entries.begin(), entries.end(), text,
                                                      [](const std::string& a, const std::string& b) {
                                                          return compareNoCase(a.c_str(), b.c_str()) < 0;
                                                      }) - entries.begin());
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), text);
        // Selection and focus frame are indexes, so an insertion at or before them must move them
        // along to stay on the same entry: selected 2 becomes 3 when the new entry lands at 2. The
        // value -1 is never moved, since at is not negative.
        if (list->selected >= static_cast<int>(at)) ++list->selected;
        if (list->focusEntry >= static_cast<int>(at)) ++list->focusEntry;
        return static_cast<int32_t>(at);
    }
    case LB_DELETESTRING: {
        if (wParam >= count) return LB_ERR;
        entries.erase(entries.begin() + wParam);
        // Deleting the selected entry leaves nothing selected; deleting an earlier one moves the
        // index down, so selected 4 becomes 3 when entry 2 goes. The parent is not notified of
        // either.
        if (list->selected == wParam) {
            list->selected = -1;
        } else if (list->selected > wParam) {
            --list->selected;
        }
        if (list->focusEntry == wParam) {
            list->focusEntry = -1;
        } else if (list->focusEntry > wParam) {
            --list->focusEntry;
        }
        return static_cast<int32_t>(entries.size());
    }
    case LB_RESETCONTENT:
        entries.clear();
        list->selected = list->focusEntry = -1;
        return 0;
    case LB_SETCURSEL:
        // 0xFFFF is -1 in 16 bits and clears the selection. LB_ERR is the answer here even though
        // the request was carried out.
        if (wParam == 0xFFFF) {
            list->selected = list->focusEntry = -1;
            return LB_ERR;
        }
        if (wParam >= count) return LB_ERR;
        list->selected = list->focusEntry = wParam;
        return wParam;
    case LB_GETCURSEL:
        return list->selected >= 0 ? list->selected : LB_ERR;
    case LB_GETTEXT: {
        if (wParam >= count) return LB_ERR;
        char* buffer = reinterpret_cast<char*>(lParam);
        // No buffer size is passed, so the caller must provide the LB_GETTEXTLEN result plus one
        // byte for the closing zero.
        if (buffer) std::memcpy(buffer, entries[wParam].c_str(), entries[wParam].size() + 1);
        return static_cast<int32_t>(entries[wParam].size());
    }
    case LB_GETTEXTLEN:
        return wParam < count ? static_cast<int32_t>(entries[wParam].size()) : LB_ERR;
    case LB_GETCOUNT:
        return count;
    default:
        return 0;
    }
}

// The keys of a list box with the focus. With nothing selected the first
// of them selects the entry under the focus frame (the first entry when
// none was current), as the classic list box does, rather than moving on.
int32_t listKey(Window* list, uint16_t key) {
    int count = static_cast<int>(list->entries.size());
    if (count == 0) return 0;
    int at = list->selected;
    if (at < 0) {
        if (key != VK_DOWN && key != VK_UP && key != VK_HOME && key != VK_END && key != VK_SPACE) return 0;
        at = list->focusEntry >= 0 ? list->focusEntry : 0;
    } else if (key == VK_DOWN) {
        at = std::min(at + 1, count - 1);
    } else if (key == VK_UP) {
        at = std::max(at - 1, 0);
    } else if (key == VK_HOME) {
        at = 0;
    } else if (key == VK_END) {
        at = count - 1;
    } else {
        return 0;
    }
    // A key that leads nowhere, such as down on the last entry, sends no LBN_SELCHANGE.
    if (at == list->selected) return 0;
    list->selected = list->focusEntry = at;
    if (list->style & LBS_NOTIFY) notify(list, LBN_SELCHANGE);
    return 0;
}

int32_t editProc(Window* edit, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_SETTEXT:
        // The limit holds for typing only, as with the system's control.
        edit->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // The caret goes to the start, so characters typed next go in front of the new text. No
        // EN_CHANGE is sent from here, only from typeIntoEdit.
        edit->selectionStart = edit->selectionEnd = 0;
        return TRUE;
    case WM_GETTEXT:
        return copyOut(editText(edit, edit->softBreaks), wParam, lParam);
    case WM_GETTEXTLENGTH:
        // Measured on the same text that WM_GETTEXT copies, soft breaks included, so that a buffer
        // sized from it holds everything.
        return static_cast<int32_t>(editText(edit, edit->softBreaks).size());
    case EM_SETSEL: {
        int length = static_cast<int>(edit->text.size());
        // Both ends are cut to the text length, so an end of 0xFFFF selects up to the end of a
        // shorter text. Start may lie after end; the users of the selection put the two in order.
        edit->selectionStart = std::min<int>(lowWord(lParam), length);
        edit->selectionEnd = std::min<int>(highWord(lParam), length);
        return TRUE;
    }
    case EM_LIMITTEXT:
        // A limit of 0 stands for the largest 16-bit one, 65535.
        edit->textLimit = wParam ? wParam : 0xFFFF;
        return 0;
    case EM_FMTLINES:
        edit->softBreaks = wParam != 0;
        return wParam != 0;
    case WM_CHAR: {
        // Tested before the control characters are dropped below, since backspace is one of them.
        // A selection is removed as a whole; a bare caret takes the character before it, and at
        // position 0 nothing happens and nothing is reported.
        if (wParam == VK_BACK) {
            std::string text = edit->text;
            int from = std::min(edit->selectionStart, edit->selectionEnd);
            int to = std::max(edit->selectionStart, edit->selectionEnd);
            if (from == to && from > 0) --from;
            if (from == to) return 0;
            edit->selectionStart = edit->selectionEnd = from;
            text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
            typeIntoEdit(edit, text, true);
            // Replacing the whole text leaves the caret at its end, so it is put back where the
            // deletion took place: backspace at 3 in a text of ten characters leaves it at 2, not
            // 9.
            edit->selectionStart = edit->selectionEnd = from;
            return 0;
        }
        if (wParam < 32 && wParam != '\t') return 0;
        typeIntoEdit(edit, std::string(1, static_cast<char>(wParam)), false);
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

namespace headless {

// The width left for text, which may come out as zero or negative for a tiny control; wrapLine
// then does not wrap.
int editWrapWidth(const Window* edit) {
    int width = edit->width;
    if (edit->style & WS_BORDER) width -= 2 * EDIT_BORDER;
    if (edit->style & WS_VSCROLL) width -= SCROLL_BAR;
    return width;
}

int editWrapWidth(Window* dialog, int id) {
    Window* edit = getDlgItem(dialog, id);
    return edit ? editWrapWidth(edit) : 0;
}

// The stored text never contains soft breaks; they are computed for each call. In the example at
// wrapLine the result is "ab cd \r\r\nef", where the doubled CR tells a wrap from a typed CR LF.
std::string editText(const Window* edit, bool withSoftBreaks) {
    if (!withSoftBreaks || !wraps(edit)) return edit->text;
    std::string text;
    for (const EditLine& line : layout(edit)) {
        text += line.text;
        if (line.soft) text += "\r\r\n";
        if (line.hard) text += "\r\n";
    }
    return text;
}

std::vector<std::string> wrapEditLines(const Window* edit) {
    std::vector<std::string> lines;
    for (EditLine& line : layout(edit)) lines.push_back(std::move(line.text));
    return lines;
}

// A user's change: the whole text replaced, or text put in at the selection.
void typeIntoEdit(Window* edit, const std::string& text, bool replaceAll) {
    Machine& m = machine();
    if (m.editChangeFault) {
        uint16_t code = m.editChangeFault;
        // Cleared before the parent is told, so the fault strikes once and an edit made by the
        // parent's handler runs normally. The text stays unchanged and only the injected code is
        // reported.
        m.editChangeFault = 0;
        notify(edit, code);
        return;
    }
    std::string result = edit->text;
    size_t caret;
    if (replaceAll) {
        result = text;
        caret = result.size();
    } else {
        // The selection may run backwards, so the ends are ordered, and they are cut to the text
        // length because replace throws when its start lies beyond the end.
        size_t from = static_cast<size_t>(std::min(edit->selectionStart, edit->selectionEnd));
        size_t to = static_cast<size_t>(std::max(edit->selectionStart, edit->selectionEnd));
        from = std::min(from, result.size());
        to = std::min(to, result.size());
        result.replace(from, to - from, text);
        caret = from + text.size();
    }
    bool overflow = result.size() > edit->textLimit;
    if (overflow) {
        result.resize(edit->textLimit);
        // The caret may lie in the part just cut off: with a limit of 5, typing "XY" after "abcd"
        // leaves "abcdX" and moves the caret from 6 to 5.
        caret = std::min(caret, result.size());
    }
    bool changed = result != edit->text;
    edit->text = result;
    edit->selectionStart = edit->selectionEnd = static_cast<int>(caret);
    // Sent after text and caret are stored, so a handler that reads the control finds the new
    // state. Typing at the end of a full text changes nothing and reports only EN_MAXTEXT.
    if (changed) notify(edit, EN_CHANGE);
    if (overflow) notify(edit, EN_MAXTEXT);
}

int32_t controlProc(Window* control, uint16_t message, uint16_t wParam, LParam lParam) {
    // Answered for every kind of control before the dispatch, so none of the procedures below sees
    // these messages.
    if (message == WM_DESTROY || message == WM_SETFOCUS || message == WM_KILLFOCUS) return 0;
    switch (control->controlKind) {
    case CONTROL_PUSHBUTTON:
    case CONTROL_DEFPUSHBUTTON:
    case CONTROL_RADIOBUTTON:
        if (message == BM_GETCHECK || message == BM_SETCHECK) return buttonProc(control, message, wParam);
        break;
    case CONTROL_LISTBOX:
        // Relies on the handled list box messages having numbers from LB_ADDSTRING to LB_GETCOUNT.
        // Anything else but a key falls through to the common text handling.
        if (message >= LB_ADDSTRING && message <= LB_GETCOUNT) return listProc(control, message, wParam, lParam);
        if (message == WM_KEYDOWN) return listKey(control, wParam);
        break;
    case CONTROL_EDIT:
        // An edit answers everything itself, since its text messages must also reset the selection
        // and honour soft breaks, which the common ones below do not.
        return editProc(control, message, wParam, lParam) ;
    default:
        break;
    }
    switch (message) {
    case WM_SETTEXT:
        control->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT:
        return copyOut(control->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<int32_t>(control->text.size());
    default:
        return 0;
    }
}

}  // namespace headless
