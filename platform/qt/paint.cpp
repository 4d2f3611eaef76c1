// The kept image of each client area and its invalid region: paints draw
// into the image clipped to what was invalid, drawing outside a paint only
// shows its pixels, scrolling moves pixels; and the blinking caret on top.
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleHints>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <cstring>

#include "platform/qt/backend.h"
#include "platform/qt/qttesting.h"

namespace qtb {
namespace {

QRect clientArea(Window* window) { return QRect(QPoint(0, 0), window->surface->size()); }

QRect toQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

Dc* newWindowDc(Window* window, bool inPaint, const QRect& clipRect, const QRegion* clip) {
    Dc* dc = newDc(Dc::Type::Window, window);
    dc->inPaint = inPaint;
    dc->clipped = true;
    if (clip && clip->rectCount() > 1) {
        dc->clip = *clip;
    } else {
        dc->clipIsRect = true;
        dc->clipRect = clip ? clip->boundingRect() : clipRect;
    }
    // A dialog's text sits on the dialog's own colour, as its controls do.
    if (window->kind == Kind::Dialog) dc->bkColour = window->background;
    return dc;
}

// The one caret of the program. It is drawn over the kept image, never into
// it, so that it leaves no trace in what the program drew.
struct Caret {
    Window* owner = nullptr;
    int width = 0, height = 0, x = 0, y = 0;
    int hideLevel = 1;  // shown at 0
    bool blinkOn = true;
    QTimer* timer = nullptr;
    QElapsedTimer shownSolid;  // since the caret last moved or came back
};
Caret caretState;

QRect caretRect() { return QRect(caretState.x, caretState.y, caretState.width, caretState.height); }

void updateCaretArea() {
    if (caretState.owner && isLive(caretState.owner)) showLater(caretState.owner, caretRect(), true);
}

void restartBlink() {
    caretState.blinkOn = true;
    int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (caretState.hideLevel != 0 || flash <= 0) {
        if (caretState.timer) caretState.timer->stop();
        return;
    }
    if (!caretState.timer) {
        caretState.timer = new QTimer;
        QObject::connect(caretState.timer, &QTimer::timeout, [] {
            // A caret that has just moved stays on for a whole phase.
            if (caretState.shownSolid.isValid() && caretState.shownSolid.elapsed() < caretState.timer->interval())
                return;
            caretState.blinkOn = !caretState.blinkOn;
            // Inside Qt's loop: shown now, not at the loop's next turn.
            if (caretState.owner && isLive(caretState.owner)) caretState.owner->surface->update(caretRect());
        });
    }
    // Restarting the timer on every keystroke would cost an allocation in
    // Qt's dispatcher: a running timer keeps running, and the next tick
    // within the phase is skipped.
    caretState.shownSolid.start();
    if (!caretState.timer->isActive() || caretState.timer->interval() != flash / 2) caretState.timer->start(flash / 2);
}

}  // namespace

void syncImage(Window* window, bool make) {
    if (window->image.isNull() && !make) return;
    qreal ratio = window->surface->devicePixelRatioF();
    QSize logical = window->surface->size().expandedTo(QSize(1, 1));
    QSize device(static_cast<int>(std::ceil(logical.width() * ratio)),
                 static_cast<int>(std::ceil(logical.height() * ratio)));
    if (!window->image.isNull() && window->image.size() == device && window->image.devicePixelRatio() == ratio)
        return;
    endImagePainter(window);
    forgetKeptPixels(window);
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(qcolour(window->background));
    if (!window->image.isNull()) {
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), window->image);
    }
    window->image = image;
}

QPainter* imagePainter(Window* window) {
    if (!isLive(window) || !window->surface) return nullptr;
    syncImage(window, true);
    if (!window->imagePainter) window->imagePainter = new QPainter;
    if (!window->imagePainter->isActive() && !window->imagePainter->begin(&window->image)) return nullptr;
    return window->imagePainter;
}

void endImagePainter(Window* window) {
    if (window->imagePainter && window->imagePainter->isActive()) window->imagePainter->end();
}

void unclip(QPainter& painter) {
    if (painter.hasClipping()) painter.setClipRect(QRect(), Qt::NoClip);
}

// A typed cell and the status bar's panes lie far apart: one rectangle
// round both would send most of the window to the X server with every key.
// So drawing joins an area it touches or nears, else takes a free one.
void showLater(Window* window, const QRect& area, bool forced) {
    constexpr int NEAR = 16;
    if (area.isEmpty()) return;
    QRect* areas = window->unshown;
    for (int i = 0; i < UNSHOWN_AREAS; ++i) {
        if (areas[i].isEmpty() || areas[i].adjusted(-NEAR, -NEAR, NEAR, NEAR).intersects(area) ||
            i == UNSHOWN_AREAS - 1) {
            areas[i] = areas[i].united(area);
            window->unshownForced[i] = window->unshownForced[i] || forced;
            return;
        }
    }
}

