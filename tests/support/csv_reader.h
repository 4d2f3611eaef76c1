// A reader of CSV as RFC 4180 defines it, for tests that read back what the
// program wrote: quoted fields with doubled quotes and line breaks inside,
// CRLF or LF row ends. A fault in the text fails the read.
#pragma once

#include <string>
#include <vector>

using CsvRows = std::vector<std::vector<std::string>>;

// False (with where in *error) when text is not well-formed CSV: a quote
// inside an unquoted field, text after a closing quote, an unclosed quote,
// or a last row without its line end.
inline bool readCsv(const std::string& text, CsvRows* rows, std::string* error) {
    rows->clear();
    std::vector<std::string> row;
    std::string field;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '"') {
            for (++at;; ++at) {
                if (at == text.size()) return *error = "an unclosed quote", false;
                if (text[at] != '"') {
                    field += text[at];
                } else if (at + 1 < text.size() && text[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') {
                if (text[at] == '"') return *error = "a quote inside an unquoted field at byte " + std::to_string(at), false;
                field += text[at++];
            }
        }
        if (at == text.size()) return *error = "the last row has no line end", false;
        if (text[at] == ',') {
            row.push_back(field);
            field.clear();
            ++at;
            continue;
        }
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        if (text[at] != '\n') return *error = "text after a closing quote at byte " + std::to_string(at), false;
        ++at;
        row.push_back(field);
        field.clear();
        rows->push_back(row);
        row.clear();
    }
    return true;
}
