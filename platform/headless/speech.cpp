// What the program says of its windows for a screen reader, kept per window
// as the parts a desktop's accessibility would show, with every change it
// told, so that a test can read both.
#include <algorithm>
#include <cstring>

#include "platform/headless/machine.h"

namespace headless {
namespace {

// The role alone decides whether a slot is in use. A vacant slot stays in the list, so that the
// parts after it keep their numbers.
SpokenPart emptyPart() {
    SpokenPart part{};
    part.role = ACCESSIBLE_NONE;
    return part;
}

// Names and descriptions are kept as the Qt backend keeps them: cut to the
// size of its fixed buffers.
std::string bounded(const char* text) {
    if (!text) return std::string();
    // strnlen stops at the limit even in a text without an end, and leaves room for the zero that
    // a fixed buffer would need. The cut counts bytes, not characters.
    return std::string(text, strnlen(text, ACCESSIBLE_NAME_SIZE - 1));
}

void tell(Window* window, Told what, int part, int caret = 0, const std::string& text = std::string()) {
    // Only the events depend on recording. The callers change the window's state either way, so it
    // is right even when nothing is being recorded.
    if (machine().recording) window->told.push_back({what, part, caret, text});
}

// The part to change: null when the window or the number is no good, or
// when the part is not there (setAccessiblePart makes it).
SpokenPart* partOf(Window* window, int part) {
    // The one gate for changes to an existing part; the setters below rely on it for their checks.
    // The pointer leads into the window's list, so it must not be kept across a call that resizes
    // that list.
    if (!window || !window->alive || part < 0 || part >= static_cast<int>(window->spoken.size())) return nullptr;
    SpokenPart* found = &window->spoken[static_cast<size_t>(part)];
    return found->role == ACCESSIBLE_NONE ? nullptr : found;
}

void showNotice(Window* window, int part, const std::string& text) {
    // A window has one notice at a time, and a new one replaces the old without a NoticeHidden
    // event.
    window->notice = text;
    window->noticePart = part;
    tell(window, Told::Notice, part, 0, text);
}

void hideNotice(Window* window, int part) {
    // Only the part that the notice belongs to can hide it. The text is left in place, since a
    // noticePart of -1 already makes spokenNotice answer with nothing.
    if (window->noticePart < 0 || window->noticePart != part) return;
    window->noticePart = -1;
    tell(window, Told::NoticeHidden, part);
}

}  // namespace

std::string spokenView(Window* window) { return window ? window->spokenView : std::string(); }

std::string spokenNotice(Window* window) { return window && window->noticePart >= 0 ? window->notice : std::string(); }

std::vector<SpokenPart> spokenParts(Window* window) { return window ? window->spoken : std::vector<SpokenPart>(); }

const SpokenPart* spokenPart(Window* window, int part) { return partOf(window, part); }

int spokenFocus(Window* window) { return window ? window->spokenFocus : -1; }

const std::vector<SpeechEvent>& speechEvents(Window* window) {
    // The function returns a reference, so a null window needs an empty list that outlives the
    // call.
    static const std::vector<SpeechEvent> none;
    return window ? window->told : none;
}

int speechEventCount(Window* window, Told what) {
    const auto& events = speechEvents(window);
    return static_cast<int>(std::count_if(events.begin(), events.end(), [what](const SpeechEvent& e) { return e.what == what; }));
}

void clearSpeechEvents() {
    // Clears only the history. Parts, notices and views stay, so a test can go on from here and
    // see just the new changes.
    for (auto& window : machine().windows) window->told.clear();
}

}  // namespace headless

using namespace headless;

void setAccessiblePart(Window* window, int part, AccessibleRole role, const char* name) {
    if (!window || !window->alive || part < 0 || part >= ACCESSIBLE_PARTS) return;
    if (role == ACCESSIBLE_NONE) {
        if (partOf(window, part)) {
            // The notice goes first, while its part still exists, so NoticeHidden comes before
            // Removed.
            hideNotice(window, part);
            window->spoken[static_cast<size_t>(part)] = emptyPart();
            // The focus is dropped without an event of its own; Removed has to tell a listener
            // that much.
            if (window->spokenFocus == part) window->spokenFocus = -1;
            tell(window, Told::Removed, part);
        }
        return;
    }
    // Numbers may be given out with gaps. Making part 3 in an empty list gives four slots, of
    // which 0 to 2 stay vacant and count as missing.
    if (static_cast<int>(window->spoken.size()) <= part) window->spoken.resize(static_cast<size_t>(part) + 1, emptyPart());
    SpokenPart& p = window->spoken[static_cast<size_t>(part)];
    std::string text = bounded(name);
    // A new part and a change of role take the same path: text, caret, value and table are all
    // dropped, and one Part event is told. With the same role only the name can change, and the
    // rest is kept.
    if (p.role != role) {
        hideNotice(window, part);
        p = emptyPart();
        p.role = role;
        if (window->spokenFocus == part) window->spokenFocus = -1;  // afresh, the focus too
        p.name = text;
        tell(window, Told::Part, part);
    } else if (p.name != text) {
        p.name = text;
        tell(window, Told::Name, part);
    }
}

