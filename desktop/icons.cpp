// Draws Klavio's icon, a keyboard key with a blue K, for the desktop from the shapes the
// program draws it from itself: the SVG and the PNG of every size a desktop asks for.
// Run by the build: klavio_icons <output folder>.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <vector>

#include "platform/qt/keycap.h"

namespace {

using qtb::Keycap;
using qtb::KeycapShape;

// Shapes are written unscaled in viewBox units, so they must be laid out on a 32 by 32 grid. At
// the nominal 256 pixels each unit covers 8, and a box at x 4 starts 32 pixels in.
QString svg(const std::vector<KeycapShape>& shapes) {
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\" stroke=\"none\">\n"
        << "  <title>Klavio</title>\n";
    for (const KeycapShape& shape : shapes) {
        // name() gives #rrggbb without alpha, so every shape comes out opaque.
        QString fill = QColor(shape.colour).name();
        // The sign of the radius picks the element: 0 is still a rectangle, with square corners,
        // and a negative radius means the outline is in points.
        if (shape.radius >= 0) {
            out << "  <rect x=\"" << shape.box.x() << "\" y=\"" << shape.box.y() << "\" width=\"" << shape.box.width()
                << "\" height=\"" << shape.box.height() << "\" rx=\"" << shape.radius << "\" ry=\"" << shape.radius << "\" fill=\"" << fill
                << "\"/>\n";
        } else {
            out << "  <polygon points=\"";
            for (size_t i = 0; i < shape.points.size(); ++i)
                out << (i ? " " : "") << shape.points[i].x() << "," << shape.points[i].y();
            out << "\" fill=\"" << fill << "\"/>\n";
        }
    }
    out << "</svg>\n";
    return text;
}

// QImage::save does not create folders, hence mkpath first. If that fails, the save fails too and
// reports the path.
bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "klavio_icons: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: klavio_icons <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    // save() stands left of && so that it runs even after an earlier size has failed; ok then
    // stays false. Side 48 goes to hicolor/48x48/apps.
    for (int side : {16, 32, 48, 64, 128, 256})
        ok = save(qtb::drawKeycap(Keycap::Icon, side), QStringLiteral("%1/hicolor/%2x%2/apps/klavio.png").arg(out).arg(side)) &&
             ok;
    QDir().mkpath(out + QStringLiteral("/hicolor/scalable/apps"));
    QFile file(out + QStringLiteral("/hicolor/scalable/apps/klavio.svg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "klavio_icons: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    file.write(svg(qtb::keycapShapes(Keycap::Icon)).toUtf8());
    // A PNG that failed earlier still makes the exit code 1, although the SVG was written.
    return ok ? 0 : 1;
}
