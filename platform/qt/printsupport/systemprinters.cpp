// The module of the system's printers: the toolkit's print support behind
// the table the backend loads it by.
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/systemprinters.h"

namespace {

using qtb::SystemPrinters;

// The cast is unchecked, so it holds only for devices that openPrinter made.
QPrinter* asPrinter(QPagedPaintDevice* device) { return static_cast<QPrinter*>(device); }

// The caller owns the result and gives it back through closePrinter; a name with no printer
// returns null and leaves dotsPerInch untouched.
QPagedPaintDevice* openPrinter(const QString& name, int* dotsPerInch) {
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return nullptr;
    auto* printer = new QPrinter(info, QPrinter::HighResolution);
    *dotsPerInch = printer->resolution();
    return printer;
}

void setDocumentName(QPagedPaintDevice* printer, const QString& name) { asPrinter(printer)->setDocName(name); }

void abortJob(QPagedPaintDevice* printer) { asPrinter(printer)->abort(); }

void closePrinter(QPagedPaintDevice* printer) { delete asPrinter(printer); }

QString defaultName() { return QPrinterInfo::defaultPrinterName(); }

// Filled by position, so the order must match the fields of SystemPrinters; the loader refuses a
// table of another version.
const SystemPrinters PRINTERS{qtb::SYSTEM_PRINTERS_VERSION, openPrinter, setDocumentName, abortJob, closePrinter,
                              defaultName};

}  // namespace

// C linkage keeps the name unmangled, so dlsym can find it as a plain string.
extern "C" __attribute__((visibility("default"))) const SystemPrinters* klavioSystemPrinters() { return &PRINTERS; }
