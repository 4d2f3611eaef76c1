// Printer device contexts: the driver "pdf" writes a PDF file to the port's
// file name, any other driver prints to the system printer of the device
// name; the printing escapes drive the job page by page.
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFile>
#include <cstring>
#include <memory>

#include "platform/qt/backend.h"

namespace qtb {

struct PrinterJob {
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    QPagedPaintDevice* device = nullptr;
    QPainter painter;
    bool started = false;
    AbortProc abortProc = nullptr;
    QString path;
    Font* font = nullptr;
    int resolution = 300;
};

namespace {

constexpr int PDF_DOTS_PER_INCH = 300;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;

// Lines are printed from the top of the printable area: keep it close to
// the sheet's edge, as a printer's unprintable border is.
QPageLayout pdfLayout() {
    bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(6.35, 4.0, 6.35, 4.0), QPageLayout::Millimeter);
}

// Asks the program's abort procedure whether to go on; stops the job if not.
bool abandoned(Dc* dc) {
    PrinterJob& job = *dc->printer;
    if (!job.abortProc || job.abortProc(dc, 0)) return false;
    if (job.printer) job.printer->abort();
    job.painter.end();
    job.started = false;
    if (job.pdf) QFile::remove(job.path);
    return true;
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

QPainter* printerPainter(Dc* dc) { return dc->printer && dc->printer->started ? &dc->printer->painter : nullptr; }

}  // namespace qtb

using namespace qtb;

Dc* createDC(const char* driver, const char* device, const char* port, const void*) {
    if (!driver || !driver[0]) return nullptr;
    auto job = std::make_unique<PrinterJob>();
    if (compareNoCase(driver, "pdf") == 0) {
        if (!port || !port[0]) return nullptr;
        job->path = QString::fromLocal8Bit(port);
        job->pdf = std::make_unique<QPdfWriter>(job->path);
        job->pdf->setResolution(PDF_DOTS_PER_INCH);
        job->pdf->setPageLayout(pdfLayout());
        job->pdf->setCreator(QStringLiteral("Klavio"));
        job->device = job->pdf.get();
        job->resolution = PDF_DOTS_PER_INCH;
    } else {
        QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(device ? device : ""));
        if (info.isNull()) return nullptr;
        job->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        job->device = job->printer.get();
        job->resolution = job->printer->resolution();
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
            job.printer->setDocName(title);
        if (!job.painter.begin(job.device)) return SP_ERROR;
        job.started = true;
        return 1;
    }
    case NEWFRAME:
        if (!job.started) return SP_ERROR;
        if (abandoned(dc)) return SP_APPABORT;
        return job.device->newPage() ? 1 : SP_ERROR;
    case ENDDOC:
        // Ending the document puts out the page in progress.
        if (!job.started) return SP_ERROR;
        if (abandoned(dc)) return SP_APPABORT;
        job.started = false;
        return job.painter.end() ? 1 : SP_ERROR;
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
