// Keys and fingers in words. The finger comes from the key's line on its
// finger page ("F - 1st finger of left hand."), so the words say what the
// pages show; the home keys are the home page's highlighted ones.
#include "tutorial/fingernames.h"

#include <cctype>
#include <cstring>

#include "engine/textbuilder.h"
#include "tutorial/keyboard.h"
#include "tutorial/lessonkeys.h"

struct Named {
    char ch;
    const char* name;
};

static const Named KEY_NAMES[] = {
    {' ', "space"},         {'\r', "enter"},     {',', "comma"},          {'.', "period"},
    {';', "semicolon"},     {':', "colon"},      {'\'', "apostrophe"},    {'"', "quote"},
    {'-', "dash"},          {'?', "question mark"}, {'!', "exclamation mark"}, {'(', "left paren"},
    {')', "right paren"},   {'/', "slash"},      {'&', "ampersand"},      {'$', "dollar"},
    {'%', "percent"},       {'#', "number sign"}, {'@', "at"},            {'*', "star"},
    {'+', "plus"},          {'=', "equals"},
};

// The pages count the fingers from the thumb's side.
static const Named FINGER_WORDS[] = {
    {'1', "index"},
    {'2', "middle"},
    {'3', "ring"},
    {'4', "little"},
};

static const char* nameOf(const Named* table, size_t count, char ch) {
    for (size_t i = 0; i < count; i++)
        if (table[i].ch == ch) return table[i].name;
    return nullptr;
}

int nameKey(char ch, char* buffer, int size) {
    if (size <= 0) return 0;
    unsigned char c = static_cast<unsigned char>(ch);
    const char* name = nameOf(KEY_NAMES, sizeof KEY_NAMES / sizeof KEY_NAMES[0], ch);
    TextBuilder text = startText(buffer, size);
    if (name) {
        appendText(&text, name);
    } else {
        if (std::isupper(c)) appendText(&text, "capital ");
        appendChar(&text, ch);
    }
    return text.length;
}

// "left index" from a page line, or null when the line says neither.
static bool fingerOfLine(const char* line, const char** hand, const char** finger) {
    const char* ordinal = line ? std::strstr(line, " finger of ") : nullptr;
    if (!ordinal || ordinal - line < 3) return false;
    *finger = nameOf(FINGER_WORDS, sizeof FINGER_WORDS / sizeof FINGER_WORDS[0], ordinal[-3]);
    *hand = std::strstr(ordinal, "left") ? "left" : std::strstr(ordinal, "right") ? "right" : nullptr;
    return *finger && *hand;
}

int nameFinger(char ch, char* buffer, int size) {
    if (size <= 0) return 0;
    TextBuilder text = startText(buffer, size);
    if (ch == ' ') {
        appendText(&text, "right thumb");
        return text.length;
    }
    unsigned char c = static_cast<unsigned char>(ch);
    char key = static_cast<char>(std::toupper(c));
    const char* found = key ? std::strchr(FingerKeys, key) : nullptr;
    if (!found) return 0;
    int index = static_cast<int>(found - FingerKeys);
    const char *hand, *finger;
    if (!fingerOfLine(FingerPages[FingerKeyPage[index]][FingerKeyLine[index]], &hand, &finger)) return 0;
    // ":" is ";" shifted, on the same home key.
    bool home = std::strchr(LessonKeys[0], key == ':' ? ';' : key) != nullptr;
    bool shifted = std::isupper(c) || ch == ':';
    appendText(&text, hand);
    appendChar(&text, ' ');
    appendText(&text, finger);
    appendText(&text, " finger");
    if (home) appendText(&text, ", home key");
    if (shifted) {
        appendText(&text, ", shift: ");
        appendText(&text, hand[0] == 'l' ? "right little finger" : "left little finger");
    }
    return text.length;
}
