// Painting the keyboard views, and the any-key view's answer to each key:
// the highlight moved to the key pressed and its finger named, drawn
// opaquely so that each message covers the one before.
#include "tutorial/keyboard.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/speech.h"
#include "tutorial/fingernames.h"
#include "tutorial/layoutnotice.h"
#include "tutorial/lessonkeys.h"

int keyboardLeft;
char lastFingerKey;

void resetKeyboard() {
    keyboardLeft = 0;
    lastFingerKey = ' ';
}

constexpr int MESSAGE_COLUMN = 5;
constexpr int MESSAGE_ROW = 17;
constexpr int PROMPT_ROW = 15;
constexpr int PAGE_TOP_ROW = 12;  // one blank line below the picture
constexpr const char* ANY_KEY_PROMPT = "Press required key (ESC to quit): ";
constexpr const char* SPACE_MESSAGE = "<space> - right thumb.        ";
constexpr const char* ENTER_MESSAGE = "<enter> - right pinky.        ";
constexpr int UNUSED_MESSAGE_LENGTH = 30;  // "%c is not used in the tutorial.", as long as the others

static void drawText(Dc* dc, int x, int y, const char* text, int length) {
    textOut(dc, x, y, text, length);
}

static void drawText(Dc* dc, int x, int y, const char* text) {
    drawText(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// Index of key in FingerKeys, -1 for a key with no place on the picture.
static int fingerKeyIndex(char key) {
    if (key == '\0') return -1;
    const char* found = std::strchr(FingerKeys, key);
    return found ? static_cast<int>(found - FingerKeys) : -1;
}

// The key's own character alone in its cell, in the text colour set.
static void drawKeyCell(Dc* dc, int index) {
    drawText(dc, keyboardLeft + FingerKeyColumn[index] * cellWidth, FingerKeyRow[index] * cellHeight,
             &FingerKeys[index], 1);
}

// The any-key page's answer is its text's description, which a screen
// reader speaks as it changes.
static void sayMessage(const char* text) {
    char said[UNUSED_MESSAGE_LENGTH + 8];
    std::snprintf(said, sizeof said, "%s", text);
    for (int end = static_cast<int>(std::strlen(said)); end > 0 && said[end - 1] == ' '; end--) said[end - 1] = '\0';
    setAccessibleDescription(mainWindow, PART_VIEW, said);
}

static void drawMessage(Dc* dc, const char* text, int length) {
    drawText(dc, MESSAGE_COLUMN * cellWidth, MESSAGE_ROW * cellHeight, text, length);
}

// For a screen reader the view is its page of text (the prompt and its
// answer on the any-key page), then one part per key of the picture, named
// with its finger and selected while it is highlighted.
constexpr int PART_PAGE = PART_VIEW;
constexpr int PART_FIRST_KEY = PART_VIEW + 1;

static void sayKeyboard(int page) {
    char text[FINGER_PAGE_LINES * 48];
    int length = 0;
    if (page >= 0 && page < FINGER_PAGE_COUNT) {
        for (int line = 0; line < FINGER_PAGE_LINES; line++) {
            const char* row = FingerPages[page][line];
            if (row == nullptr) continue;
            int rowLength = static_cast<int>(std::strlen(row));
            while (rowLength > 0 && row[rowLength - 1] == ' ') rowLength--;
            if (length > 0) text[length++] = '\n';
            if (length + rowLength >= static_cast<int>(sizeof text)) break;
            std::memcpy(text + length, row, static_cast<size_t>(rowLength));
            length += rowLength;
        }
        while (length > 0 && text[length - 1] == '\n') length--;
    } else if (page == ANY_KEY_PAGE) {
        length = static_cast<int>(std::strlen(ANY_KEY_PROMPT)) - 1;
        std::memcpy(text, ANY_KEY_PROMPT, static_cast<size_t>(length));
    }
    focusViewPart = sayViewPart(ACCESSIBLE_TEXT, "finger placement");
    setAccessibleText(mainWindow, PART_PAGE, text, length);
    setAccessibleDescription(mainWindow, PART_PAGE, "");
    for (int i = 0; i < FINGER_KEY_COUNT; i++) {
        char key[24], finger[80], name[112];
        char ch = FingerKeys[i];
        if (ch >= 'A' && ch <= 'Z') {
            key[0] = ch;
            key[1] = '\0';
        } else {
            nameKey(ch, key, sizeof key);
        }
        nameFinger(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch, finger, sizeof finger);
        std::snprintf(name, sizeof name, "%s, %s", key, finger);
        int part = sayViewPart(ACCESSIBLE_KEY, name);
        bool lit = page >= 0 && page < FINGER_PAGE_COUNT && std::strchr(LessonKeys[page], ch) != nullptr;
        setAccessibleSelected(mainWindow, part, lit);
    }
}

void paintKeyboard(Dc* dc, int page) {
    int cells = cellWidth > 0 ? typingRect.right / cellWidth : 0;
    keyboardLeft = (cells - KEYBOARD_WIDTH) / 2 * cellWidth;
    if (keyboardLeft < 0) keyboardLeft = 0;

    Font* previousFont = selectFont(dc, oemFont);
    Colour previousColour = setTextColour(dc, KEYBOARD_BLUE);
    for (int line = 0; line < KEYBOARD_LINES; line++) {
        drawText(dc, keyboardLeft, line * cellHeight, KeyboardPicture[line]);
    }
    // In the blank line below the picture, which every page leaves.
    if (isLayoutNoticeDue()) {
        setTextColour(dc, previousColour);
        int column = (cells - static_cast<int>(std::strlen(LAYOUT_NOTICE))) / 2;
        drawText(dc, (column > 0 ? column : 0) * cellWidth, KEYBOARD_LINES * cellHeight, LAYOUT_NOTICE);
        setTextColour(dc, KEYBOARD_BLUE);
    }

    if (page >= 0 && page < FINGER_PAGE_COUNT) {
        setTextColour(dc, KEY_HIGHLIGHT_RED);
        for (const char* key = LessonKeys[page]; *key; key++) {
            int index = fingerKeyIndex(*key);
            if (index >= 0) drawKeyCell(dc, index);
        }
        setTextColour(dc, previousColour);
        for (int line = 0; line < FINGER_PAGE_LINES; line++) {
            const char* text = FingerPages[page][line];
            if (text != nullptr && *text) drawText(dc, keyboardLeft, (PAGE_TOP_ROW + line) * cellHeight, text);
        }
    } else if (page == ANY_KEY_PAGE) {
        setTextColour(dc, previousColour);
        drawText(dc, MESSAGE_COLUMN * cellWidth, PROMPT_ROW * cellHeight, ANY_KEY_PROMPT);
    }
    setTextColour(dc, previousColour);
    selectFont(dc, previousFont);
    sayKeyboard(page);
}

int keyboardRows() {
    int rows = KEYBOARD_LINES;
    if (rows < PROMPT_ROW + 1) rows = PROMPT_ROW + 1;
    if (rows < MESSAGE_ROW + 1) rows = MESSAGE_ROW + 1;
    for (int page = 0; page < FINGER_PAGE_COUNT; page++)
        for (int line = 0; line < FINGER_PAGE_LINES; line++) {
            const char* text = FingerPages[page][line];
            if (text != nullptr && *text && rows < PAGE_TOP_ROW + line + 1) rows = PAGE_TOP_ROW + line + 1;
        }
    return rows;
}

void showFingerForKey(Dc* dc, int8_t ch) {
    char key = static_cast<char>(ch);
    if (isLowerAscii(static_cast<unsigned char>(key))) key = static_cast<char>(key - 'a' + 'A');

    Font* previousFont = selectFont(dc, oemFont);
    Colour previousColour = setTextColour(dc, KEYBOARD_BLUE);
    int last = fingerKeyIndex(lastFingerKey);
    if (lastFingerKey != ' ' && last >= 0) drawKeyCell(dc, last);
    if (last >= 0) setAccessibleSelected(mainWindow, PART_FIRST_KEY + last, false);

    setTextColour(dc, KEY_HIGHLIGHT_RED);
    int index = fingerKeyIndex(key);
    if (index >= 0) {
        drawKeyCell(dc, index);
        const char* line = FingerPages[FingerKeyPage[index]][FingerKeyLine[index]];
        drawMessage(dc, line, static_cast<int>(std::strlen(line)));
        setAccessibleSelected(mainWindow, PART_FIRST_KEY + index, true);
        sayMessage(line);
        lastFingerKey = key;
    } else if (key == ' ') {
        drawMessage(dc, SPACE_MESSAGE, static_cast<int>(std::strlen(SPACE_MESSAGE)));
        sayMessage(SPACE_MESSAGE);
    } else if (key == '\r') {
        drawMessage(dc, ENTER_MESSAGE, static_cast<int>(std::strlen(ENTER_MESSAGE)));
        sayMessage(ENTER_MESSAGE);
    } else {
        // Built by hand rather than formatted, so that a NUL key still
        // gives a message of full length that covers the one before.
        char message[UNUSED_MESSAGE_LENGTH + 1];
        message[0] = key;
        std::memcpy(message + 1, " is not used in the tutorial.", UNUSED_MESSAGE_LENGTH);
        drawMessage(dc, message, UNUSED_MESSAGE_LENGTH);
        message[UNUSED_MESSAGE_LENGTH] = '\0';
        sayMessage(message);
    }
    setTextColour(dc, previousColour);
    selectFont(dc, previousFont);
}
