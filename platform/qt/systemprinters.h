// The system's printers, reached through a module of their own: the toolkit's
// print support is loaded the first time a printer is asked for, so that a
// program that never prints never has it in memory.
#pragma once

#include <QString>

class QPagedPaintDevice;

namespace qtb {

// Raised whenever the table below changes, so that a module of another
// build is never taken for this one's.
constexpr int SYSTEM_PRINTERS_VERSION = 1;

struct SystemPrinters {
    int version;
    // The printer of the system of that name, printing at its own
    // resolution; null when the system has none of that name.
    QPagedPaintDevice* (*open)(const QString& name, int* dotsPerInch);
    void (*setDocumentName)(QPagedPaintDevice* printer, const QString& name);
    void (*abort)(QPagedPaintDevice* printer);
    void (*close)(QPagedPaintDevice* printer);
    // Empty when the system has no default printer.
    QString (*defaultName)();
};

// The module's entry point.
using SystemPrintersEntry = const SystemPrinters* (*)();
constexpr const char SYSTEM_PRINTERS_ENTRY[] = "klavioSystemPrinters";
constexpr const char SYSTEM_PRINTERS_FILE[] = "klavio-printers.so";

// Null when the module is not installed beside the program or will not
// load: then there are no system printers, and reports go to PDF files.
const SystemPrinters* systemPrinters();

}  // namespace qtb
