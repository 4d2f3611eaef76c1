// The Custom style text editor: loads custom.kvx into a multi-line edit
// control, and on a confirmed Save turns the control's soft line breaks into
// real CR LF line ends, so that the file holds the lines the user saw.
#include "speedtest/customtext.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "helpprint/help.h"
#include "resources/controlids.h"

static const char NO_MEMORY_TEXT[] = "Not enough memory is currently available for this function.";

// Allocated only while the dialog is open.
static char* editBuffer;

void resetCustomText() { editBuffer = nullptr; }

static void warnAboutFile(Window* dialog, const char* format, const char* name) {
    char text[160];
    snprintf(text, sizeof text, format, name);
    warn(dialog, text);
}

// The file's bytes as read, before they become the control's text.
static char fileBytes[CUSTOM_BUFFER_SIZE];

// Puts the file's text into to (room bytes and a terminator) with every line
// end as the control holds it, CR LF, so that a save with no edit gives the
// file back: a lone LF or CR becomes CR LF, and CRs before an LF go with it
// (read back they would look like a wrapped line's mark). The control's
// text ends at a zero byte, so each one becomes a blank, and *zeroes says
// so: cut there, the rest of the file would be lost at the next save.
// Sets *cut when the text did not fit.
static uint32_t takeLineEnds(const char* from, uint32_t length, char* to, uint32_t room, bool* cut, bool* zeroes) {
    uint32_t out = 0;
    for (uint32_t i = 0; i < length;) {
        char c = from[i];
        if (c == '\0') {
            *zeroes = true;
            c = ' ';
        }
        bool lineEnd = c == '\n' || c == '\r';
        if (c == '\r') {
            uint32_t next = i;
            while (next < length && from[next] == '\r') ++next;
            i = (next < length && from[next] == '\n') ? next + 1 : i + 1;
        } else {
            ++i;
        }
        uint32_t need = lineEnd ? 2 : 1;
        if (out + need > room) {
            *cut = true;
            break;
        }
        if (lineEnd) {
            to[out++] = '\r';
            to[out++] = '\n';
        } else {
            to[out++] = c;
        }
    }
    to[out] = '\0';
    return out;
}

void loadCustomText(Window* dialog, char* buffer, uint32_t size) {
    FileHandle file = openFile(CUSTOM_FILE, nullptr, OF_READ | OF_NOLINK);
    uint32_t room = size - 1 < sizeof fileBytes ? size - 1 : static_cast<uint32_t>(sizeof fileBytes);
    int32_t got = file == FILE_ERROR ? -1 : readFile(file, fileBytes, room);
    char beyond;
    bool cut = got >= 0 && readFile(file, &beyond, 1) == 1;
    if (file != FILE_ERROR) closeFile(file);
    if (got < 0) {
        warnAboutFile(dialog, "Error reading from file %s", CUSTOM_FILE);
        return;
    }
    bool zeroes = false;
    takeLineEnds(fileBytes, static_cast<uint32_t>(got), buffer, size - 1, &cut, &zeroes);
    setDlgItemText(dialog, ID_CUSTOM_EDIT, buffer);
    // Said at once, before anything different can be saved over the file.
    if (zeroes) warnAboutFile(dialog, "File %s holds zero bytes; they are shown as blanks.", CUSTOM_FILE);
    if (cut) {
        char text[80];
        snprintf(text, sizeof text, "File too big, truncating to %d characters.", static_cast<int>(size - 1));
        warn(dialog, text);
    }
}

// Removes first wherever first is followed by second, scanning once from
// the left: after a removal the character that moved into place is kept
// without being looked at again.
static uint32_t removeBefore(char* text, uint32_t length, char first, char second) {
    uint32_t read = 0, write = 0;
    while (read < length) {
        if (read + 1 < length && text[read] == first && text[read + 1] == second) {
            text[write++] = text[read + 1];
            read += 2;
        } else {
            text[write++] = text[read++];
        }
    }
    text[write] = '\0';
    return write;
}

// Removes one space wherever it stands right before a soft break (CR CR LF),
// scanning once from the left.
static uint32_t removeSpaceBeforeSoftBreaks(char* text, uint32_t length) {
    uint32_t read = 0, write = 0;
    while (read < length) {
        bool softBreakNext = read + 3 < length && text[read + 1] == '\r' && text[read + 2] == '\r' &&
                             text[read + 3] == '\n';
        if (text[read] == ' ' && softBreakNext) {
            ++read;
            continue;
        }
        text[write++] = text[read++];
    }
    text[write] = '\0';
    return write;
}

// Only the space at which the control wrapped goes: spaces the user left
// before a line end of their own are their text, and taking one at every
// save would wear a file down that nobody edited.
uint32_t unwrapSoftBreaks(char* text, uint32_t length) {
    length = removeSpaceBeforeSoftBreaks(text, length);
    return removeBefore(text, length, '\r', '\r');
}

