// Finds and loads the module of the system's printers, once: beside the
// program in a build, in the folder the build names (KLAVIO_PRINTERS_FROM_BIN,
// lib/<architecture>/klavio beside bin) once installed. Only those
// two places are looked in, never one the environment or the current folder
// names, so no other code comes in with it.
#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>

#include "platform/qt/systemprinters.h"

namespace qtb {
namespace {

const SystemPrinters* loadFrom(const QString& path) {
    if (!QFile::exists(path)) return nullptr;
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return nullptr;
    auto entry = reinterpret_cast<SystemPrintersEntry>(dlsym(module, SYSTEM_PRINTERS_ENTRY));
    const SystemPrinters* printers = entry ? entry() : nullptr;
    if (printers && printers->version == SYSTEM_PRINTERS_VERSION) return printers;
    dlclose(module);
    return nullptr;
}

}  // namespace

const SystemPrinters* systemPrinters() {
    static const SystemPrinters* printers = [] {
        const QString folder = QCoreApplication::applicationDirPath();
        const QString file = QString::fromLatin1(SYSTEM_PRINTERS_FILE);
        for (const QString& place : {folder, folder + QStringLiteral("/" KLAVIO_PRINTERS_FROM_BIN)})
            if (const SystemPrinters* found = loadFrom(place + QLatin1Char('/') + file)) return found;
        return static_cast<const SystemPrinters*>(nullptr);
    }();
    return printers;
}

}  // namespace qtb
