// The keycap's shapes and their drawing.
#include "platform/qt/keycap.h"

#include <QColor>
#include <QPainter>

namespace qtb {
namespace {

// The colours of the 32-pixel picture the program carries.
constexpr QRgb OUTLINE = 0x343A46;
constexpr QRgb LOWER_SIDE = 0x969EAC;
constexpr QRgb SIDES = 0xBEC5D2;
constexpr QRgb RIM = 0xA0A8B6;
constexpr QRgb FACE = 0xEAEEF4;
constexpr QRgb LIGHT = 0xFCFDFF;
constexpr QRgb LETTER = 0x2563EB;
constexpr QRgb LETTER_EDGE = 0x1D46B4;
constexpr QRgb SHADOW = 0xDEE1E7;

std::vector<QPointF> shifted(std::vector<QPointF> points, QPointF by) {
    for (QPointF& p : points) p += by;
    return points;
}

// The key whose outline fills body.
void addKey(std::vector<KeycapShape>* shapes, QRectF body) {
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
        {{0, 0}, {2.6, 0}, {2.6, 13}, {0, 13}},           // the stem
        {{2.6, 5.2}, {8.4, 0}, {11.4, 0}, {2.6, 8.1}},    // the upper arm
        {{4.4, 6.6}, {11.4, 13}, {8.4, 13}, {2.9, 8.0}},  // the lower leg
    };
    for (const auto& part : letter) shapes->push_back({LETTER_EDGE, {}, -1, shifted(part, at + QPointF(0.9, 0))});
    for (const auto& part : letter) shapes->push_back({LETTER, {}, -1, shifted(part, at)});
}

}  // namespace

std::vector<KeycapShape> keycapShapes(Keycap which) {
    std::vector<KeycapShape> shapes;
    if (which == Keycap::Icon) {
        // In a title bar or a menu the background is not known: the key fills the square.
        addKey(&shapes, QRectF(0, 0, 32, 32));
    } else {
        // On the opening screen's white field the key casts a soft shadow.
        shapes.push_back({0xFFFFFF, QRectF(0, 0, 32, 32), 0, {}});
        shapes.push_back({SHADOW, QRectF(3, 4, 28, 27), 3.0, {}});
        addKey(&shapes, QRectF(1, 1, 28, 29));
    }
    return shapes;
}

QImage drawKeycap(Keycap which, int side) {
    QImage image(side, side, which == Keycap::Icon ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(which == Keycap::Icon ? Qt::transparent : Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);
    painter.setPen(Qt::NoPen);
    for (const KeycapShape& shape : keycapShapes(which)) {
        painter.setBrush(QColor(shape.colour));
        if (shape.radius >= 0)
            painter.drawRoundedRect(shape.box, shape.radius, shape.radius);
        else
            painter.drawPolygon(shape.points.data(), static_cast<int>(shape.points.size()));
    }
    return image;
}

}  // namespace qtb
