// The resource tables other than the dialog templates: the menu, the
// accelerators, the string table, the icon and the bitmap, and the product's
// copyright notice shown on the opening screen and in the About dialog.
#pragma once

#include "platform/platform.h"

extern const MenuTemplate KLAVIO_MENU;
extern const AccelTemplate KLAVIO_ACCELERATORS;
extern const StringEntry KLAVIO_STRINGS[];
constexpr int KLAVIO_STRING_COUNT = 2;
extern const PictureTemplate KLAVIO_ICON;
extern const PictureTemplate KLAVIO_BITMAP;

// Kept short: the opening screen's frame is sized from the title alone.
constexpr const char* COPYRIGHT_NOTICE = "(c) 2026 Klavio authors";