void setAccessibleDescription(Window* window, int part, const char* description) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    std::string text = bounded(description);
    // Saying the same again is silent, here and in the other setters, so a program can repeat its
    // whole state at each update without filling the record.
    if (p->description == text) return;
    p->description = text;
    hideNotice(window, part);
    tell(window, Told::Description, part);
}

void setAccessibleText(Window* window, int part, const char* text, int length) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    // The text is taken by its length and not cut to the name size. A null pointer or a length of
    // zero or less empties it.
    std::string value = text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
    if (p->text == value) return;
    p->text = value;
    // Keeps the caret inside the text: at 8, with a new text of 5 characters, it goes to 5. No
    // Caret event is told for this.
    if (p->caret > static_cast<int>(value.size())) p->caret = static_cast<int>(value.size());
    tell(window, Told::Text, part);
}

void setAccessibleCaret(Window* window, int part, int offset) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    // Clamped against the text as it is now, so a new text must be set before its caret. With
    // "hello" an offset of 9 becomes 5, and asking for 9 again changes nothing.
    offset = std::clamp(offset, 0, static_cast<int>(p->text.size()));
    if (p->caret == offset) return;
    p->caret = offset;
    hideNotice(window, part);
    tell(window, Told::Caret, part, offset);
}

void setAccessibleCaretDescribed(Window* window, int part, int offset, const char* description) {
    SpokenPart* p = partOf(window, part);
    if (!p) return;
    // When the caret does not move there is no Caret event to carry the new description, so it is
    // shown as a notice instead. An unchanged description stays silent.
    if (std::clamp(offset, 0, static_cast<int>(p->text.size())) == p->caret) {
        std::string text = bounded(description);
        if (p->description == text) return;
        p->description = text;
        tell(window, Told::Description, part);
        showNotice(window, part, text);
        return;
    }
    // Stored before the caret moves and without its own event, so whoever follows the Caret event
    // finds the description that belongs to the new place.
    p->description = bounded(description);
    setAccessibleCaret(window, part, offset);
}

void setAccessibleCaretDescribedBy(Window* window, int part, int offset, AccessibleDescriber describe) {
    char description[ACCESSIBLE_NAME_SIZE] = {};
    // The buffer starts out zeroed, so a missing describer, or one that writes nothing, gives an
    // empty description.
    if (describe) describe(description, ACCESSIBLE_NAME_SIZE);
    setAccessibleCaretDescribed(window, part, offset, description);
}

void setAccessibleSelected(Window* window, int part, bool selected) {
    SpokenPart* p = partOf(window, part);
    if (!p || p->selected == selected) return;
    p->selected = selected;
    tell(window, Told::Selected, part);
}

void setAccessibleValue(Window* window, int part, int value) {
    SpokenPart* p = partOf(window, part);
    // Without hasValue a first value of 0 would look like no change on a fresh part and would not
    // be told.
    if (!p || (p->hasValue && p->value == value)) return;
    p->hasValue = true;
    p->value = value;
    tell(window, Told::Value, part);
}

void setAccessibleTable(Window* window, int part, int rows, int columns, const char* const* cells) {
    SpokenPart* p = partOf(window, part);
    // The cells hold one row more than rows says: 2 rows of 3 columns read 9 entries, and the
    // caller's array must have them all. A table over the limit is ignored and the old one stays.
    if (!p || rows < 0 || columns < 0 || (rows + 1) * columns > ACCESSIBLE_TABLE_CELLS) return;
    std::vector<std::string> values;
    for (int i = 0; i < (rows + 1) * columns; i++) values.push_back(cells && cells[i] ? bounded(cells[i]) : std::string());
    if (p->rows == rows && p->columns == columns && p->cells == values) return;
    p->rows = rows;
    p->columns = columns;
    p->cells = values;
    tell(window, Told::Table, part);
}

void setAccessibleView(Window* window, const char* name) {
    if (!window || !window->alive) return;
    std::string text = bounded(name);
    if (window->spokenView == text) return;
    window->spokenView = text;
    // The name is always kept, but told only where it would be heard: the window has the focus and
    // no part of it does. The part number -1 marks an event of the window itself.
    if (!text.empty() && window->spokenFocus < 0 && getFocus() == window) tell(window, Told::View, -1, 0, text);
}

void setAccessibleFocus(Window* window, int part) {
    if (!window || !window->alive) return;
    // The focus can go only to a part that exists, so parts must be made before they are focused;
    // -1 takes it off every part.
    if (part != -1 && !partOf(window, part)) return;
    if (window->spokenFocus == part) return;
    window->spokenFocus = part;
    tell(window, Told::Focus, part);
}

void removeAccessibleParts(Window* window, int first) {
    if (!window || !window->alive) return;
    // Each part goes through setAccessiblePart, so its notice, focus and Removed event are handled
    // as in a single removal. That call only vacates slots, so the size stays steady during the
    // loop.
    for (int part = std::max(first, 0); part < static_cast<int>(window->spoken.size()); part++)
        setAccessiblePart(window, part, ACCESSIBLE_NONE, nullptr);
    // A negative first vacates everything but leaves the slots in the list.
    if (first >= 0 && first < static_cast<int>(window->spoken.size())) window->spoken.resize(static_cast<size_t>(first));
}
