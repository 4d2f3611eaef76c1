// The views the README shows, each a picture file and a one-line script
// that brings the program to it from a fresh start (tools/pictures/views.cpp).
#pragma once

struct PictureView {
    const char* name;     // the picture is <name>.png
    const char* caption;  // what the README says under it
    // Steps separated by " | ", run in turn, each once the program is idle:
    //   menu ID        the menu command ID (see resources/menuids.h)
    //   press ID       clicks button ID of the dialog that is up
    //   type TEXT      types TEXT where the keyboard focus is
    //   practice [N]   types the practice text on the screen to its end (or N
    //                  keys of it) as a student would, with a slip now and then
    //   key NAME       presses Return, Escape, Space, Tab or Backspace
    //   select ID N    selects entry N of list box ID of the dialog that is up
    //   answer BUTTON  answers the message box that is up: ok, cancel, yes, no
    //   wait MS        lets the program run for MS milliseconds
    // The picture is taken of the message box, dialog or main window on top.
    const char* script;
};

extern const PictureView PICTURE_VIEWS[];
extern const int PICTURE_VIEW_COUNT;