namespace {

constexpr int PIXEL_BYTES = static_cast<int>(sizeof(QRgb));

// Copies part (device pixels, inside both) between row-major buffers of
// the areas given.
void copyPixels(const QRgb* from, const QRect& fromArea, QRgb* to, const QRect& toArea, const QRect& part) {
    const QRgb* source = from + (part.top() - fromArea.top()) * fromArea.width() + part.left() - fromArea.left();
    QRgb* target = to + (part.top() - toArea.top()) * toArea.width() + part.left() - toArea.left();
    for (int row = 0; row < part.height(); ++row, source += fromArea.width(), target += toArea.width())
        std::memcpy(target, source, static_cast<size_t>(PIXEL_BYTES * part.width()));
}

bool keptAreaChanged(const QImage& image, const KeptArea& area) {
    const QRect& d = area.device;
    qsizetype stride = image.bytesPerLine();
    size_t bytes = static_cast<size_t>(PIXEL_BYTES * d.width());
    const uchar* now = image.constBits() + d.top() * stride + d.left() * PIXEL_BYTES;
    const QRgb* before = area.pixels.data();
    for (int row = 0; row < d.height(); ++row, now += stride, before += d.width())
        if (std::memcmp(now, before, bytes) != 0) return true;
    return false;
}

// Whether text kept for this turn changed any pixel within shown (logical).
bool keptTextChanged(Window* window, const QRect& shown) {
    int ratio = static_cast<int>(window->image.devicePixelRatio());
    QRect device(shown.topLeft() * ratio, shown.size() * ratio);
    for (int i = 0; i < window->kept.count; ++i) {
        const KeptArea& area = window->kept.areas[i];
        if (area.device.intersects(device) && keptAreaChanged(window->image, area)) return true;
    }
    return false;
}

}  // namespace

bool drawKeptPixels(Window* window, const QRect& cell, const QImage& pixels) {
    KeptPixels& kept = window->kept;
    QImage& image = window->image;
    // Written in place, never into a copy the image would make of itself.
    if (kept.incomplete || kept.count == KEPT_AREAS || image.format() != QImage::Format_RGB32 ||
        pixels.format() != QImage::Format_RGB32 || !image.isDetached())
        return false;
    int ratio = static_cast<int>(image.devicePixelRatio());
    QRect device(cell.topLeft() * ratio, pixels.size());
    if (ratio != image.devicePixelRatio() || pixels.size() != cell.size() * ratio || !image.rect().contains(device) ||
        device.width() * device.height() > KEPT_AREA_PIXELS)
        return false;
    KeptArea& slot = kept.areas[kept.count++];
    slot.device = device;
    size_t needed = static_cast<size_t>(device.width() * device.height());
    if (slot.pixels.size() < needed) slot.pixels.resize(needed);
    // bits() would copy an image shared with another: it is not (above).
    qsizetype stride = image.bytesPerLine(), textStride = pixels.bytesPerLine();
    uchar* row = image.bits() + device.top() * stride + device.left() * PIXEL_BYTES;
    QRgb* before = slot.pixels.data();
    const uchar* text = pixels.constBits();
    size_t bytes = static_cast<size_t>(PIXEL_BYTES * device.width());
    for (int y = 0; y < device.height(); ++y, row += stride, before += device.width(), text += textStride) {
        std::memcpy(before, row, bytes);
        std::memcpy(row, text, bytes);
    }
    // Where text of this turn was drawn already, what it covered is what was there before.
    for (int i = 0; i < kept.count - 1; ++i) {
        QRect both = kept.areas[i].device & device;
        if (!both.isEmpty()) copyPixels(kept.areas[i].pixels.data(), kept.areas[i].device, slot.pixels.data(), device, both);
    }
    return true;
}

void forgetKeptPixels(Window* window) { window->kept.incomplete = true; }

void showDrawnPixels() {
    for (Window* window : liveWindows()) {
        if (!window->surface || window->unshown[0].isEmpty()) {
            window->kept.count = 0;
            window->kept.incomplete = false;
            continue;
        }
        // The window shows the image wherever nothing waits to be shown, so
        // text drawn back to the same pixels needs no showing.
        bool trusted = !window->kept.incomplete && !window->image.isNull();
        QRegion shown;
        for (int i = 0; i < UNSHOWN_AREAS; ++i) {
            QRect& area = window->unshown[i];
            if (area.isEmpty()) break;
            if (!trusted || window->unshownForced[i] || keptTextChanged(window, area)) shown += area;
            area = QRect();
            window->unshownForced[i] = false;
        }
        window->kept.count = 0;
        window->kept.incomplete = false;
        if (!shown.isEmpty()) window->surface->repaint(shown);
    }
}

