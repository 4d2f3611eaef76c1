// Keys and fingers in words, from the tables the keyboard pages draw: what a
// screen reader says of the next key to type and of each key on a picture.
#pragma once

// "f", "capital F", "comma", "space": the key as said. Returns the length.
int nameKey(char ch, char* buffer, int size);
// "left index finger, home key" for the finger that types ch, with the
// shift key's finger for a shifted one; 0 (and an empty buffer) for a
// character the pages do not place. Returns the length.
int nameFinger(char ch, char* buffer, int size);
