// The help topic reader: finds the first line of klavio.hlp that holds the
// key, joins the lines after it up to the next line holding an "@" into one
// text, and shows that text in a message box captioned "Help".
#include "helpprint/help.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"

// First the search line, then the topic's text.
static char HelpText[HELP_BUFFER_SIZE];


static bool findTopicLine(TextFile* file, const char* key) {
    while (readTextLine(file, HelpText, HELP_BUFFER_SIZE))
        if (std::strstr(HelpText, key)) return true;
    return false;
}

// Lines within a paragraph run on, joined by a space; an empty line becomes
// a paragraph break (two LF). The text stops short of the buffer's end
// rather than overrun it, so a topic that is too long is cut at the limit.
static int collectTopicText(TextFile* file) {
    int length = 0;
    while (length < HELP_BUFFER_SIZE - 1) {
        char* piece = HelpText + length;
        if (!readTextLine(file, piece, HELP_BUFFER_SIZE - length)) break;
        if (std::strchr(piece, '@')) {
            *piece = '\0';
            break;
        }
        int pieceLength = static_cast<int>(std::strlen(piece));
        if (pieceLength == 1 && piece[0] == '\n') {
            if (length + 2 > HELP_BUFFER_SIZE - 1) {  // no room for the second LF: the text ends here
                *piece = '\0';
                break;
            }
            piece[1] = '\n';
            piece[2] = '\0';
            pieceLength = 2;
        } else if (pieceLength > 1 && piece[pieceLength - 1] == '\n') {
            piece[pieceLength - 1] = ' ';
        }
        length += pieceLength;
    }
    HelpText[length] = '\0';
    return length;
}

void showHelpTopic(Window* owner, const char* key) {
    TextFile* file = openTextFile(HELP_FILE_NAME);
    if (!file) {
        char message[64];
        std::snprintf(message, sizeof message, "Error opening file %s", HELP_FILE_NAME);
        warn(owner, message);
        return;
    }
    if (!key || !findTopicLine(file, key)) {
        warn(owner, "Error - can't find topic in help file.");
    } else if (collectTopicText(file) > 0) {
        messageBox(owner, HelpText, "Help", MB_OK | MB_ICONINFORMATION);
    }
    closeTextFile(file);
}
