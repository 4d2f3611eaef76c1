// The table that turns typographic punctuation from the desktop into what a
// keyboard types, and the conversion of desktop text into Latin-1 bytes.
#include "platform/desktoptext.h"

#include <cstring>

const DesktopSubstitute DESKTOP_SUBSTITUTES[] = {
    {U'\u2018', "'"},   {U'\u2019', "'"},  {U'\u201A', "'"},  {U'\u201B', "'"},   // single quotes
    {U'\u2032', "'"},   {U'\u2039', "'"},  {U'\u203A', "'"},                      // prime, single guillemets
    {U'\u201C', "\""},  {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u201F', "\""},  // double quotes
    {U'\u2033', "\""},                                                            // double prime
    {U'\u2010', "-"},   {U'\u2011', "-"},  {U'\u2012', "-"},  {U'\u2013', "-"},   // hyphens, en dash
    {U'\u2014', "-"},   {U'\u2015', "-"},  {U'\u2212', "-"},                      // em dash, bar, minus
    {U'\u2026', "..."},                                                           // ellipsis
    {U'\u00A0', " "},   {U'\u2002', " "},  {U'\u2003', " "},  {U'\u2009', " "},   // spaces no key types
    {U'\u200A', " "},   {U'\u202F', " "},
    {U'\u200B', ""},    {U'\u200C', ""},   {U'\u200D', ""},   {U'\u2060', ""},    // invisible marks
    {U'\uFEFF', ""},
};
const int DESKTOP_SUBSTITUTE_COUNT = static_cast<int>(sizeof DESKTOP_SUBSTITUTES / sizeof DESKTOP_SUBSTITUTES[0]);

const char* substituteOf(char32_t c, char* single) {
    for (int i = 0; i < DESKTOP_SUBSTITUTE_COUNT; ++i)
        if (DESKTOP_SUBSTITUTES[i].from == c) return DESKTOP_SUBSTITUTES[i].to;
    if (c > 0xFF || (c >= 0x80 && c < 0xA0)) return nullptr;  // C1 controls: nothing a key types
    single[0] = static_cast<char>(c);
    single[1] = '\0';
    return single;
}

DesktopTextResult convertDesktopText(const char32_t* text, int length, char* out, int size) {
    DesktopTextResult result{};
    int used = 0;
    for (int i = 0; i < length; ++i) {
        char single[2];
        const char* to = substituteOf(text[i], single);
        if (!to) {
            ++result.refusedCount;
            bool seen = false;
            for (int k = 0; k < result.distinctRefused; ++k) seen = seen || result.refused[k] == text[i];
            if (!seen && result.distinctRefused < MAX_REFUSED) result.refused[result.distinctRefused++] = text[i];
            continue;
        }
        int add = static_cast<int>(std::strlen(to));  // a zero byte (U+0000) is dropped like the invisible marks
        if (used + add > size - 1) {
            result.truncated = true;
            break;
        }
        std::memcpy(out + used, to, static_cast<size_t>(add));
        used += add;
    }
    if (size > 0) out[used] = '\0';
    result.length = used;
    return result;
}
