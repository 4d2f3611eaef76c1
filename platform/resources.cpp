// Look-ups in the program's ResourceSet that both backends share: dialog,
// menu and accelerator templates by name (without regard to case) and
// strings by id.
#include "platform/menumodel.h"
#include "platform/platform.h"

// Each look-up scans its table in the Instance from the front and returns the first match, so the
// earlier of two equal names or ids wins. The template finders hand out pointers to the table's
// own templates, not copies, and give null for no match or a null argument. loadString instead
// copies the text into the caller's buffer.
const DialogTemplate* findDialogTemplate(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->dialogCount; ++i) {
        const DialogTemplate* dialog = instance->dialogs[i];
        if (dialog && dialog->name && compareNoCase(dialog->name, name) == 0) return dialog;
    }
    return nullptr;
}

const MenuTemplate* findMenuTemplate(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    // The menus stand in the table by value, so the result points into that array.
    for (int i = 0; i < instance->menuCount; ++i)
        if (instance->menus[i].name && compareNoCase(instance->menus[i].name, name) == 0) return &instance->menus[i];
    return nullptr;
}

const AccelTemplate* findAccelTemplate(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->acceleratorCount; ++i) {
        const AccelTemplate& accel = instance->accelerators[i];
        if (accel.name && compareNoCase(accel.name, name) == 0) return &accel;
    }
    return nullptr;
}

int loadString(Instance* instance, uint16_t id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!instance) return 0;
    // An entry without text is passed over, so a later one with the same id can still match.
    for (int i = 0; i < instance->stringCount; ++i) {
        const StringEntry& entry = instance->strings[i];
        if (entry.id != id || !entry.text) continue;
        int length = 0;
        // One byte is kept for the terminator: with size 4, "Help" is cut to "Hel" and 3 is
        // returned.
        while (length < size - 1 && entry.text[length]) {
            buffer[length] = entry.text[length];
            ++length;
        }
        buffer[length] = '\0';
        return length;
    }
    return 0;
}
