// The klavio executable: the Qt application, the folder of the delivered
// data files, and the program's entry point.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <thread>

#include "platform/platform.h"

namespace {

// Installed, the data sits in ../share/klavio beside bin/; run from the
// build tree, in the source's data/ folder (this file is platform/qt/main.cpp).
QByteArray deliveredDataFolder() {
    QDir installed(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/klavio"));
    if (installed.exists()) return QFile::encodeName(installed.canonicalPath());
    QDir source = QFileInfo(QStringLiteral(__FILE__)).dir();
    return QFile::encodeName(QDir::cleanPath(source.absoluteFilePath(QStringLiteral("../../data"))));
}

// Reading the font configuration takes some milliseconds of start-up; it
// is done while Qt connects to the display. The library is Qt's own.
void readFontConfiguration() {
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
}

}  // namespace

int main(int argc, char** argv) {
    std::thread fonts(readFontConfiguration);
    QApplication application(argc, argv);
    fonts.join();
    QApplication::setApplicationName(QStringLiteral("Klavio"));
    static const QByteArray folder = deliveredDataFolder();
    setDataFolder(folder.constData());
    return klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
}
