// The icon and the opening-screen bitmap "KLAVIO": a keyboard key with a blue
// "K", 32 x 32 pixels in 16 colours. The pictures are kept as readable art,
// one symbol per pixel, and turned into palette indices at compile time.
#include <array>
#include <cstdint>

#include "resources/resourcedata.h"

constexpr int SIDE = 32;

// Symbol of each palette entry, in palette order.
constexpr char SYMBOLS[] = ".#dsoth_Kkc01234";

constexpr Colour PALETTE[16] = {
    rgb(255, 255, 255),  // .  background
    rgb(52, 58, 70),     // #  outline of the key
    rgb(150, 158, 172),  // d  the key's lower side, in shade
    rgb(190, 197, 210),  // s  the key's sides
    rgb(160, 168, 182),  // o  rim of the top face
    rgb(234, 238, 244),  // t  top face
    rgb(252, 253, 255),  // h  light catching the top face
    rgb(222, 225, 231),  // _  the key's shadow on the background
    rgb(37, 99, 235),    // K  the letter
    rgb(29, 70, 180),    // k  the letter's shaded edge
    rgb(128, 134, 146),  // c  rounded corner, between the outline and any desktop
    // Unused by the pictures; classic colours complete the 16.
    rgb(128, 0, 0), rgb(0, 128, 0), rgb(128, 128, 0), rgb(0, 0, 128), rgb(128, 0, 128),
};

using Art = const char* [SIDE];

// On the opening screen's white field: the key casts a soft shadow.
constexpr Art BITMAP_ART = {
    "................................",
    "...########################.....",
    "..#ssssssssssssssssssssssss#....",
    ".#ssssoooooooooooooooooossss#...",
    ".#sssoohhhhhhhhhhhhhhhhoosss#...",
    ".#sssohtttttttttttttttttosss#...",
    ".#sssohtttttttttttttttttosss#_..",
    ".#sssohtttKKkttttttKKkttosss#_..",
    ".#sssohtttKKktttttKKktttosss#_..",
    ".#sssohtttKKkttttKKkttttosss#_..",
    ".#sssohtttKKktttKKktttttosss#_..",
    ".#sssohtttKKkttKKkttttttosss#_..",
    ".#sssohtttKKktKKktttttttosss#_..",
    ".#sssohtttKKKKKKktttttttosss#_..",
    ".#sssohtttKKktKKktttttttosss#_..",
    ".#sssohtttKKkttKKkttttttosss#_..",
    ".#sssohtttKKktttKKktttttosss#_..",
    ".#sssohtttKKkttttKKkttttosss#_..",
    ".#sssohtttKKktttttKKktttosss#_..",
    ".#sssohtttKKkttttttKKkttosss#_..",
    ".#sssohtttttttttttttttttosss#_..",
    ".#sssottttttttttttttttttosss#_..",
    ".#sssoottttttttttttttttoosss#_..",
    ".#ssssoooooooooooooooooossss#_..",
    ".#ssssssssssssssssssssssssss#_..",
    ".#ssssssssssssssssssssssssss#_..",
    ".#dssssssssssssssssssssssssd#_..",
    ".#dddddddddddddddddddddddddd#_..",
    "..#dddddddddddddddddddddddd#__..",
    "...########################__...",
    "....._______________________....",
    "................................",
};

// In a title bar or a dialog the background is not known, so the key fills
// the whole square.
constexpr Art ICON_ART = {
    "c##############################c",
    "##ssssssssssssssssssssssssssss##",
    "#ssssoooooooooooooooooooooossss#",
    "#sssoohhhhhhhhhhhhhhhhhhhhoosss#",
    "#sssohtttttttttttttttttttttosss#",
    "#sssohtttttttttttttttttttttosss#",
    "#sssohtttttttttttttttttttttosss#",
    "#sssohttttKKkttttttKKktttttosss#",
    "#sssohttttKKktttttKKkttttttosss#",
    "#sssohttttKKkttttKKktttttttosss#",
    "#sssohttttKKktttKKkttttttttosss#",
    "#sssohttttKKkttKKktttttttttosss#",
    "#sssohttttKKktKKkttttttttttosss#",
    "#sssohttttKKKKKKkttttttttttosss#",
    "#sssohttttKKktKKkttttttttttosss#",
    "#sssohttttKKkttKKktttttttttosss#",
    "#sssohttttKKktttKKkttttttttosss#",
    "#sssohttttKKkttttKKktttttttosss#",
    "#sssohttttKKktttttKKkttttttosss#",
    "#sssohttttKKkttttttKKktttttosss#",
    "#sssohtttttttttttttttttttttosss#",
    "#sssohtttttttttttttttttttttosss#",
    "#sssottttttttttttttttttttttosss#",
    "#sssoottttttttttttttttttttoosss#",
    "#ssssoooooooooooooooooooooossss#",
    "#ssssssssssssssssssssssssssssss#",
    "#ssssssssssssssssssssssssssssss#",
    "#dssssssssssssssssssssssssssssd#",
    "#dddddddddddddddddddddddddddddd#",
    "#dddddddddddddddddddddddddddddd#",
    "##dddddddddddddddddddddddddddd##",
    "c##############################c",
};

constexpr uint8_t indexOf(char symbol) {
    for (uint8_t i = 0; i < 16; ++i) {
        if (SYMBOLS[i] == symbol) return i;
    }
    return 0;
}

constexpr bool isWellFormed(const Art& art) {
    for (const char* row : art) {
        int length = 0;
        while (row[length] != 0) ++length;
        if (length != SIDE) return false;
        for (int x = 0; x < SIDE; ++x) {
            bool known = false;
            for (int i = 0; i < 16; ++i) known = known || SYMBOLS[i] == row[x];
            if (!known) return false;
        }
    }
    return true;
}
static_assert(isWellFormed(BITMAP_ART) && isWellFormed(ICON_ART), "every row is 32 known symbols");

constexpr std::array<uint8_t, SIDE * SIDE> toPixels(const Art& art) {
    std::array<uint8_t, SIDE * SIDE> pixels{};
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) pixels[static_cast<size_t>(y * SIDE + x)] = indexOf(art[y][x]);
    }
    return pixels;
}

constexpr std::array<uint8_t, SIDE * SIDE> BITMAP_PIXELS = toPixels(BITMAP_ART);
constexpr std::array<uint8_t, SIDE * SIDE> ICON_PIXELS = toPixels(ICON_ART);

const PictureTemplate KLAVIO_ICON = {"KLAVIO", SIDE, SIDE, PALETTE, ICON_PIXELS.data()};
const PictureTemplate KLAVIO_BITMAP = {"KLAVIO", SIDE, SIDE, PALETTE, BITMAP_PIXELS.data()};
