// The program's 16-colour pictures as Qt images (bitmaps, the window's and dialogs'
// icons), and their larger drawings built into the backend, so that a picture shown
// bigger than its pixels is drawn from one of the right size.
#include <QIcon>
#include <QPixmap>
#include <QResource>
#include <cmath>
#include <map>
#include <string>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// The sizes of the icon built in: up to what a task bar or a switcher shows.
constexpr int DRAWN_SIDES[] = {16, 32, 48, 64, 128};

std::string lowerName(const char* name) {
    std::string lower(name ? name : "");
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return lower;
}

// A built-in square of plain pixels of the given format, read where it
// lies: no decoder and no image plugin is loaded for it.
QImage builtInPixels(const QString& path, QImage::Format format) {
    QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) return QImage();
    int side = static_cast<int>(std::sqrt(static_cast<double>(resource.size() / 4)));
    if (side <= 0 || static_cast<qint64>(side) * side * 4 != resource.size()) return QImage();
    return QImage(resource.data(), side, side, format);
}

// The icon named N as the desktop has it, at every size built in.
const QIcon& drawnIcon(const char* name) {
    static std::map<std::string, QIcon> icons;
    std::string key = lowerName(name);
    auto found = icons.find(key);
    if (found != icons.end()) return found->second;
    QIcon icon;
    for (int side : DRAWN_SIDES) {
        QImage pixels = builtInPixels(QStringLiteral(":/klavio/%1-%2.argb32").arg(QString::fromStdString(key)).arg(side),
                                      QImage::Format_ARGB32);
        if (pixels.width() == side) icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icons.emplace(key, icon).first->second;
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

QImage detailedPicture(const PictureTemplate* picture) {
    static std::map<std::string, QImage> pictures;
    std::string key = lowerName(picture->name);
    auto found = pictures.find(key);
    if (found != pictures.end()) return found->second;
    QImage image = builtInPixels(QStringLiteral(":/klavio/%1-picture.rgb32").arg(QString::fromStdString(key)),
                                 QImage::Format_RGB32);
    return pictures.emplace(key, image).first->second;
}

const PictureTemplate* findIcon(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->iconCount; ++i)
        if (instance->icons[i].name && compareNoCase(instance->icons[i].name, name) == 0) return &instance->icons[i];
    return nullptr;
}

// From the drawing of the right size where there is one; else the
// picture's own pixels scaled by whole pixels, so it stays sharp.
QPixmap iconPixmap(const PictureTemplate* picture, qreal pixelRatio) {
    const QIcon& drawn = drawnIcon(picture->name);
    if (!drawn.isNull()) return drawn.pixmap(QSize(picture->width, picture->height), pixelRatio);
    QImage image = pictureImage(picture);
    int scale = std::max(1, static_cast<int>(pixelRatio + 0.5));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon windowIcon(const PictureTemplate* picture, qreal pixelRatio) {
    const QIcon& drawn = drawnIcon(picture->name);
    return drawn.isNull() ? QIcon(iconPixmap(picture, pixelRatio)) : drawn;
}

}  // namespace qtb