void invalidateAll(Window* window, bool erase) {
    window->invalid = QRegion(clientArea(window));
    window->eraseInvalid = window->eraseInvalid || erase;
    wake();
}

bool wantsPaint(Window* window) {
    return window->kind != Kind::Control && !window->invalid.isEmpty() && window->frame->isVisible();
}

void clientResized(Window* window, QSize oldSize) {
    QSize size = window->surface->size();
    uint32_t style = window->kind == Kind::TopLevel ? window->windowClass->data.style : 0;
    bool redrawnWhole = size != oldSize && (style & (CS_HREDRAW | CS_VREDRAW));
    // A window drawn anew keeps nothing of its old pixels: the old image
    // goes before the new one is made, and the two are never held at once.
    if (redrawnWhole) {
        endImagePainter(window);
        forgetKeptPixels(window);
        window->image = QImage();
    }
    syncImage(window);
    if (size == oldSize) return;
    post(window, WM_SIZE, 0, makeLong(static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height())));
    if (redrawnWhole) {
        invalidateAll(window, true);
    } else {
        QRegion fresh = QRegion(clientArea(window)) - QRegion(QRect(QPoint(0, 0), oldSize.expandedTo(QSize(0, 0))));
        window->invalid = (window->invalid + fresh) & clientArea(window);
        if (!fresh.isEmpty()) window->eraseInvalid = true;
        wake();
    }
}

namespace {

// The caret's pixels of the paint's own buffer turned over in place, as a
// Difference fill with white turns them: each colour c to 255 - c, opaque.
// Only where the painter draws straight into an image of 32-bit pixels (the
// window system's backing store), one to one; false leaves it to the painter.
bool invertInPlace(QPainter& painter, const QRegion& painted, const QRect& caret) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    if (!image->isDetached()) return false;
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()))
        return false;
    QPoint offset(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    const QRect bounds = image->rect();
    // The region's rectangles never overlap, so no pixel is turned twice.
    for (const QRect& part : painted) {
        QRect pixels = (part & caret).translated(offset) & bounds;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image->scanLine(y));
            for (int x = pixels.left(); x <= pixels.right(); ++x) line[x] = 0xff000000u | (~line[x] & 0x00ffffffu);
        }
    }
    return true;
}

}  // namespace

