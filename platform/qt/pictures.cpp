// The program's 16-colour pictures as Qt images (bitmaps, the window's and dialogs'
// icons); and Klavio's own picture, which is drawn from its shapes at the size
// it is shown, so that it is sharp at any size and on any screen.
#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/qt/backend.h"
#include "platform/qt/keycap.h"

namespace qtb {
namespace {

// The sizes the icon is drawn at: up to what a task bar or a switcher shows.
constexpr int DRAWN_SIDES[] = {16, 32, 48, 64, 128, 256};
// The window's icon goes to the window manager at every size up to this
// many pixels of the screen's density; the launcher and the switchers of
// the desktops draw theirs from the installed icon.
constexpr int WINDOW_ICON_SIDE = 64;
// A picture shown larger is drawn in steps of this many pixels and made
// smaller from there.
constexpr int DETAIL_STEP = 128;

// The keycap's drawing made ahead, until a picture shown larger takes it.
QImage& drawnAhead() {
    static QImage drawing;
    return drawing;
}

// The program's picture and icon of this name are Klavio's keycap.
bool isKeycap(const char* name) { return name && compareNoCase(name, "KLAVIO") == 0; }

// The icon at one of those sizes, drawn the first time it is asked for.
const QPixmap& drawnIconAt(int side) {
    static std::map<int, QPixmap> drawn;
    QPixmap& pixmap = drawn[side];
    if (pixmap.isNull()) pixmap = QPixmap::fromImage(drawKeycap(Keycap::Icon, side));
    return pixmap;
}

// The icon at every size up to the first that reaches the largest side
// asked for.
QIcon drawnIcon(int largestSide) {
    QIcon icon;
    for (int side : DRAWN_SIDES) {
        icon.addPixmap(drawnIconAt(side));
        if (side >= largestSide) break;
    }
    return icon;
}

}  // namespace

QImage pictureImage(const PictureTemplate* picture) {
    QImage image(picture->width, picture->height, QImage::Format_RGB32);
    for (int y = 0; y < picture->height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture->width; ++x) {
            Colour c = picture->palette[picture->pixels[y * picture->width + x] & 0x0F];
            line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
        }
    }
    return image;
}

bool hasDrawing(const PictureTemplate* picture) { return picture && isKeycap(picture->name); }

// Drawn at the next step up, then halved (each pixel the mean of four)
// until it is at most twice the side: a smooth draw from there takes in
// every pixel of it.
const QImage& drawingFor(Bitmap* bitmap, int side) {
    std::vector<QImage>& drawings = bitmap->detail;
    int wanted = std::max(1, (side + DETAIL_STEP - 1) / DETAIL_STEP) * DETAIL_STEP;
    if (drawings.empty() || drawings.front().width() < wanted) {
        QImage ahead = std::exchange(drawnAhead(), QImage());
        drawings = {ahead.width() == wanted ? std::move(ahead) : drawKeycap(Keycap::Picture, wanted)};
    }
    size_t level = 0;
    while (drawings[level].width() > 2 * side && drawings[level].width() > 1) {
        if (level + 1 == drawings.size())
            drawings.push_back(drawings[level].scaled(drawings[level].size() / 2, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation));
        ++level;
    }
    return drawings[level];
}

void drawKeycapAhead() { drawnAhead() = drawKeycap(Keycap::Picture, DETAIL_STEP); }

const PictureTemplate* findIcon(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->iconCount; ++i)
        if (instance->icons[i].name && compareNoCase(instance->icons[i].name, name) == 0) return &instance->icons[i];
    return nullptr;
}

// From the drawing of the right size where there is one; else the
// picture's own pixels scaled by whole pixels, so it stays sharp.
QPixmap iconPixmap(const PictureTemplate* picture, qreal pixelRatio) {
    if (isKeycap(picture->name))
        return drawnIcon(static_cast<int>(std::ceil(std::max(picture->width, picture->height) * pixelRatio)))
            .pixmap(QSize(picture->width, picture->height), pixelRatio);
    QImage image = pictureImage(picture);
    int scale = std::max(1, static_cast<int>(pixelRatio + 0.5));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon windowIcon(const PictureTemplate* picture, qreal pixelRatio) {
    if (isKeycap(picture->name)) return drawnIcon(static_cast<int>(std::ceil(WINDOW_ICON_SIDE * pixelRatio)));
    return QIcon(iconPixmap(picture, pixelRatio));
}

}  // namespace qtb
