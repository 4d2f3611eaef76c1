// The menu model both backends share: the item tree built from a flat menu
// template, items found by command id, and the check, grey and text rules.
// A backend that shows the menu in widgets keeps its own object per item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct MenuItem {
    std::string text;            // as in the template, "&" and "\t" included
    uint16_t id;
    uint16_t flags;              // MF_CHECKED, MF_GRAYED, MF_POPUP, MF_SEPARATOR ...
    std::unique_ptr<Menu> popup;  // null for a command or a separator
    void* view;                  // the backend's widget for this item, if it has one
};

struct Menu {
    std::vector<MenuItem> items;
    // Called after checkMenuItem or greyMenuItem changed an item of this menu
    // (or of its pop-ups), so that a backend's widgets follow the model.
    void (*changed)(MenuItem* item);
    // The command items of this menu and its pop-ups by id, in tree order
    // among equal ids: the options' check marks are read on every key.
    std::vector<std::pair<uint16_t, MenuItem*>> byId;
};

// The template called name in instance (without regard to case), or null;
// in platform/resources.cpp with the other look-ups.
const MenuTemplate* findMenuTemplate(Instance* instance, const char* name);
const AccelTemplate* findAccelTemplate(Instance* instance, const char* name);
// A new menu tree owned by the caller; null when source is null.
Menu* buildMenu(const MenuTemplate* source);
// The command item with this id anywhere in the tree (pop-ups and
// separators never match), or null.
MenuItem* findMenuItem(Menu* menu, uint16_t id);
// Greys or enables the item; returns its previous MF_GRAYED state or
// MENU_ITEM_MISSING. Each backend's enableMenuItem decides what greys.
int32_t greyMenuItem(Menu* menu, uint16_t id, bool grey);
