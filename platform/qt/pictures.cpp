// The program's 16-colour pictures as Qt images: bitmaps for the memory
// contexts, icons for the window and the dialogs' icon controls.
#include <QPixmap>

#include "platform/qt/backend.h"

namespace qtb {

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

const PictureTemplate* findIcon(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->iconCount; ++i)
        if (instance->icons[i].name && compareNoCase(instance->icons[i].name, name) == 0) return &instance->icons[i];
    return nullptr;
}

// Scaled by whole pixels so the picture stays sharp on a high-density screen.
QPixmap iconPixmap(const PictureTemplate* picture, qreal pixelRatio) {
    QImage image = pictureImage(picture);
    int scale = std::max(1, static_cast<int>(pixelRatio + 0.5));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

}  // namespace qtb
