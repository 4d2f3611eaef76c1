// The shared menu model: parsing the flat template into a tree, finding
// items by command, and checkMenuItem, getMenuState and getMenuString, which
// read and change only the model (a backend hears of changes by its hook).
#include "platform/menumodel.h"

#include <algorithm>
#include <cstring>

namespace {

// A pop-up's items follow it up to an END marker (an entry with no text), or
// up to an item carrying the mark, as the last item of a resource script's
// pop-up does. An entry with no text that is not a marker is a separator.
void parseLevel(const MenuTemplate* source, int* at, Menu* menu) {
    while (*at < source->itemCount) {
        const MenuItemTemplate& entry = source->items[(*at)++];
        bool end = (entry.flags & MF_END) != 0;
        bool separator = !entry.text && !(entry.flags & MF_POPUP);
        if (end && !entry.text && !(entry.flags & MF_SEPARATOR)) return;
        MenuItem item{entry.text ? entry.text : "", entry.id, static_cast<uint16_t>(entry.flags & ~MF_END), nullptr,
                      nullptr};
        if (separator) {
            item.id = 0;
            item.flags = MF_SEPARATOR;
        }
        if (entry.flags & MF_POPUP) {
            item.popup = std::make_unique<Menu>();
            parseLevel(source, at, item.popup.get());
        }
        menu->items.push_back(std::move(item));
        if (end) return;
    }
}

// Each menu's index covers its whole tree; built once, as the tree never
// changes its shape.
void indexMenu(Menu* menu) {
    for (MenuItem& item : menu->items) {
        if (item.popup) {
            indexMenu(item.popup.get());
            menu->byId.insert(menu->byId.end(), item.popup->byId.begin(), item.popup->byId.end());
        } else if (!(item.flags & MF_SEPARATOR)) {
            menu->byId.emplace_back(item.id, &item);
        }
    }
    std::stable_sort(menu->byId.begin(), menu->byId.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void notify(Menu* menu, MenuItem* item) {
    if (menu->changed) menu->changed(item);
}

}  // namespace

Menu* buildMenu(const MenuTemplate* source) {
    if (!source) return nullptr;
    auto* menu = new Menu{};
    // An END left over at the bar's level has nothing to close: the bar goes on.
    int at = 0;
    while (at < source->itemCount) parseLevel(source, &at, menu);
    indexMenu(menu);
    return menu;
}

MenuItem* findMenuItem(Menu* menu, uint16_t id) {
    if (!menu) return nullptr;
    auto found = std::lower_bound(menu->byId.begin(), menu->byId.end(), id,
                                  [](const auto& entry, uint16_t wanted) { return entry.first < wanted; });
    return found != menu->byId.end() && found->first == id ? found->second : nullptr;
}

int32_t greyMenuItem(Menu* menu, uint16_t id, bool grey) {
    MenuItem* item = findMenuItem(menu, id);
    if (!item) return MENU_ITEM_MISSING;
    int32_t previous = item->flags & MF_GRAYED;
    item->flags = static_cast<uint16_t>((item->flags & ~MF_GRAYED) | (grey ? MF_GRAYED : 0));
    notify(menu, item);
    return previous;
}

int32_t checkMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    MenuItem* item = findMenuItem(menu, id);
    if (!item) return MENU_ITEM_MISSING;
    int32_t previous = item->flags & MF_CHECKED;
    item->flags = static_cast<uint16_t>((item->flags & ~MF_CHECKED) | (flags & MF_CHECKED));
    notify(menu, item);
    return previous;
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
    int count = std::min(static_cast<int>(item->text.size()), size - 1);
    std::memcpy(buffer, item->text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}
