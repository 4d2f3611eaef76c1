// The klavio executable: the Qt application, the folder of the delivered
// data files, and the program's entry point.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Klavio"));
    static const QByteArray folder = deliveredDataFolder();
    setDataFolder(folder.constData());
    return klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
}
