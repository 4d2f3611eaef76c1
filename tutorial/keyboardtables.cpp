// The keyboard picture in code page 437 box drawing, the pages of finger
// texts, and where each of the 30 keys stands on the picture and in the pages.
#include "tutorial/keyboard.h"

// As it shows in the OEM font; the arrow in line 1 is "<" and two 0xC4 lines:
//
//   ╔══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦══╦═════╗
//   ║`~║1 ║2 ║3 ║4 ║5 ║6 ║7 ║8 ║9 ║0 ║- ║= ║ <── ║
//   ╠══╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦╩═╦═══╣
//   ║Tab ║Q ║W ║E ║R ║T ║Y ║U ║I ║O ║P ║[ ║] ║ \ ║
//   ╠════╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩═══╣
//   ║Caps ║A ║S ║D ║F ║G ║H ║J ║K ║L ║;:║"'║Enter║
//   ╠═════╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩╦═╩═════╣
//   ║Shift ║Z ║X ║C ║V ║B ║N ║M ║, ║. ║/ ║ Shift ║
//   ╠════╦═╩╦═╩══╬══╩══╩══╩══╩══╩══╩╦═╩══╬══╦════╣
//   ║Ctrl║  ║Alt ║     Spacebar     ║Alt ║  ║Ctrl║
//   ╚════╝  ╚════╩══════════════════╩════╝  ╚════╝
const char* const KeyboardPicture[KEYBOARD_LINES] = {
    "\311\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\313\315\315\315\315\315\273",
    "\272`~\2721 \2722 \2723 \2724 \2725 \2726 \2727 \2728 \2729 \2720 \272- \272= \272 <\304\304 \272",
    "\314\315\315\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\312\315\313\315\315\315\271",
    "\272Tab \272Q \272W \272E \272R \272T \272Y \272U \272I \272O \272P \272[ \272] \272 \\ \272",
    "\314\315\315\315\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\315\315\315\271",
    "\272Caps \272A \272S \272D \272F \272G \272H \272J \272K \272L \272;:\272\"'\272Enter\272",
    "\314\315\315\315\315\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\313\315\312\315\315\315\315\315\271",
    "\272Shift \272Z \272X \272C \272V \272B \272N \272M \272, \272. \272/ \272 Shift \272",
    "\314\315\315\315\315\313\315\312\313\315\312\315\315\316\315\315\312\315\315\312\315\315\312\315\315\312\315\315\312\315\315\312\313\315\312\315\315\316\315\315\313\315\315\315\315\271",
    "\272Ctrl\272  \272Alt \272     Spacebar     \272Alt \272  \272Ctrl\272",
    "\310\315\315\315\315\274  \310\315\315\315\315\312\315\315\315\315\315\315\315\315\315\315\315\315\315\315\315\315\315\315\312\315\315\315\315\274  \310\315\315\315\315\274",
};

// Page 0 belongs to the home keys, page n to lesson n; some lines keep
// trailing blanks so that each covers a longer one drawn before it.
const char* const FingerPages[FINGER_PAGE_COUNT][FINGER_PAGE_LINES] = {
    {
        "          The \"Home\" Keys:",
        "",
        "Place your left index finger over the F",
        "and your right index finger over the J.",
        "",
        "You will find that your other fingers",
        "fall naturally such that they cover all",
        "the keys highlighted. The right thumb",
        "only is used on the spacebar.",
    },
    {
        "Finger placement for lesson 1:",
        "",
        "F - 1st finger of left hand.  ",
        "D - 2nd finger of left hand.  ",
        "R - 1st finger of left hand.  ",
        "E - 2nd finger of left hand.  ",
        "J - 1st finger of right hand. ",
        "K - 2nd finger of right hand. ",
        "U - 1st finger of right hand. ",
        "I - 2nd finger of right hand. ",
    },
    {
        "Finger placement for lesson 2:",
        "",
        "C - 2nd finger of left hand.  ",
        "V - 1st finger of left hand.  ",
        "M - 1st finger of right hand. ",
    },
    {
        "Finger placement for lesson 3:",
        "",
        "A - 4th finger of left hand.  ",
        "S - 3rd finger of left hand.  ",
        "L - 3rd finger of right hand. ",
        "; - 4th finger of right hand. ",
    },
    {
        "Finger placement for lesson 4:",
        "",
        "T - 1st finger of left hand.  ",
        "G - 1st finger of left hand.  ",
        "Y - 1st finger of right hand. ",
        "H - 1st finger of right hand. ",
    },
    {
        "Finger placement for lesson 5:",
        "",
        "Q - 4th finger of left hand.  ",
        "W - 3rd finger of left hand.  ",
        "O - 3rd finger of right hand. ",
        "P - 4th finger of right hand. ",
    },
    {
        "Finger placement for lesson 6:",
        "",
        "B - 1st finger of left hand.  ",
        "N - 1st finger of right hand. ",
        ", - 2nd finger of right hand. ",
        ". - 3rd finger of right hand. ",
    },
    {
        "Finger placement for lesson 7:",
        "",
        "Z - 4th finger of left hand.  ",
        "X - 3rd finger of left hand.  ",
    },
    {
        "Finger placement for lesson 8:",
        "",
        ": - 4th finger of right hand  ",
        "   (4th finger of left hand   ",
        "    pressing the shift key.)  ",
        "Note: the shift key is always ",
        "pressed by the 4th finger of  ",
        "the opposite hand to the one  ",
        "pressing the key to be shifted.",
    },
};

// ";" and ":" share one key cap but have a cell each.
const char FingerKeys[FINGER_KEY_COUNT + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.,;:";
const int16_t FingerKeyColumn[FINGER_KEY_COUNT] = { 7, 20, 14, 13, 12, 16, 19, 22, 27, 25, 28, 31, 26, 23, 30, 33,  6, 15, 10, 18, 24, 17,  9, 11, 21,  8, 32, 29, 34, 35};
const int16_t FingerKeyRow[FINGER_KEY_COUNT] = { 5,  7,  7,  5,  3,  5,  5,  5,  3,  5,  5,  5,  7,  7,  3,  3,  3,  3,  5,  3,  3,  7,  3,  7,  3,  7,  7,  7,  5,  5};
const int16_t FingerKeyPage[FINGER_KEY_COUNT] = { 3,  6,  2,  1,  1,  1,  4,  4,  1,  1,  1,  3,  2,  6,  5,  5,  5,  1,  3,  4,  1,  2,  5,  7,  4,  7,  6,  6,  3,  8};
const int16_t FingerKeyLine[FINGER_KEY_COUNT] = { 2,  2,  2,  3,  5,  2,  3,  5,  9,  6,  7,  4,  4,  3,  4,  5,  2,  4,  3,  2,  8,  3,  3,  3,  4,  2,  5,  4,  5,  2};