// The text goes to a file of its own, created new so that nothing left in
// the folder (a link, a folder, another copy's file) can be followed or
// emptied; once written and flushed it takes the place of custom.kvx in one
// rename that keeps the old file's permissions.
static FileHandle openNewCustomFile(Window* dialog, char newName[sizeof CUSTOM_NEW_TEMPLATE]) {
    // A file made read-only is the user's word that it must not change.
    FileHandle file = FILE_ERROR;
    if (!isReadOnlyFile(CUSTOM_FILE)) {
        // What saves cut short by a crash or a power cut left behind goes first.
        removeLeftovers(CUSTOM_NEW_TEMPLATE, false);
        memcpy(newName, CUSTOM_NEW_TEMPLATE, sizeof CUSTOM_NEW_TEMPLATE);
        file = createNewFile(newName, nullptr);
    }
    if (file == FILE_ERROR) warnAboutFile(dialog, "Error opening file %s", CUSTOM_FILE);
    return file;
}

static bool replaceCustomFile(Window* dialog, FileHandle file, const char* newName, const char* text,
                              uint32_t length) {
    bool written = writeFile(file, text, length) == static_cast<int32_t>(length) && flushFile(file);
    written = closeFile(file) == 0 && written;
    if (!written) {
        deleteFile(newName);
        warnAboutFile(dialog, "Error writing to file %s", CUSTOM_FILE);
        return false;
    }
    // One step from the old text to the new: should it fail, the old file
    // is untouched and the whole new text stays in the new file.
    if (!replaceFile(newName, CUSTOM_FILE)) {
        warnAboutFile(dialog, "Error writing to file %s", CUSTOM_FILE);
        return false;
    }
    return true;
}

bool saveCustomText(Window* dialog, char* buffer, uint32_t size) {
    sendDlgItemMessage(dialog, ID_CUSTOM_EDIT, EM_FMTLINES, 1, 0);
    int32_t length = sendDlgItemMessage(dialog, ID_CUSTOM_EDIT, WM_GETTEXTLENGTH, 0, 0);
    int copied = getDlgItemText(dialog, ID_CUSTOM_EDIT, buffer, static_cast<int>(size));
    // Back to plain text, so that the control reads normally if the dialog
    // stays open after a failed save.
    sendDlgItemMessage(dialog, ID_CUSTOM_EDIT, EM_FMTLINES, 0, 0);
    if (copied < 0) copied = 0;
    uint32_t kept = static_cast<uint32_t>(copied);
    // The file is opened first: a text that cannot be saved at all is not
    // first said to be cut.
    char newName[sizeof CUSTOM_NEW_TEMPLATE];
    FileHandle file = openNewCustomFile(dialog, newName);
    if (file == FILE_ERROR) return false;
    if (length > static_cast<int32_t>(kept)) {
        // Any text cut off is said, also a text of exactly the buffer's size,
        // whose last character has no room beside the terminator. The message
        // names the buffer's size, as it always has.
        char text[80];
        snprintf(text, sizeof text, "File too big, truncating to %d characters.", static_cast<int>(size));
        warn(dialog, text);
        // A cut inside a line break would leave a CR with no LF.
        while (kept > 0 && buffer[kept - 1] == '\r') kept--;
    }
    kept = unwrapSoftBreaks(buffer, kept);
    return replaceCustomFile(dialog, file, newName, buffer, kept);
}

static void freeEditBuffer() {
    freeBlock(editBuffer);
    editBuffer = nullptr;
}

static bool confirm(Window* dialog, const char* caption) {
    return messageBox(dialog, "Are you sure?", caption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

static void onCommand(Window* dialog, uint16_t id, uint16_t code) {
    switch (id) {
    case IDOK:
        // A failed save keeps the dialog open with the edits.
        if (editBuffer && confirm(dialog, "Save file") && saveCustomText(dialog, editBuffer, CUSTOM_BUFFER_SIZE)) {
            endDialog(dialog, 1);
            freeEditBuffer();
        }
        break;
    case IDCANCEL:
        if (confirm(dialog, "Cancel edit")) {
            endDialog(dialog, 0);
            freeEditBuffer();
        }
        break;
    case ID_CUSTOM_EDIT:
        if (code == EN_ERRSPACE || code == EN_MAXTEXT)
            warn(dialog, NO_MEMORY_TEXT);
        break;
    case ID_CUSTOM_HELP:
        showHelpTopic(dialog, "@custom");
        break;
    default:
        break;
    }
}

int CUSTOMMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        editBuffer = static_cast<char*>(allocateBlock(CUSTOM_BUFFER_SIZE));
        if (!editBuffer) {
            warn(dialog, NO_MEMORY_TEXT);
            endDialog(dialog, 0);
            return TRUE;
        }
        loadCustomText(dialog, editBuffer, CUSTOM_BUFFER_SIZE);
        return TRUE;
    case WM_PAINT: {
        // Each repaint puts the caret back before the first character.
        PaintInfo paint;
        beginPaint(dialog, &paint);
        sendDlgItemMessage(dialog, ID_CUSTOM_EDIT, EM_SETSEL, 0, makeLong(0, 0));
        endPaint(dialog, &paint);
        return TRUE;
    }
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, wParam, highWord(lParam));
        return TRUE;
    default:
        return FALSE;
    }
}
