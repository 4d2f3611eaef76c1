// Menus from their templates: a model of items with their check and grey
// states, shown as a QMenuBar of QActions. The actions get no real
// shortcuts: the program's accelerators act only in its own main loop.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstring>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// A pop-up's items follow it up to an END marker (or an item carrying the
// mark, as the last item of a resource script's pop-up does).
void parseItems(const MenuTemplate* source, int& index, Menu* menu) {
    while (index < source->itemCount) {
        const MenuItemTemplate& entry = source->items[index++];
        bool end = (entry.flags & MF_END) != 0;
        if (!entry.text && end) return;
        MenuItem item{entry.text ? entry.text : "", entry.id,
                      static_cast<uint16_t>(entry.flags & (MF_CHECKED | MF_GRAYED | MF_POPUP | MF_SEPARATOR)),
                      nullptr, nullptr};
        if (entry.flags & MF_POPUP) {
            item.popup = new Menu{};
            parseItems(source, index, item.popup);
        } else if (!entry.text) {
            item.flags = MF_SEPARATOR;
        }
        menu->items.push_back(item);
        if (end) return;
    }
}

MenuItem* findItem(Menu* menu, uint16_t id) {
    if (!menu) return nullptr;
    for (MenuItem& item : menu->items) {
        if (item.popup) {
            if (MenuItem* found = findItem(item.popup, id)) return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// Only a checked item is checkable, so unchecked items show no empty box.
void applyState(MenuItem& item) {
    if (!item.action || (item.flags & MF_SEPARATOR)) return;
    item.action->setEnabled(!(item.flags & MF_GRAYED));
    if (item.popup) return;
    bool checked = (item.flags & MF_CHECKED) != 0;
    item.action->setCheckable(checked);
    item.action->setChecked(checked);
}

void addItems(QMenuBar* bar, QMenu* parent, Menu* model, Window* owner) {
    for (size_t i = 0; i < model->items.size(); ++i) {
        MenuItem& item = model->items[i];
        QString text = latin1(item.text.c_str());
        if (item.flags & MF_SEPARATOR) {
            item.action = parent ? parent->addSeparator() : bar->addSeparator();
        } else if (item.popup) {
            QMenu* sub = parent ? parent->addMenu(text) : bar->addMenu(text);
            addItems(nullptr, sub, item.popup, owner);
            item.action = sub->menuAction();
        } else {
            item.action = parent ? parent->addAction(text) : bar->addAction(text);
            QObject::connect(item.action, &QAction::triggered, [model, i, owner] {
                MenuItem& chosen = model->items[i];
                applyState(chosen);  // the check mark is the program's to change
                if (isLive(owner)) post(owner, WM_COMMAND, chosen.id, 0);
            });
        }
        applyState(item);
    }
}

const MenuTemplate* findMenuTemplate(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->menuCount; ++i)
        if (instance->menus[i].name && compareNoCase(instance->menus[i].name, name) == 0) return &instance->menus[i];
    return nullptr;
}

}  // namespace

void attachMenu(Window* window, Menu* menu) {
    window->menu = menu;
    menu->owner = window;
    window->menuBar = new QMenuBar(window->frame);
    addItems(window->menuBar, nullptr, menu, window);
}

void deleteMenu(Menu* menu) {
    if (!menu) return;
    for (MenuItem& item : menu->items) deleteMenu(item.popup);
    delete menu;
}

}  // namespace qtb

using namespace qtb;

Menu* loadMenu(Instance* instance, const char* name) {
    const MenuTemplate* source = findMenuTemplate(instance, name);
    if (!source) return nullptr;
    auto* menu = new Menu{};
    int index = 0;
    parseItems(source, index, menu);
    return menu;
}

AccelTable* loadAccelerators(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    // A table is a resource: loading it again gives the same table, which
    // lives as long as the program.
    static auto* loaded = new std::vector<std::pair<const AccelTemplate*, AccelTable*>>;
    for (int i = 0; i < instance->acceleratorCount; ++i) {
        const AccelTemplate& source = instance->accelerators[i];
        if (!source.name || compareNoCase(source.name, name) != 0) continue;
        for (auto& entry : *loaded)
            if (entry.first == &source) return entry.second;
        auto* table = new AccelTable;
        table->entries.assign(source.entries, source.entries + source.entryCount);
        loaded->emplace_back(&source, table);
        return table;
    }
    return nullptr;
}

Menu* getMenu(Window* window) { return isLive(window) ? window->menu : nullptr; }

int32_t checkMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    MenuItem* item = findItem(menu, id);
    if (!item) return MENU_ITEM_MISSING;
    int32_t previous = item->flags & MF_CHECKED;
    item->flags = static_cast<uint16_t>((item->flags & ~MF_CHECKED) | (flags & MF_CHECKED));
    applyState(*item);
    return previous;
}

int32_t enableMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    MenuItem* item = findItem(menu, id);
    if (!item) return MENU_ITEM_MISSING;
    int32_t previous = item->flags & MF_GRAYED;
    // MF_DISABLED (2) greys an item as well here: it cannot be chosen either way.
    bool grey = (flags & (MF_GRAYED | 0x0002)) != 0;
    item->flags = static_cast<uint16_t>((item->flags & ~MF_GRAYED) | (grey ? MF_GRAYED : 0));
    applyState(*item);
    return previous;
}

int32_t getMenuState(Menu* menu, uint16_t id, uint16_t) {
    MenuItem* item = findItem(menu, id);
    return item ? item->flags : MENU_ITEM_MISSING;
}

int getMenuString(Menu* menu, uint16_t id, char* buffer, int size, uint16_t) {
    MenuItem* item = findItem(menu, id);
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!item) return 0;
    int count = std::min(static_cast<int>(item->text.size()), size - 1);
    std::memcpy(buffer, item->text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

void drawMenuBar(Window* window) {
    if (isLive(window) && window->menuBar) window->menuBar->update();
}
