// Menus shown as a QMenuBar of QActions that follow the shared model's check
// and grey states. The key after a tab in an item's text becomes the action's
// shortcut, so that a screen reader names the item without it and gives the
// key apart; it acts only while the menu bar itself has the keyboard, since
// the program's accelerators act in its own main loop.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

QAction* actionOf(const MenuItem& item) { return static_cast<QAction*>(item.view); }

// A pop-up gives back its window and the pixels behind it once it has
// closed, at the loop's next turn, and makes them again when it next drops
// down: a menu is open for a moment, and six kept closed cost as much
// memory as the main window's own.
class PopUp : public QMenu {
public:
    PopUp(const QString& title, QWidget* parent) : QMenu(title, parent) {}

protected:
    void hideEvent(QHideEvent* event) override {
        QMenu::hideEvent(event);
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) destroy();
        });
    }
};

// Only a checked item is checkable, so unchecked items show no empty box.
void applyState(MenuItem* item) {
    QAction* action = actionOf(*item);
    if (!action || (item->flags & MF_SEPARATOR)) return;
    action->setEnabled(!(item->flags & MF_GRAYED));
    if (item->popup) return;
    bool checked = (item->flags & MF_CHECKED) != 0;
    action->setCheckable(checked);
    action->setChecked(checked);
}

void addItems(QMenuBar* bar, QMenu* parent, Menu* model, Window* owner) {
    for (size_t i = 0; i < model->items.size(); ++i) {
        MenuItem& item = model->items[i];
        QString text = latin1(item.text.c_str());
        QAction* action;
        if (item.flags & MF_SEPARATOR) {
            action = parent ? parent->addSeparator() : bar->addSeparator();
        } else if (item.popup) {
            QMenu* sub = new PopUp(text, parent ? static_cast<QWidget*>(parent) : bar);
            if (parent)
                parent->addMenu(sub);
            else
                bar->addMenu(sub);
            addItems(nullptr, sub, item.popup.get(), owner);
            action = sub->menuAction();
        } else {
            int tab = text.indexOf(QLatin1Char('\t'));
            action = parent ? parent->addAction(text.left(tab)) : bar->addAction(text.left(tab));
            if (tab >= 0) {
                action->setShortcut(QKeySequence(text.mid(tab + 1)));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            QObject::connect(action, &QAction::triggered, [model, i, owner] {
                MenuItem& chosen = model->items[i];
                applyState(&chosen);  // the check mark is the program's to change
                if (isLive(owner)) post(owner, WM_COMMAND, chosen.id, 0);
            });
        }
        item.view = action;
        applyState(&item);
    }
}

}  // namespace

void attachMenu(Window* window, Menu* menu) {
    window->menu = menu;
    menu->changed = applyState;
    window->menuBar = new QMenuBar(window->frame);
    addItems(window->menuBar, nullptr, menu, window);
}

void deleteMenu(Menu* menu) { delete menu; }

}  // namespace qtb

using namespace qtb;

Menu* loadMenu(Instance* instance, const char* name) { return buildMenu(findMenuTemplate(instance, name)); }

AccelTable* loadAccelerators(Instance* instance, const char* name) {
    const AccelTemplate* source = findAccelTemplate(instance, name);
    if (!source) return nullptr;
    // A table is a resource: loading it again gives the same table, which
    // lives as long as the program.
    static auto* loaded = new std::vector<std::pair<const AccelTemplate*, AccelTable*>>;
    for (auto& entry : *loaded)
        if (entry.first == source) return entry.second;
    auto* table = new AccelTable;
    table->entries.assign(source->entries, source->entries + source->entryCount);
    loaded->emplace_back(source, table);
    return table;
}

Menu* getMenu(Window* window) { return isLive(window) ? window->menu : nullptr; }

int32_t enableMenuItem(Menu* menu, uint16_t id, uint16_t flags) {
    // MF_DISABLED (2) greys an item as well here: it cannot be chosen either way.
    return greyMenuItem(menu, id, (flags & (MF_GRAYED | 0x0002)) != 0);
}

void drawMenuBar(Window* window) {
    if (isLive(window) && window->menuBar) window->menuBar->update();
}
