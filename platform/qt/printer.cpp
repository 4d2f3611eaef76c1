// Printer device contexts: the driver "pdf" writes a PDF file to the port's
// file name, any other driver prints to the system printer of the device
// name; the printing escapes drive the job page by page, and each page goes
// out as it ends. The default printer when the profile names none. The
// system's printers come from their module (systemprinters.h), loaded only
// when one is asked for; without it there are only PDF files.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/qt/backend.h"
#include "platform/qt/reportfile.h"
#include "platform/qt/systemprinters.h"

namespace qtb {

// A system printer goes back to its module to be closed.
struct ClosePrinter {
    void operator()(QPagedPaintDevice* printer) const { systemPrinters()->close(printer); }
};

struct PrinterJob {
    // The PDF goes to a file beside the one named and replaces it only when
    // the document ends well: a stopped or failed job leaves the old one.
    std::unique_ptr<ReportFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPagedPaintDevice, ClosePrinter> printer;
    QPagedPaintDevice* device = nullptr;
    QPainter painter;
    bool started = false;
    // NEWFRAME ends a page; the next one begins only when something is drawn
    // on it, so a job never ends on a blank page of its own making.
    bool pageEnded = false;
    AbortProc abortProc = nullptr;
    Font* font = nullptr;
    int resolution = 300;
};

namespace {

int printerFailure = PRINTER_NOT_THERE;  // of the last createDC

constexpr int PDF_DOTS_PER_INCH = 300;
constexpr int SP_ERROR = -1;

// Lines are printed from the top of the printable area: keep it close to
// the sheet's edge, as a printer's unprintable border is.
QPageLayout pdfLayout() {
    bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(6.35, 4.0, 6.35, 4.0), QPageLayout::Millimeter);
}

// Nothing of a stopped job is put out, and an earlier PDF stays as it was.
void stopJob(PrinterJob& job) {
    if (job.printer) systemPrinters()->abort(job.printer.get());
    job.painter.end();
    if (job.file) job.file->cancel();
    job.started = false;
}

// Asks the program's abort procedure whether to go on; stops the job if not.
bool abandoned(Dc* dc) {
    PrinterJob& job = *dc->printer;
    if (!job.abortProc || job.abortProc(dc, 0)) return false;
    stopJob(job);
    return true;
}

// The port's file: a relative name is in the current directory, and an
// existing file whose name differs only in case is the one meant.
QString pdfPath(const char* port) {
    QFileInfo asked(QDir::current(), QString::fromLocal8Bit(port));
    if (asked.exists()) return asked.absoluteFilePath();
    QDir folder = asked.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(asked.fileName(), Qt::CaseInsensitive) == 0) return folder.absoluteFilePath(entry);
    return asked.absoluteFilePath();
}

}  // namespace

void deletePrinterJob(Dc* dc) {
    PrinterJob* job = dc->printer;
    if (!job) return;
    if (job->started) job->painter.end();
    deleteFontObject(job->font);
    dc->printer = nullptr;
    dc->font = systemFont();
    delete job;
}

QPainter* printerPainter(Dc* dc) {
    PrinterJob* job = dc->printer;
    if (!job || !job->started) return nullptr;
    if (job->pageEnded) {
        job->pageEnded = false;
        if (!job->device->newPage()) return nullptr;
    }
    return &job->painter;
}

}  // namespace qtb

using namespace qtb;

int lastPrinterFailure() { return printerFailure; }

