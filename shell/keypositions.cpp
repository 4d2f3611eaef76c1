// The one table of US keys, by position (the PC scan code that key messages
// carry), and the main loop's translation through it. A key that is not in
// the table types what the desktop's layout gives it.
#include "shell/keypositions.h"

#include "engine/context.h"

struct UsKey {
    uint8_t position;
    char plain;
    char shifted;
};

// The typing block of a US keyboard. The ISO key beside the left Shift,
// which US ISO keyboards have, types what the key above Enter types.
static const UsKey US_KEYS[] = {
    {41, '`', '~'},  {2, '1', '!'},   {3, '2', '@'},   {4, '3', '#'},   {5, '4', '$'},   {6, '5', '%'},
    {7, '6', '^'},   {8, '7', '&'},   {9, '8', '*'},   {10, '9', '('},  {11, '0', ')'},  {12, '-', '_'},
    {13, '=', '+'},
    {16, 'q', 'Q'},  {17, 'w', 'W'},  {18, 'e', 'E'},  {19, 'r', 'R'},  {20, 't', 'T'},  {21, 'y', 'Y'},
    {22, 'u', 'U'},  {23, 'i', 'I'},  {24, 'o', 'O'},  {25, 'p', 'P'},  {26, '[', '{'},  {27, ']', '}'},
    {43, '\\', '|'},
    {30, 'a', 'A'},  {31, 's', 'S'},  {32, 'd', 'D'},  {33, 'f', 'F'},  {34, 'g', 'G'},  {35, 'h', 'H'},
    {36, 'j', 'J'},  {37, 'k', 'K'},  {38, 'l', 'L'},  {39, ';', ':'},  {40, '\'', '"'},
    {86, '\\', '|'},
    {44, 'z', 'Z'},  {45, 'x', 'X'},  {46, 'c', 'C'},  {47, 'v', 'V'},  {48, 'b', 'B'},  {49, 'n', 'N'},
    {50, 'm', 'M'},  {51, ',', '<'},  {52, '.', '>'},  {53, '/', '?'},
    {57, ' ', ' '},
};

int usCharacterOf(int position, LParam state) {
    if (position == 0) return -1;
    for (const UsKey& key : US_KEYS) {
        if (key.position != position) continue;
        bool shifted = (state & KEY_SHIFT_DOWN) != 0;
        // Caps Lock shifts the letters alone, and Shift then undoes it.
        bool letter = key.plain >= 'a' && key.plain <= 'z';
        if (letter && (state & KEY_CAPS_LOCK_ON) != 0) shifted = !shifted;
        return static_cast<unsigned char>(shifted ? key.shifted : key.plain);
    }
    return -1;
}

void applyUsKeyPositions(Window* window, bool on) {
    enableKeyComposition(window, !on);
}

bool translateUsKey(const Message* message) {
    if (message->message != WM_KEYDOWN || message->window != mainWindow || !isUsKeyPositionsOn()) return false;
    // Ctrl and AltGr combinations are the layout's: shortcuts, and the
    // characters of the third level.
    if ((message->lParam & (KEY_CONTROL_DOWN | KEY_ALTGR_DOWN)) != 0) return false;
    int character = usCharacterOf(keyPositionOf(message->lParam), message->lParam);
    if (character < 0) return false;
    dispatchMessage(message);
    sendMessage(mainWindow, WM_CHAR, static_cast<uint16_t>(character),
                message->lParam & (KEY_POSITION_MASK | KEY_STATE_MASK));
    return true;
}
