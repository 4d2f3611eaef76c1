// The rows a dialog draws as lines of text, said for a screen reader as one
// table: the column headings, then the rows in view, each line cut into
// its cells at the tabs it is drawn with.
#pragma once

#include "platform/platform.h"

constexpr int SPOKEN_ROW_LIMIT = 24;
constexpr int SPOKEN_LINE_SIZE = 96;

struct SpokenRows {
    int columns;
    int rows;
    char lines[SPOKEN_ROW_LIMIT][SPOKEN_LINE_SIZE];
    const char* cells[ACCESSIBLE_TABLE_CELLS];
};

// Starts a table under the given headings, with no rows yet.
void startSpokenRows(SpokenRows* table, const char* const* headings, int columns);
// Adds a row from a line whose cells are apart by tabs, blanks around each
// trimmed; a missing cell is empty and the last takes the rest of the line.
// False, and nothing added, when the table holds all it can.
bool addSpokenRow(SpokenRows* table, const char* line, int length);
// Says the table as part of window, named name.
void saySpokenRows(Window* window, int part, const char* name, const SpokenRows* table);
