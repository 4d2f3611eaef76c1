// Klavio's own picture, a keyboard key with a blue K, kept as flat shapes in
// a 32 x 32 square and drawn at whatever size a screen asks for: the icon
// of the window and of the desktop, and the opening screen's picture.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <vector>

namespace qtb {

enum class Keycap {
    Icon,     // the key filling the square, on no background
    Picture,  // the key with its soft shadow on the opening screen's white
};

// A rounded rectangle (radius >= 0) or a polygon of points.
struct KeycapShape {
    QRgb colour;
    QRectF box;
    qreal radius;
    std::vector<QPointF> points;
};

// From the back to the front.
std::vector<KeycapShape> keycapShapes(Keycap which);

// The picture SIDE pixels square: premultiplied ARGB for the icon (what
// the raster engine draws on directly; on plain ARGB Qt hands the fills to
// threads of its own), RGB for the picture.
QImage drawKeycap(Keycap which, int side);

// The opening screen's picture drawn ahead at the smallest size it is drawn
// at for showing larger, while start-up waits for something else; the
// first picture shown larger takes it (pictures.cpp).
void drawKeycapAhead();

}  // namespace qtb
