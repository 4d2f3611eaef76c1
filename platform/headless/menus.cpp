// Headless menus and accelerators: a menu model built from the flat
// template (pop-ups closed by their END marker), item states by command,
// and accelerator translation as the main loop applies it.
#include "platform/headless/machine.h"

#include <cstring>

using namespace headless;

namespace {

// Builds the items from index *at up to the END marker that closes this level
// (or the end of the list for the menu bar).
void buildLevel(const MenuTemplate* menuTemplate, int* at, Menu* menu) {
    Machine& m = machine();
    while (*at < menuTemplate->itemCount) {
        const MenuItemTemplate& item = menuTemplate->items[(*at)++];
        bool marker = (item.flags & MF_END) && !(item.flags & MF_SEPARATOR) && !item.text;
        if (marker) return;
        MenuItem built = {item.text ? item.text : "", item.id, static_cast<uint16_t>(item.flags & ~MF_END), nullptr};
        if (item.flags & MF_POPUP) {
            m.menus.push_back(std::make_unique<Menu>());
            built.popup = m.menus.back().get();
            buildLevel(menuTemplate, at, built.popup);
        }
        menu->items.push_back(built);
        if (item.flags & MF_END) return;  // an item that also closes its pop-up
    }
}

void collect(const Menu* menu, int depth, std::vector<MenuEntry>* out) {
    for (const MenuItem& item : menu->items) {
        out->push_back(MenuEntry{depth, item.text, item.popup ? static_cast<uint16_t>(0) : item.id, item.flags});
        if (item.popup) collect(item.popup, depth + 1, out);
    }
}

}  // namespace

namespace headless {

MenuItem* findMenuItem(Menu* menu, uint16_t id) {
    if (!menu) return nullptr;
    for (MenuItem& item : menu->items) {
        if (item.popup) {
            if (MenuItem* found = findMenuItem(item.popup, id)) return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

std::vector<uint16_t> menuItems() {
    std::vector<uint16_t> ids;
    for (const MenuEntry& entry : menuStructure())
        if (!(entry.flags & MF_POPUP)) ids.push_back(entry.id);
    return ids;
}

std::vector<MenuEntry> menuStructure() {
    std::vector<MenuEntry> entries;
    Window* main = machine().mainWindow;
    if (main && main->menu) collect(main->menu, 0, &entries);
    return entries;
}

}  // namespace headless

Menu* loadMenu(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->menuCount; ++i) {
        const MenuTemplate* menuTemplate = &instance->menus[i];
        if (!menuTemplate->name || compareNoCase(menuTemplate->name, name) != 0) continue;
        Machine& m = machine();
        m.menus.push_back(std::make_unique<Menu>());
        Menu* menu = m.menus.back().get();
        int at = 0;
        while (at < menuTemplate->itemCount) buildLevel(menuTemplate, &at, menu);
        return menu;
    }
    return nullptr;
}

AccelTable* loadAccelerators(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->acceleratorCount; ++i) {
        const AccelTemplate& accel = instance->accelerators[i];
        if (!accel.name || compareNoCase(accel.name, name) != 0) continue;
        Machine& m = machine();
        m.accelTables.push_back(std::make_unique<AccelTable>());
        AccelTable* table = m.accelTables.back().get();
        table->entries.assign(accel.entries, accel.entries + accel.entryCount);
        return table;
    }
    return nullptr;
}

Menu* getMenu(Window* window) { return window ? window->menu : nullptr; }

int32_t checkMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    MenuItem* item = findMenuItem(menu, id);
    if (!item) return MENU_ITEM_MISSING;
    int32_t old = item->flags & MF_CHECKED;
    item->flags = static_cast<uint16_t>((item->flags & ~MF_CHECKED) | (flags & MF_CHECKED));
    return old;
}

int32_t enableMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    MenuItem* item = findMenuItem(menu, id);
    if (!item) return MENU_ITEM_MISSING;
    int32_t old = item->flags & MF_GRAYED;
    item->flags = static_cast<uint16_t>((item->flags & ~MF_GRAYED) | (flags & MF_GRAYED));
    return old;
}

int32_t getMenuState(Menu* menu, uint16_t id, uint16_t) {
    MenuItem* item = findMenuItem(menu, id);
    return item ? item->flags : MENU_ITEM_MISSING;
}

int getMenuString(Menu* menu, uint16_t id, char* buffer, int size, uint16_t) {
    MenuItem* item = findMenuItem(menu, id);
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!item) return 0;
    size_t count = std::min<size_t>(item->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, item->text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

void drawMenuBar(Window*) {}

bool translateAccelerator(Window* window, AccelTable* table, const Message* message) {
    Machine& m = machine();
    if (!window || !window->alive || !table || !message) return false;
    if (message->message != WM_KEYDOWN && message->message != WM_CHAR) return false;
    bool virtualKey = message->message == WM_KEYDOWN;
    bool control = virtualKey && m.lastKeyControl;
    for (const AccelEntry& entry : table->entries) {
        if (((entry.flags & ACCEL_VIRTKEY) != 0) != virtualKey || entry.key != message->wParam) continue;
        if (virtualKey && ((entry.flags & ACCEL_CONTROL) != 0) != control) continue;
        // A key whose menu item is grayed is swallowed without a command.
        MenuItem* item = findMenuItem(window->menu, entry.command);
        if (!window->enabled) return false;
        if (item && (item->flags & MF_GRAYED)) return true;
        sendMessage(window, WM_COMMAND, entry.command, makeLong(0, 1));
        return true;
    }
    return false;
}
