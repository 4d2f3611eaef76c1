// The program's 16-colour pictures as Qt images (bitmaps, the window's and dialogs'
// icons), and their larger drawings built into the backend, so that a picture shown
// bigger than its pixels is drawn from one of the right size.
#include <QIcon>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// The sizes of the icon built in: up to what a task bar or a switcher shows.
constexpr int DRAWN_SIDES[] = {16, 32, 48, 64, 128};
// The window's icon goes to the window manager at every size up to this
// many pixels of the screen's density; the launcher and the switchers of
// the desktops draw theirs from the installed icon.
constexpr int WINDOW_ICON_SIDE = 64;
// The larger drawings of the pictures, smallest first.
constexpr int DETAILED_SIDES[] = {128, 256};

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

// The icon named N as the desktop has it, at every size built in up to the
// first that reaches the largest side asked for: the larger ones are never
// read.
const QIcon& drawnIcon(const char* name, int largestSide) {
    static std::map<std::pair<std::string, int>, QIcon> icons;
    std::pair<std::string, int> key{lowerName(name), largestSide};
    auto found = icons.find(key);
    if (found != icons.end()) return found->second;
    QIcon icon;
    for (int side : DRAWN_SIDES) {
        QImage pixels = builtInPixels(QStringLiteral(":/klavio/%1-%2.argb32").arg(QString::fromStdString(key.first)).arg(side),
                                      QImage::Format_ARGB32);
        if (pixels.width() == side) icon.addPixmap(QPixmap::fromImage(pixels));
        if (side >= largestSide && !icon.isNull()) break;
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

// The images only point at the built-in pixels: a drawing is read only
// when it is drawn.
std::vector<QImage> detailedPictures(const PictureTemplate* picture) {
    static std::map<std::string, std::vector<QImage>> pictures;
    std::string key = lowerName(picture->name);
    auto found = pictures.find(key);
    if (found != pictures.end()) return found->second;
    std::vector<QImage> images;
    for (int side : DETAILED_SIDES) {
        QImage image = builtInPixels(
            QStringLiteral(":/klavio/%1-picture-%2.rgb32").arg(QString::fromStdString(key)).arg(side), QImage::Format_RGB32);
        if (image.width() == side) images.push_back(image);
    }
    return pictures.emplace(key, images).first->second;
}

const QImage* detailForSide(const std::vector<QImage>& details, int side) {
    for (const QImage& image : details)
        if (image.width() >= side) return &image;
    return details.empty() ? nullptr : &details.back();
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
    const QIcon& drawn =
        drawnIcon(picture->name, static_cast<int>(std::ceil(std::max(picture->width, picture->height) * pixelRatio)));
    if (!drawn.isNull()) return drawn.pixmap(QSize(picture->width, picture->height), pixelRatio);
    QImage image = pictureImage(picture);
    int scale = std::max(1, static_cast<int>(pixelRatio + 0.5));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon windowIcon(const PictureTemplate* picture, qreal pixelRatio) {
    const QIcon& drawn = drawnIcon(picture->name, static_cast<int>(std::ceil(WINDOW_ICON_SIDE * pixelRatio)));
    return drawn.isNull() ? QIcon(iconPixmap(picture, pixelRatio)) : drawn;
}

}  // namespace qtb
