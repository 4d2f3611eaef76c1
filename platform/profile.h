// The profile that names the printer, read as the classic profile is read:
// "[section]" lines, "key=value" lines, sections and keys without regard to
// case, values as written. Shared by both backends.
#pragma once

// Finds key in section of the profile at path and puts its value (blanks
// around it and one pair of enclosing quotes taken off, at most size - 1
// bytes) into value; false when there is none. The file is read as a text
// file, so no further than TEXT_READ_LIMIT; a line too long for the reader
// (over PROFILE_LINE_MAX bytes) or holding a zero byte is skipped whole.
constexpr int PROFILE_LINE_MAX = 1023;
bool readProfileValue(const char* path, const char* section, const char* key, char* value, int size);
