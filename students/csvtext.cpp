// The CSV writer: fields go into a buffer that is written out whenever it
// fills, so a report of any length costs a few large writes.
#include "students/csvtext.h"

#include <cstdio>
#include <cstring>

static void drain(CsvWriter* csv) {
    if (!csv->failed && csv->used > 0 &&
        writeFile(csv->file, csv->buffer, static_cast<uint32_t>(csv->used)) != csv->used)
        csv->failed = true;
    csv->used = 0;
}

static void putByte(CsvWriter* csv, char c) {
    if (csv->used == CSV_BUFFER_SIZE) drain(csv);
    csv->buffer[csv->used++] = c;
}

static void startField(CsvWriter* csv) {
    if (csv->fieldBefore) putByte(csv, ',');
    csv->fieldBefore = true;
}

void startCsv(CsvWriter* csv, FileHandle file) {
    csv->file = file;
    csv->failed = false;
    csv->fieldBefore = false;
    csv->used = 0;
}

static bool runsAsFormula(const char* text) { return text[0] && std::strchr("=+-@\t\r", text[0]); }

// Latin-1 is the first 256 code points, so each byte from 0x80 is two of UTF-8.
static void putLatin1(CsvWriter* csv, unsigned char c) {
    if (c < 0x80) {
        putByte(csv, static_cast<char>(c));
        return;
    }
    putByte(csv, static_cast<char>(0xC0 | (c >> 6)));
    putByte(csv, static_cast<char>(0x80 | (c & 0x3F)));
}

void putCsvText(CsvWriter* csv, const char* text) {
    startField(csv);
    bool quoted = std::strpbrk(text, ",\"\r\n") != nullptr;
    if (quoted) putByte(csv, '"');
    if (runsAsFormula(text)) putByte(csv, '\'');
    for (const char* at = text; *at; ++at) {
        if (*at == '"') putByte(csv, '"');
        putLatin1(csv, static_cast<unsigned char>(*at));
    }
    if (quoted) putByte(csv, '"');
}

void putCsvNumber(CsvWriter* csv, int64_t value) {
    startField(csv);
    char digits[24];
    int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    for (int i = 0; i < length; ++i) putByte(csv, digits[i]);
}

void putCsvEmpty(CsvWriter* csv) { startField(csv); }

void endCsvRow(CsvWriter* csv) {
    putByte(csv, '\n');
    csv->fieldBefore = false;
}

bool finishCsv(CsvWriter* csv) {
    drain(csv);
    return !csv->failed;
}
