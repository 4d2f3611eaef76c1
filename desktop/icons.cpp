// Draws Klavio's icon, a keyboard key with a blue K, from one list of flat shapes: the SVG,
// the PNG of every size a desktop asks for, and the opening picture on white at the
// sizes screens of normal and double density draw it from. Run by the build: klavio_icons <output folder>.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

// The colours of the 32-pixel picture in resources/pictures.cpp.
constexpr QRgb OUTLINE = 0x343A46;
constexpr QRgb LOWER_SIDE = 0x969EAC;
constexpr QRgb SIDES = 0xBEC5D2;
constexpr QRgb RIM = 0xA0A8B6;
constexpr QRgb FACE = 0xEAEEF4;
constexpr QRgb LIGHT = 0xFCFDFF;
constexpr QRgb LETTER = 0x2563EB;
constexpr QRgb LETTER_EDGE = 0x1D46B4;
constexpr QRgb SHADOW = 0xDEE1E7;

// A shape in a 32 x 32 square: a rounded rectangle (radius >= 0) or a polygon.
struct Shape {
    QRgb colour;
    QRectF box;
    qreal radius;  // < 0: a polygon of points
    std::vector<QPointF> points;
};

std::vector<QPointF> shifted(std::vector<QPointF> points, QPointF by) {
    for (QPointF& p : points) p += by;
    return points;
}

// The key whose outline fills body, as flat shapes from the back to the front.
void addKey(std::vector<Shape>* shapes, QRectF body) {
    auto box = [&body](qreal left, qreal top, qreal right, qreal bottom) {
        return QRectF(QPointF(body.left() + left, body.top() + top), QPointF(body.right() - right, body.bottom() - bottom));
    };
    shapes->push_back({OUTLINE, body, 3.0, {}});
    shapes->push_back({LOWER_SIDE, box(1, 1, 1, 1), 2.4, {}});
    shapes->push_back({SIDES, box(1, 1, 1, 3.5), 2.4, {}});
    shapes->push_back({RIM, box(3.5, 1.8, 3.5, 6.5), 2.0, {}});
    shapes->push_back({LIGHT, box(4.3, 2.6, 4.3, 7.3), 1.5, {}});
    QRectF face = box(5.1, 3.4, 4.3, 7.3);
    shapes->push_back({FACE, face, 1.2, {}});

    // The K, in a box of 11 x 13 set on the face, its shaded edge behind it.
    QPointF at(face.left() + (face.width() - 11.0) / 2 - 0.4, face.top() + (face.height() - 13.0) / 2);
    const std::vector<std::vector<QPointF>> letter = {
        {{0, 0}, {2.6, 0}, {2.6, 13}, {0, 13}},                 // the stem
        {{2.6, 5.2}, {8.4, 0}, {11.4, 0}, {2.6, 8.1}},          // the upper arm
        {{4.4, 6.6}, {11.4, 13}, {8.4, 13}, {2.9, 8.0}},        // the lower leg
    };
    for (const auto& part : letter) shapes->push_back({LETTER_EDGE, {}, -1, shifted(part, at + QPointF(0.9, 0))});
    for (const auto& part : letter) shapes->push_back({LETTER, {}, -1, shifted(part, at)});
}

// In a title bar or a menu the background is not known: the key fills the square.
std::vector<Shape> iconShapes() {
    std::vector<Shape> shapes;
    addKey(&shapes, QRectF(0, 0, 32, 32));
    return shapes;
}

// On the opening screen's white field the key casts a soft shadow.
std::vector<Shape> pictureShapes() {
    std::vector<Shape> shapes;
    shapes.push_back({0xFFFFFF, QRectF(0, 0, 32, 32), 0, {}});
    shapes.push_back({SHADOW, QRectF(3, 4, 28, 27), 3.0, {}});
    addKey(&shapes, QRectF(1, 1, 28, 29));
    return shapes;
}

QImage render(const std::vector<Shape>& shapes, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);
    painter.setPen(Qt::NoPen);
    for (const Shape& shape : shapes) {
        painter.setBrush(QColor(shape.colour));
        if (shape.radius >= 0)
            painter.drawRoundedRect(shape.box, shape.radius, shape.radius);
        else
            painter.drawPolygon(shape.points.data(), static_cast<int>(shape.points.size()));
    }
    return image;
}

QString svg(const std::vector<Shape>& shapes) {
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\" stroke=\"none\">\n"
        << "  <title>Klavio</title>\n";
    for (const Shape& shape : shapes) {
        QString fill = QColor(shape.colour).name();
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

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "klavio_icons: cannot write %s\n", qPrintable(path));
    return false;
}

// What the program builds in goes as plain pixels: decoding a PNG would
// load every image format plugin and its libraries into the program.
bool saveRaw(const QImage& image, QImage::Format format, const QString& path) {
    QImage pixels = image.convertToFormat(format);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes()) == pixels.sizeInBytes())
        return true;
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
    for (int side : {16, 32, 48, 64, 128, 256})
        ok = save(render(iconShapes(), side), QStringLiteral("%1/hicolor/%2x%2/apps/klavio.png").arg(out).arg(side)) && ok;
    // The opening picture grows to 120 pixels: 128 serve a normal screen,
    // 256 one of twice the density.
    for (int side : {128, 256})
        ok = saveRaw(render(pictureShapes(), side), QImage::Format_RGB32,
                     QStringLiteral("%1/klavio-picture-%2.rgb32").arg(out).arg(side)) && ok;
    // The window's icon, up to the size a task bar or switcher shows.
    for (int side : {16, 32, 48, 64, 128})
        ok = saveRaw(render(iconShapes(), side), QImage::Format_ARGB32,
                     QStringLiteral("%1/klavio-%2.argb32").arg(out).arg(side)) && ok;
    QDir().mkpath(out + QStringLiteral("/hicolor/scalable/apps"));
    QFile file(out + QStringLiteral("/hicolor/scalable/apps/klavio.svg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "klavio_icons: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    file.write(svg(iconShapes()).toUtf8());
    return ok ? 0 : 1;
}
