// Tables of text rows for a screen reader, built in place without memory
// of their own: the cells point into the table's copy of each line.
#include "engine/spokenrows.h"

#include <cstring>

static const char EMPTY[] = "";

// The headings fill the first row of cells. Their pointers are kept, not copied, so the strings
// must outlive the table. A column count out of range becomes 0, which makes addSpokenRow refuse
// every row.
void startSpokenRows(SpokenRows* table, const char* const* headings, int columns) {
    table->columns = columns > 0 && columns <= ACCESSIBLE_TABLE_CELLS ? columns : 0;
    table->rows = 0;
    for (int column = 0; column < table->columns; column++)
        table->cells[column] = headings[column] ? headings[column] : EMPTY;
}

static bool blank(char c) { return c == ' ' || c == '\t'; }

bool addSpokenRow(SpokenRows* table, const char* line, int length) {
    int columns = table->columns;
    // The 2 stands for the heading row and the new one: with 3 rows of 4 columns, 20 cells are
    // needed.
    if (columns == 0 || table->rows >= SPOKEN_ROW_LIMIT || (table->rows + 2) * columns > ACCESSIBLE_TABLE_CELLS)
        return false;
    char* copy = table->lines[table->rows];
    if (length < 0) length = 0;
    if (length > SPOKEN_LINE_SIZE - 1) length = SPOKEN_LINE_SIZE - 1;
    std::memcpy(copy, line, static_cast<size_t>(length));
    copy[length] = '\0';
    const char** cells = &table->cells[(table->rows + 1) * columns];
    char* at = copy;
    // Tabs part the cells, and the last column keeps any further tabs. With three columns, "a\t b"
    // gives "a", "b" and an empty cell, since next then rests on the terminator.
    for (int column = 0; column < columns; column++) {
        while (*at == ' ') at++;
        char* end = column + 1 < columns ? std::strchr(at, '\t') : nullptr;
        char* next = end ? end + 1 : at + std::strlen(at);
        if (!end) end = at + std::strlen(at);
        while (end > at && blank(end[-1])) end--;
        *end = '\0';
        cells[column] = at;
        at = next;
    }
    table->rows++;
    return true;
}

// The row count leaves out the headings, though cells begins with them.
void saySpokenRows(Window* window, int part, const char* name, const SpokenRows* table) {
    setAccessiblePart(window, part, ACCESSIBLE_TABLE, name);
    setAccessibleTable(window, part, table->rows, table->columns, table->cells);
}
