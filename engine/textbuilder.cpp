// Texts put together piece by piece in a bounded buffer, always terminated.
#include "engine/textbuilder.h"

TextBuilder startText(char* buffer, int size) {
    buffer[0] = '\0';
    return TextBuilder{buffer, size, 0};
}

void appendChar(TextBuilder* text, char ch) {
    if (text->length >= text->size - 1) return;
    text->buffer[text->length++] = ch;
    text->buffer[text->length] = '\0';
}

void appendText(TextBuilder* text, const char* piece) {
    while (*piece != '\0' && text->length < text->size - 1) text->buffer[text->length++] = *piece++;
    text->buffer[text->length] = '\0';
}

void appendNumber(TextBuilder* text, int number) {
    char digits[12];
    int count = 0;
    // Counted down from the negative side, so that the lowest int has its digits too.
    int rest = number < 0 ? number : -number;
    do {
        digits[count++] = static_cast<char>('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0) appendChar(text, '-');
    while (count > 0) appendChar(text, digits[--count]);
}