void drawCaret(Window* window, QPainter& painter, const QRegion& painted) {
    if (caretState.owner != window || caretState.hideLevel != 0 || !caretState.blinkOn) return;
    if (invertInPlace(painter, painted, caretRect())) return;
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(caretRect(), Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void caretWindowDestroyed(Window* window) {
    if (caretState.owner == window) destroyCaret();
}

}  // namespace qtb

using namespace qtb;

Dc* beginPaint(Window* window, PaintInfo* paint) {
    if (!isLive(window) || window->kind == Kind::Control) return nullptr;
    syncImage(window);
    QRegion region = window->invalid & clientArea(window);
    bool erase = window->eraseInvalid;
    window->invalid = QRegion();
    window->eraseInvalid = false;
    // An image not yet made is all background already.
    if (erase && !region.isEmpty() && !window->image.isNull()) {
        if (QPainter* painter = imagePainter(window)) {
            painter->setClipRegion(region);
            painter->fillRect(clientArea(window), qcolour(window->background));
            unclip(*painter);
        }
    }
    Dc* dc = newWindowDc(window, true, QRect(), &region);
    dc->painted = region;
    if (paint) {
        QRect box = region.boundingRect();
        paint->dc = dc;
        paint->erase = erase;
        paint->paintRect = box.isEmpty() ? Rect{0, 0, 0, 0}
                                         : Rect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    }
    return dc;
}

void endPaint(Window* window, PaintInfo* paint) {
    if (!paint || !paint->dc) return;
    Dc* dc = paint->dc;
    paint->dc = nullptr;
    if (isLive(window) && dc->window == window) {
        // The whole region: what was erased or drawn there before the paint
        // shut part of it out of its clip (the status bar) must show too.
        window->surface->update(dc->painted);
        window->painted = true;
    }
    deleteDC(dc);
}

Dc* getDC(Window* window) {
    if (!isLive(window)) return nullptr;
    if (window->kind == Kind::Control) {
        // Controls draw themselves; a context for measuring text still helps.
        auto* dc = newWindowDc(window->parent, false, QRect(), nullptr);
        dc->type = Dc::Type::Measure;
        return dc;
    }
    syncImage(window);
    return newWindowDc(window, false, clientArea(window), nullptr);
}

int releaseDC(Window*, Dc* dc) {
    if (!dc) return 0;
    return deleteDC(dc) ? 1 : 0;
}

void invalidateRect(Window* window, const Rect* rect, bool erase) {
    if (!isLive(window) || window->kind == Kind::Control) return;
    QRect area = rect ? toQRect(*rect) & clientArea(window) : clientArea(window);
    if (area.isEmpty()) return;
    window->invalid += area;
    window->eraseInvalid = window->eraseInvalid || erase;
    wake();
}

void validateRect(Window* window, const Rect* rect) {
    if (!isLive(window) || window->kind == Kind::Control) return;
    if (rect)
        window->invalid -= toQRect(*rect);
    else
        window->invalid = QRegion();
}

void updateWindow(Window* window) {
    if (isLive(window) && wantsPaint(window)) sendMessage(window, WM_PAINT, 0, 0);
}

void scrollWindow(Window* window, int dx, int dy, const Rect* scroll, const Rect* clip) {
    if (!isLive(window) || window->kind == Kind::Control) return;
    syncImage(window);
    QRect client = clientArea(window);
    QRect source = scroll ? toQRect(*scroll) & client : client;
    QRect bounds = clip ? toQRect(*clip) & client : client;
    // Only what lies in both rectangles moves, and only within them: pixels
    // outside the clip (a fixed heading) are never copied in.
    QRect area = source & bounds;
    QRect moved = area.translated(dx, dy) & area;
    forgetKeptPixels(window);
    if (!moved.isEmpty() && !window->image.isNull()) {
        qreal ratio = window->image.devicePixelRatio();
        QRect from = moved.translated(-dx, -dy);
        QRect deviceFrom(static_cast<int>(std::lround(from.x() * ratio)), static_cast<int>(std::lround(from.y() * ratio)),
                         static_cast<int>(std::lround(from.width() * ratio)),
                         static_cast<int>(std::lround(from.height() * ratio)));
        QImage pixels = window->image.copy(deviceFrom);
        pixels.setDevicePixelRatio(ratio);
        if (QPainter* painter = imagePainter(window)) {
            unclip(*painter);
            painter->drawImage(QRectF(moved), pixels);
        }
    }
    // What was invalid moves along; what the move uncovered becomes invalid.
    QRegion carried = (window->invalid & area).translated(dx, dy) & area;
    QRegion uncovered = QRegion(area) - QRegion(moved);
    window->invalid = (window->invalid - area) + carried + uncovered;
    if (!uncovered.isEmpty()) {
        window->eraseInvalid = true;
        wake();
    }
    if (caretState.owner == window && source.contains(caretState.x, caretState.y)) {
        updateCaretArea();
        caretState.x += dx;
        caretState.y += dy;
        updateCaretArea();
    }
    window->surface->update(area);
}

// ---------------------------------------------------------------------------
// The caret.

bool createCaret(Window* window, Bitmap* shape, int width, int height) {
    if (!isLive(window)) return false;
    destroyCaret();
    caretState.owner = window;
    caretState.width = width > 0 ? width : (shape ? shape->image.width() : 1);
    caretState.height = height > 0 ? height : (shape ? shape->image.height() : 1);
    caretState.hideLevel = 1;
    return true;
}

void destroyCaret() {
    if (!caretState.owner) return;
    updateCaretArea();
    caretState.owner = nullptr;
    caretState.hideLevel = 1;
    if (caretState.timer) caretState.timer->stop();
}

void showCaret(Window* window) {
    if (!caretState.owner || (window && window != caretState.owner) || caretState.hideLevel == 0) return;
    if (--caretState.hideLevel == 0) {
        restartBlink();
        updateCaretArea();
    }
}

void hideCaret(Window* window) {
    if (!caretState.owner || (window && window != caretState.owner)) return;
    if (caretState.hideLevel++ == 0) {
        restartBlink();
        updateCaretArea();
    }
}

void setCaretPos(int x, int y) {
    // Kept with no caret as well: the next caret appears there (the typing
    // view places it while a dialog still holds the focus).
    if (!caretState.owner) {
        caretState.x = x;
        caretState.y = y;
        return;
    }
    updateCaretArea();
    caretState.x = x;
    caretState.y = y;
    restartBlink();
    updateCaretArea();
}

qttesting::CaretInfo qttesting::caret() {
    return CaretInfo{caretState.owner, caretState.owner && caretState.hideLevel == 0, caretState.x, caretState.y,
                     caretState.width, caretState.height};
}
