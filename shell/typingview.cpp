// The typing view: the practice lines double-spaced, under each the copy
// typed so far in grey, and the caret under the next character. Drawing
// done by the engine between paints relies on the same geometry. For a
// screen reader the view is one text, the practice lines, whose caret is
// the next character to type and whose description names its key and
// finger.
#include <cstring>

#include "engine/cells.h"
#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/speech.h"
#include "engine/textbuilder.h"
#include "shell/paint.h"
#include "tutorial/fingernames.h"

int16_t wrongInARow;

void resetTypingView() { wrongInARow = 0; }

constexpr int PART_TYPING = PART_VIEW;  // the view's first and only part
constexpr int DESCRIPTION_SIZE = ACCESSIBLE_NAME_SIZE;

static int16_t lineShown() {
    return practiceText.lineCount < MAX_PRACTICE_LINES ? practiceText.lineCount : MAX_PRACTICE_LINES;
}

// Where the next character to type stands in the lines joined by line ends.
static int caretOffset() {
    const PracticeText& text = practiceText;
    int offset = 0;
    int16_t count = lineShown();
    for (int16_t i = 0; i < text.currentLine && i < count; i++) offset += practiceLineLength(i) + 1;
    if (text.currentLine >= 0 && text.currentLine < count) {
        int16_t typed = text.typedOnLine;
        int16_t length = practiceLineLength(text.currentLine);
        offset += typed < 0 ? 0 : typed > length ? length : typed;
    }
    return offset;
}

// "next: f, left index finger, home key"; at a line's end the key it
// wants, after a wrong key what was typed first.
static void describeNextKey(char* description, int size, int wrong) {
    const PracticeText& text = practiceText;
    TextBuilder said = startText(description, size);
    if (endOfText || text.currentLine < 0 || text.currentLine >= lineShown()) {
        if (endOfText) appendText(&said, "end of text");
        return;
    }
    char key[24];
    if (wrongInARow > 0) {
        nameKey(static_cast<char>(wrong), key, sizeof key);
        appendText(&said, "wrong: ");
        appendText(&said, key);
        if (wrongInARow > 1) {
            appendText(&said, " (");
            appendNumber(&said, wrongInARow);
            appendChar(&said, ')');
        }
        appendText(&said, "; ");
    }
    int16_t length = practiceLineLength(text.currentLine);
    // The scorer starts a text afresh at its first place, so a line done in
    // the text before does not count there.
    bool textStart = text.currentLine == 0 && text.typedOnLine == 0;
    if ((lineDone && !textStart) || text.typedOnLine >= length) {
        appendText(&said, "next: space or enter");
        return;
    }
    char next = text.lines[text.currentLine][text.typedOnLine];
    char finger[80];
    nameKey(next, key, sizeof key);
    appendText(&said, "next: ");
    appendText(&said, key);
    if (nameFinger(next, finger, sizeof finger) > 0) {
        appendText(&said, ", ");
        appendText(&said, finger);
    }
}

static void sayTypingView() {
    static char joined[MAX_PRACTICE_LINES * PRACTICE_LINE_SIZE];
    int length = 0;
    for (int16_t i = 0; i < lineShown(); i++) {
        if (i > 0) joined[length++] = '\n';
        int16_t lineLength = practiceLineLength(i);
        std::memcpy(joined + length, practiceText.lines[i], static_cast<size_t>(lineLength));
        length += lineLength;
    }
    focusViewPart = sayViewPart(ACCESSIBLE_TEXT, "practice text");
    setAccessibleText(mainWindow, PART_TYPING, joined, length);
    setAccessibleCaret(mainWindow, PART_TYPING, caretOffset());
    char description[DESCRIPTION_SIZE];
    describeNextKey(description, DESCRIPTION_SIZE, 0);
    setAccessibleDescription(mainWindow, PART_TYPING, description);
}

void sayTypedKey(int8_t ch) {
    bool wrong = mistakeCount > 0 && !mistakeArmed && !escPressed;
    wrongInARow = static_cast<int16_t>(wrong ? wrongInARow + 1 : 0);
    // One event a key: a right key moves the caret, whose character a reader
    // speaks; a wrong one leaves it and changes the description.
    // After a key that went the words name only the next key, and are
    // written when a reader wants them.
    if (wrongInARow == 0) {
        setAccessibleCaretDescribedBy(mainWindow, PART_TYPING, caretOffset(),
                                      [](char* description, int size) { describeNextKey(description, size, 0); });
        return;
    }
    char description[DESCRIPTION_SIZE];
    describeNextKey(description, DESCRIPTION_SIZE, static_cast<unsigned char>(ch));
    setAccessibleCaretDescribed(mainWindow, PART_TYPING, caretOffset(), description);
}

void paintTypingView(Dc* dc) {
    PracticeText& text = practiceText;
    // After the window has shrunk, the current line may lie below the view:
    // bring it back as the view's second line.
    if (text.currentLine - text.firstVisibleLine >= visibleRows / 2)
        text.firstVisibleLine = static_cast<int16_t>(text.currentLine - 1 > 0 ? text.currentLine - 1 : 0);

    int16_t first = text.firstVisibleLine;
    int16_t count = text.lineCount < MAX_PRACTICE_LINES ? text.lineCount : MAX_PRACTICE_LINES;
    // Lines whose row starts below the view could only be clipped away;
    // measuring and drawing them would cost a paint after every scroll.
    for (int16_t i = first; i < count && 2 * (i - first) * lineHeight < typingRect.bottom; i++)
        drawTextRow(dc, 2 * (i - first), text.lines[i]);

    Colour previous = setTextColour(dc, typedTextColour());
    int16_t current = text.currentLine < count ? text.currentLine : count;
    for (int16_t i = first; i < current; i++) drawTextRow(dc, 2 * (i - first) + 1, text.lines[i]);
    if (current == text.currentLine && current < count) {
        char prefix[PRACTICE_LINE_SIZE];
        int16_t typed = text.typedOnLine;
        int16_t length = practiceLineLength(current);
        if (typed > length) typed = length;
        if (typed < 0) typed = 0;
        memcpy(prefix, text.lines[current], static_cast<size_t>(typed));
        prefix[typed] = '\0';
        drawTextRow(dc, 2 * (current - first) + 1, prefix);
    }
    setTextColour(dc, previous);

    placeCaret(dc);
    sayTypingView();
}
