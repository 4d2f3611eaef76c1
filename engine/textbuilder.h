// A text put together piece by piece in a bounded buffer, cut short as
// snprintf would cut it: for the words said on every key, where parsing a
// format costs more than the copying.
#pragma once

struct TextBuilder {
    char* buffer;
    int size;    // of the buffer, the terminating zero included
    int length;  // what the buffer holds
};

// An empty text in buffer (size above 0).
TextBuilder startText(char* buffer, int size);
void appendText(TextBuilder* text, const char* piece);
void appendChar(TextBuilder* text, char ch);
// A number in decimal, as "%d" writes it.
void appendNumber(TextBuilder* text, int number);
