// Headless menus and accelerators: menus from the shared model, owned by the
// machine and read back by the tests, and accelerator translation as the
// main loop applies it.
#include "platform/headless/machine.h"

using namespace headless;

namespace {

void collect(const Menu* menu, int depth, std::vector<MenuEntry>* out) {
    for (const MenuItem& item : menu->items) {
        out->push_back(MenuEntry{depth, item.text, item.popup ? static_cast<uint16_t>(0) : item.id, item.flags});
        if (item.popup) collect(item.popup.get(), depth + 1, out);
    }
}

}  // namespace

namespace headless {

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

// The machine owns every menu, so a reset frees them.
Menu* loadMenu(Instance* instance, const char* name) {
    Menu* menu = buildMenu(findMenuTemplate(instance, name));
    if (menu) machine().menus.emplace_back(menu);
    return menu;
}

AccelTable* loadAccelerators(Instance* instance, const char* name) {
    const AccelTemplate* source = findAccelTemplate(instance, name);
    if (!source) return nullptr;
    Machine& m = machine();
    m.accelTables.push_back(std::make_unique<AccelTable>());
    AccelTable* table = m.accelTables.back().get();
    table->entries.assign(source->entries, source->entries + source->entryCount);
    return table;
}

Menu* getMenu(Window* window) { return window ? window->menu : nullptr; }

int32_t enableMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    return greyMenuItem(menu, id, (flags & MF_GRAYED) != 0);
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
