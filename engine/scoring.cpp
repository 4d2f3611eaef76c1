// Keystroke scoring: each character typed in a typing state is judged
// against the practice text, timed, counted, drawn as the typed copy, and
// the caret and the view follow the position.
#include "engine/scoring.h"

#include "engine/context.h"
#include "engine/practice.h"

int16_t correctChars, mistakeCount;
int32_t typingTime;
uint32_t lastKeyTime;
int16_t mistakeArmed, lineDone, endOfText, escPressed, speedWpm;
int16_t caretX, caretY, caretShown;

void resetScoring() {
    correctChars = mistakeCount = 0;
    typingTime = 0;
    lastKeyTime = 0;
    mistakeArmed = lineDone = endOfText = escPressed = speedWpm = 0;
    caretX = caretY = caretShown = 0;
}

constexpr unsigned char KEY_ENTER = 13;
constexpr unsigned char KEY_ESC = 27;
constexpr unsigned char KEY_SPACE = 32;

uint32_t clockHundredths(uint32_t base) {
    // A monotonic reading, so that a change of the system time in the middle
    // of a text cannot turn into a speed; only differences are ever used.
    uint64_t millis = readMonotonicMillis();
    uint32_t seconds = static_cast<uint32_t>(millis / 1000);
    uint32_t milliseconds = static_cast<uint32_t>(millis % 1000);
    return seconds * 100u + milliseconds / 10u - base;
}

Colour typedTextColour() {
    return isMonochrome() ? rgb(0, 0, 0) : rgb(128, 128, 128);
}

void beep() {
    messageBeep(0);
}

void setCaretShown(int16_t flag) {
    flag = flag ? 1 : 0;
    if (flag != caretShown) {
        if (flag)
            showCaret(mainWindow);
        else
            hideCaret(mainWindow);
    }
    caretShown = flag;
}

void placeCaret(Dc* dc) {
    const PracticeText& text = practiceText;
    int16_t typed = 0;
    const char* line = "";
    if (text.currentLine >= 0 && text.currentLine < text.lineCount) {
        line = text.lines[text.currentLine];
        typed = text.typedOnLine;
        int16_t length = practiceLineLength(text.currentLine);
        if (typed > length) typed = length;
        if (typed < 0) typed = 0;
    }
    caretX = static_cast<int16_t>(getTextExtent(dc, line, typed).cx);
    caretY = static_cast<int16_t>((2 * (text.currentLine - text.firstVisibleLine) + 1) * lineHeight);
    setCaretPos(caretX, caretY + lineHeight);
    setCaretShown(1);
}

void drawTypedChar(Dc* dc, int8_t ch) {
    // The blanks wipe a wrong character left in this cell by the last key.
    setBkMode(dc, OPAQUE);
    textOut(dc, caretX, caretY, "    ", 4);
    setTextColour(dc, typedTextColour());
    char glyph = static_cast<char>(ch);
    textOut(dc, caretX, caretY, &glyph, 1);
}

void computeSpeed() {
    // The divisor wraps rather than overflowing, and a zero divisor (a sum
    // of times that has wrapped to -1) gives no speed instead of a crash.
    int32_t divisor = static_cast<int32_t>(static_cast<uint32_t>(typingTime) + 1u);
    int32_t speed = divisor != 0 ? static_cast<int32_t>(correctChars) * 1200 / divisor : 0;
    // Only a clock that stands still gives more than 16 bits can hold.
    if (speed > INT16_MAX) speed = INT16_MAX;
    if (speed < INT16_MIN) speed = INT16_MIN;
    speedWpm = static_cast<int16_t>(speed);
}

int16_t accuracyPercent(int16_t mistakes, int16_t correct) {
    if (correct <= 0) return 0;
    int32_t accuracy = 100 - static_cast<int32_t>(mistakes) * 100 / correct;
    // In a long text the division lets a few mistakes vanish; a result with
    // a mistake in it never reads as flawless.
    if (accuracy == 100 && mistakes > 0) accuracy = 99;
    if (accuracy < INT16_MIN) accuracy = INT16_MIN;
    return static_cast<int16_t>(accuracy);
}

// The counters start over until the first character has been typed right,
// so the text's time runs from its first correct keystroke.
static void startText() {
    correctChars = 0;
    mistakeCount = 0;
    typingTime = 0;
    caretX = 0;
    mistakeArmed = 1;
    lineDone = 0;
    lastKeyTime = clockHundredths(0);
}

// Keeps the current line within the upper part of the view while the rest
// of the text still fills it; the window moves the pixels and repaints only
// the strip that comes into view.
static void applyScrollRule() {
    PracticeText& text = practiceText;
    if (text.lineCount - text.firstVisibleLine >= visibleRows / 2 && text.currentLine > (visibleRows * 3) / 8) {
        text.firstVisibleLine++;
        scrollWindow(mainWindow, 0, -2 * lineHeight, &typingRect, &typingRect);
    }
}

static void advanceLine(Dc* dc) {
    PracticeText& text = practiceText;
    if (text.currentLine + 1 >= text.lineCount) {
        // Nothing lies beyond the last line: the position stays, and the
        // text is over (this is how an empty last line is finished).
        endOfText = 1;
        placeCaret(dc);
        return;
    }
    lineDone = 0;
    caretX = 0;
    text.typedOnLine = 0;
    text.currentLine++;
    // An empty last line has nothing to type, so reaching it ends the text.
    if (text.currentLine + 1 == text.lineCount && practiceLineLength(text.currentLine) == 0) endOfText = 1;
    applyScrollRule();
    placeCaret(dc);
}

void scoreKeystroke(Dc* dc, int8_t ch) {
    PracticeText& text = practiceText;
    unsigned char key = static_cast<unsigned char>(ch);
    escPressed = key == KEY_ESC ? 1 : 0;

    if (text.typedOnLine == 0 && text.currentLine == 0) startText();

    // No line at the position (an empty text): nothing to type, and Esc acts
    // only through its flag.
    if (text.currentLine < 0 || text.currentLine >= text.lineCount) return;

    int16_t length = practiceLineLength(text.currentLine);
    if (lineDone || length == 0 || text.typedOnLine >= length) {
        if (key == KEY_SPACE || key == KEY_ENTER)
            advanceLine(dc);
        else
            beep();  // whatever the Beeper option: the line wants Space or Enter
        return;
    }

    drawTypedChar(dc, ch);
    char expected = text.lines[text.currentLine][text.typedOnLine];
    char typed = static_cast<char>(ch);
    if (isBeeperOn() && !escPressed && typed != expected) beep();

    if (typed == expected) {
        mistakeArmed = 1;
        uint32_t elapsed = clockHundredths(lastKeyTime);
        if (KeyStat* stat = keyStatFor(typed))
            stat->time = static_cast<int16_t>(static_cast<uint16_t>(stat->time) + static_cast<uint16_t>(elapsed));
        typingTime = static_cast<int32_t>(static_cast<uint32_t>(typingTime) + elapsed);
        lastKeyTime += elapsed;
        correctChars++;
        text.typedOnLine++;
        if (text.typedOnLine == length) {
            lineDone = 1;
            endOfText = text.currentLine + 1 == text.lineCount ? 1 : 0;
        }
    } else if (mistakeArmed) {
        mistakeArmed = 0;
        if (KeyStat* stat = keyStatFor(expected)) stat->mistakes++;
        mistakeCount++;
    }
    placeCaret(dc);
}