Dc* createDC(const char* driver, const char* device, const char* port, const void*) {
    printerFailure = PRINTER_NOT_THERE;
    if (!driver || !driver[0]) return nullptr;
    auto job = std::make_unique<PrinterJob>();
    if (compareNoCase(driver, "pdf") == 0) {
        if (!port || !port[0]) return nullptr;
        QByteArray path = QFile::encodeName(pdfPath(port));
        // Only a plain file that may be changed is written over, never a
        // folder or a device, and a link is not followed: in a folder a class
        // shares, a link named results.pdf must not turn the report into
        // someone's other file.
        printerFailure = checkWriteTarget(path.constData());
        if (printerFailure != WRITE_TARGET_FREE) return nullptr;
        job->file = std::make_unique<ReportFile>(path);
        job->pdf = std::make_unique<QPdfWriter>(job->file.get());
        job->pdf->setResolution(PDF_DOTS_PER_INCH);
        job->pdf->setPageLayout(pdfLayout());
        job->pdf->setCreator(QStringLiteral("Klavio"));
        job->device = job->pdf.get();
        job->resolution = PDF_DOTS_PER_INCH;
    } else {
        const SystemPrinters* printers = systemPrinters();
        if (!printers) return nullptr;
        job->printer.reset(printers->open(QString::fromLocal8Bit(device ? device : ""), &job->resolution));
        if (!job->printer) return nullptr;
        job->device = job->printer.get();
    }
    job->font = newPrinterFont(job->resolution);
    Dc* dc = newDc(Dc::Type::Printer, nullptr);
    dc->font = job->font;
    dc->printer = job.release();
    return dc;
}

int escape(Dc* dc, int code, int inCount, const void* in, void* out) {
    if (!isLiveDc(dc) || dc->type != Dc::Type::Printer || !dc->printer) return 0;
    PrinterJob& job = *dc->printer;
    switch (code) {
    case STARTDOC: {
        if (job.started) return SP_ERROR;
        const char* name = static_cast<const char*>(in);
        QString title = name ? QString::fromLatin1(name, static_cast<qsizetype>(strnlen(name, inCount > 0 ? inCount : 256)))
                             : QString();
        if (job.pdf)
            job.pdf->setTitle(title);
        else
            systemPrinters()->setDocumentName(job.printer.get(), title);
        if (job.file && !job.file->open(QIODevice::WriteOnly)) return SP_ERROR;
        job.pageEnded = false;
        if (!job.painter.begin(job.device)) {
            if (job.file) job.file->cancel();
            return SP_ERROR;
        }
        job.started = true;
        return 1;
    }
    case NEWFRAME:
        if (!job.started) return SP_ERROR;
        if (abandoned(dc)) return SP_APPABORT;
        // A page ended twice in a row is a blank page asked for.
        if (job.pageEnded && !job.device->newPage()) return SP_ERROR;
        job.pageEnded = true;
        return 1;
    case ENDDOC:
        // Ending the document puts out the page in progress.
        if (!job.started) return SP_ERROR;
        if (abandoned(dc)) return SP_APPABORT;
        job.started = false;
        if (!job.painter.end()) {
            if (job.file) job.file->cancel();
            return SP_ERROR;
        }
        return !job.file || job.file->commit() ? 1 : SP_ERROR;
    case ABORTDOC:
        if (!job.started) return SP_ERROR;
        stopJob(job);
        return 1;
    case SETABORTPROC:
        job.abortProc = reinterpret_cast<AbortProc>(const_cast<void*>(in));
        return 1;
    case GETPHYSPAGESIZE: {
        if (!out) return SP_ERROR;
        QRect sheet = job.device->pageLayout().fullRectPixels(job.resolution);
        *static_cast<Point*>(out) = Point{sheet.width(), sheet.height()};
        return 1;
    }
    default:
        return 0;
    }
}

int getDefaultPrinter(const char* pdfFile, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const SystemPrinters* printers = systemPrinters();
    QString name = printers ? printers->defaultName() : QString();
    QByteArray value = !name.isEmpty() ? name.toLocal8Bit() + ",printer,"
                                       : QByteArray("PDF,pdf,") + QByteArray(pdfFile ? pdfFile : "");
    int count = std::min(static_cast<int>(value.size()), size - 1);
    std::memcpy(buffer, value.constData(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}
