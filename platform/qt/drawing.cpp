// Device contexts and drawing objects: pens, brushes, bitmaps and the state
// a context carries, and the drawing operations with the classic pixel
// rules (right and bottom edges exclusive, lines without their last pixel).
#include <QApplication>
#include <QPainter>
#include <QPalette>
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include <QAccessibilityHints>
#include <QStyleHints>
#endif
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/qt/backend.h"
#include "platform/tabstops.h"

namespace qtb {
namespace {

Pen blackPen{rgb(0, 0, 0), 1, true, 0};
Brush whiteBrush{rgb(255, 255, 255), true, 0};
std::vector<Pen*> pens;
std::vector<Brush*> brushes;
std::vector<Bitmap*> bitmaps;
std::vector<Dc*> contexts;

template <typename T>
bool contains(const std::vector<T*>& list, const T* item) {
    return item && std::find(list.begin(), list.end(), item) != list.end();
}

bool isLivePen(const Pen* pen) { return pen == &blackPen || contains(pens, pen); }
bool isLiveBrush(const Brush* brush) { return brush == &whiteBrush || contains(brushes, brush); }

// The 1 x 1 bitmap a new memory context holds.
Bitmap* stockBitmap() {
    static Bitmap* bitmap = [] {
        auto* b = new Bitmap{QImage(1, 1, QImage::Format_RGB32), true, 0, nullptr, {}};
        b->image.fill(Qt::white);
        return b;
    }();
    return bitmap;
}

bool isLiveBitmap(const Bitmap* bitmap) { return bitmap == stockBitmap() || contains(bitmaps, bitmap); }

// The painter for one drawing operation: the window's kept painter, one
// begun on a memory bitmap, or the document's. Each operation states what
// it may reach, and the clip is set only where the context's limit cuts
// into that. Drawn areas of a window outside a paint are shown together at
// the loop's next turn.
class OpPainter {
public:
    explicit OpPainter(Dc* dc) : dc_(dc) {
        switch (dc->type) {
        case Dc::Type::Window:
            painter_ = imagePainter(dc->window);
            active_ = painter_ != nullptr;
            if (active_) {
                const QImage& image = dc->window->image;
                qreal ratio = image.devicePixelRatio();
                device_ = QRectF(0, 0, image.width() / ratio, image.height() / ratio).toAlignedRect();
            }
            break;
        case Dc::Type::Memory:
            if (!dc->bitmap || dc->bitmap->stock) return;
            own_.emplace();
            active_ = own_->begin(&dc->bitmap->image);
            painter_ = &*own_;
            break;
        case Dc::Type::Printer:
            painter_ = printerPainter(dc);
            if (!painter_) return;
            painter_->save();
            active_ = true;
            break;
        case Dc::Type::Measure:
            return;
        }
    }
    ~OpPainter() {
        if (!active_) return;
        if (own_)
            own_->end();
        else if (dc_->type == Dc::Type::Printer)
            painter_->restore();
        if (dc_->type == Dc::Type::Window && !dc_->inPaint && !touched_.isEmpty()) {
            QRect shown = !dc_->clipped ? touched_
                          : dc_->clipIsRect ? touched_ & dc_->clipRect
                                            : (dc_->clip & touched_).boundingRect();
            // Drawn by a painter: the kept pixels no longer tell what changed.
            forgetKeptPixels(dc_->window);
            showLater(dc_->window, shown);
        }
    }
    OpPainter(const OpPainter&) = delete;
    OpPainter& operator=(const OpPainter&) = delete;
    bool active() const { return active_; }
    // The painter, clipped as the context is wherever that matters for
    // drawing within reach.
    QPainter& painter(const QRect& reach) {
        QPainter& p = *painter_;
        // Nothing lands outside the image: setting a clip (which costs an
        // allocation) is needed only where the limit cuts into the image.
        QRect landing = device_.isNull() ? reach : reach & device_;
        if (!dc_->clipped || (dc_->clipIsRect && dc_->clipRect.contains(landing)))
            unclip(p);
        else if (dc_->clipIsRect)
            p.setClipRect(dc_->clipRect);
        else
            p.setClipRegion(dc_->clip);
        return p;
    }
    void touch(const QRect& r) { touched_ = touched_.united(r); }

private:
    Dc* dc_;
    std::optional<QPainter> own_;  // a new QPainter costs an allocation: only for bitmaps
    QPainter* painter_ = nullptr;
    bool active_ = false;
    QRect touched_;
    QRect device_;  // window images: the image's extent in logical pixels
};

// A fresh pen costs an allocation: text takes its pens from the few colours
// drawn last.
void setTextPen(QPainter& p, Colour colour) {
    QColor c = qcolour(colour);
    if (p.pen().color() == c && p.pen().style() == Qt::SolidLine) return;
    static QPen* recent[4];
    static int next = 0;
    for (QPen* pen : recent) {
        if (pen && pen->color() == c) {
            p.setPen(*pen);
            return;
        }
    }
    if (!recent[next]) recent[next] = new QPen;  // kept for the program's life
    *recent[next] = QPen(c);
    p.setPen(*recent[next]);
    next = (next + 1) % 4;
}

// How far a glyph may reach outside its cell.
QRect textReach(const QRect& cell, const Font* font) {
    int h = font->metrics.height;
    return cell.adjusted(-h, -h, h, h);
}

// Contexts released are kept for the next, so that the keystroke's
// getDC/releaseDC pair costs no allocation. Never freed, like the stock
// objects: the list outlives every context.
std::vector<Dc*>& spareContexts = *new std::vector<Dc*>;

QRect fromRect(int left, int top, int right, int bottom) {
    return QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

const QImage* sourceImage(Dc* dc) {
    if (dc->type == Dc::Type::Memory) return dc->bitmap ? &dc->bitmap->image : nullptr;
    if (dc->type == Dc::Type::Window && isLive(dc->window)) {
        syncImage(dc->window, true);
        return &dc->window->image;
    }
    return nullptr;
}

}  // namespace

Dc* newDc(Dc::Type type, Window* window) {
    Dc* dc;
    if (!spareContexts.empty()) {
        dc = spareContexts.back();
        spareContexts.pop_back();
        *dc = Dc{};
    } else {
        dc = new Dc{};
        if (contexts.capacity() < 16) contexts.reserve(16);
    }
    dc->type = type;
    dc->window = window;
    dc->font = systemFont();
    dc->pen = &blackPen;
    dc->brush = &whiteBrush;
    dc->pen->selected++;
    dc->brush->selected++;
    dc->textColour = rgb(0, 0, 0);
    dc->bkColour = rgb(255, 255, 255);
    dc->bkMode = OPAQUE;
    contexts.push_back(dc);
    return dc;
}

bool isLiveDc(Dc* dc) { return contains(contexts, dc); }

QRegion clipRegionOf(const Dc* dc) { return dc->clipIsRect ? QRegion(dc->clipRect) : dc->clip; }

Colour dialogBackground() {
    QColor c = QApplication::palette().color(QPalette::Window);
    return rgb(c.red(), c.green(), c.blue());
}

}  // namespace qtb

using namespace qtb;

// ---------------------------------------------------------------------------
// Objects.

Font* getStockFont(int which) { return which == OEM_FIXED_FONT ? oemFont() : systemFont(); }

Pen* createPen(int, int width, Colour colour) {
    auto* pen = new Pen{colour, std::max(1, width), false, 0};
    pens.push_back(pen);
    return pen;
}

Brush* createSolidBrush(Colour colour) {
    auto* brush = new Brush{colour, false, 0};
    brushes.push_back(brush);
    return brush;
}

bool deletePen(Pen* pen) {
    if (!contains(pens, pen) || pen->selected > 0) return false;
    pens.erase(std::find(pens.begin(), pens.end(), pen));
    delete pen;
    return true;
}

bool deleteBrush(Brush* brush) {
    if (!contains(brushes, brush) || brush->selected > 0) return false;
    brushes.erase(std::find(brushes.begin(), brushes.end(), brush));
    delete brush;
    return true;
}

bool deleteBitmap(Bitmap* bitmap) {
    if (!contains(bitmaps, bitmap) || bitmap->selected > 0) return false;
    bitmaps.erase(std::find(bitmaps.begin(), bitmaps.end(), bitmap));
    delete bitmap;
    return true;
}

Bitmap* loadBitmap(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->bitmapCount; ++i) {
        const PictureTemplate& picture = instance->bitmaps[i];
        if (!picture.name || compareNoCase(picture.name, name) != 0) continue;
        auto* bitmap = new Bitmap{pictureImage(&picture), false, 0, &picture, {}};
        bitmaps.push_back(bitmap);
        return bitmap;
    }
    return nullptr;
}

Font* selectFont(Dc* dc, Font* font) {
    if (!isLiveDc(dc) || !font) return nullptr;
    Font* previous = dc->font;
    dc->font = font;
    return previous;
}

Pen* selectPen(Dc* dc, Pen* pen) {
    if (!isLiveDc(dc) || !isLivePen(pen)) return nullptr;
    Pen* previous = dc->pen;
    previous->selected--;
    pen->selected++;
    dc->pen = pen;
    return previous;
}

Brush* selectBrush(Dc* dc, Brush* brush) {
    if (!isLiveDc(dc) || !isLiveBrush(brush)) return nullptr;
    Brush* previous = dc->brush;
    previous->selected--;
    brush->selected++;
    dc->brush = brush;
    return previous;
}

Bitmap* selectBitmap(Dc* dc, Bitmap* bitmap) {
    if (!isLiveDc(dc) || dc->type != Dc::Type::Memory || !isLiveBitmap(bitmap)) return nullptr;
    Bitmap* previous = dc->bitmap;
    if (previous) previous->selected--;
    bitmap->selected++;
    dc->bitmap = bitmap;
    return previous;
}

Colour setTextColour(Dc* dc, Colour colour) {
    if (!isLiveDc(dc)) return 0;
    Colour previous = dc->textColour;
    dc->textColour = colour;
    return previous;
}

Colour setBkColour(Dc* dc, Colour colour) {
    if (!isLiveDc(dc)) return 0;
    Colour previous = dc->bkColour;
    dc->bkColour = colour;
    return previous;
}

int setBkMode(Dc* dc, int mode) {
    if (!isLiveDc(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

Colour getSysColour(int index) {
    switch (index) {
    case COLOR_WINDOW: return rgb(255, 255, 255);
    case COLOR_WINDOWTEXT: return rgb(0, 0, 0);
    case COLOR_GRAYTEXT: return rgb(128, 128, 128);
    default: return dialogBackground();
    }
}

namespace {

// GTK's high-contrast themes ("HighContrast", "HighContrastInverse", the
// older "ContrastHigh"), named by the GTK_THEME a desktop or user sets.
bool isHighContrastThemeName(const QString& name) {
    QString theme = name.section(':', 0, 0);
    return theme.contains(QLatin1String("HighContrast"), Qt::CaseInsensitive) ||
           theme.contains(QLatin1String("ContrastHigh"), Qt::CaseInsensitive);
}

bool isBlackOrWhite(const QColor& colour) { return colour == Qt::black || colour == Qt::white; }

// A palette of nothing but black and white, windows and buttons alike, is
// what a desktop's high-contrast theme hands to Qt; Qt's own palettes
// always carry greys.
bool isHighContrastPalette(const QPalette& palette) {
    const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                         QPalette::ButtonText, QPalette::Base, QPalette::Text};
    for (QPalette::ColorRole role : roles)
        if (!isBlackOrWhite(palette.color(QPalette::Active, role))) return false;
    return palette.color(QPalette::Window) != palette.color(QPalette::WindowText);
}

}  // namespace

bool isDesktopHighContrast() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
    if (QGuiApplication::styleHints()->accessibility()->contrastPreference() == Qt::ContrastPreference::HighContrast)
        return true;
#endif
    if (isHighContrastThemeName(QString::fromLocal8Bit(qgetenv("GTK_THEME")))) return true;
    return isHighContrastPalette(QGuiApplication::palette());
}

// ---------------------------------------------------------------------------
// Text.

namespace {

// Short opaque texts drawn again and again (the status bar's running
// figures after every key, the blanks that wipe them) are kept as the
// pixels they made, and drawn again as a copy of those: a glyph's blending
// costs more than copying its cell. Only text whose ink stays in its cell,
// at a whole pixel ratio, so that the copy is exactly what drawing gives.
struct RenderedText {
    const Font* font;
    Colour text, background;
    qreal ratio;
    int length;
    uint32_t hash;  // of all the above and the bytes: most entries differ in it
    char bytes[16];
    QImage pixels;
};
constexpr int RENDERED_TEXTS = 48;  // the panes' figures and the typed characters of a while
RenderedText renderedTexts[RENDERED_TEXTS];
int nextRendered = 0;

uint32_t renderedHash(const Dc* dc, const char* text, int length) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint32_t value) { hash = (hash ^ value) * 16777619u; };
    mix(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dc->font)));
    mix(dc->textColour);
    mix(dc->bkColour);
    for (int i = 0; i < length; ++i) mix(static_cast<unsigned char>(text[i]));
    return hash;
}

// The pixels of text in the context's font and colours, made the first
// time; null for text that cannot be kept. Measured only then: the pixels
// are as wide as the text.
const QImage* renderedText(const Dc* dc, const char* text, int length, qreal ratio) {
    if (length == 0 || length > static_cast<int>(sizeof RenderedText::bytes) || ratio != std::floor(ratio))
        return nullptr;
    uint32_t hash = renderedHash(dc, text, length);
    for (const RenderedText& r : renderedTexts)
        if (r.hash == hash && r.length == length && r.font == dc->font && r.text == dc->textColour &&
            r.background == dc->bkColour && r.ratio == ratio &&
            std::memcmp(r.bytes, text, static_cast<size_t>(length)) == 0)
            return &r.pixels;
    // Only text whose ink stays in its cell is ever kept.
    QSize cell(textWidth(dc->font, text, length), dc->font->metrics.height);
    if (cell.isEmpty() || !inkStaysInCell(dc->font, text, length)) return nullptr;
    RenderedText& r = renderedTexts[nextRendered];
    nextRendered = (nextRendered + 1) % RENDERED_TEXTS;
    r = RenderedText{dc->font, dc->textColour, dc->bkColour, ratio, length, hash, {}, QImage()};
    std::memcpy(r.bytes, text, static_cast<size_t>(length));
    // Drawn in one image kept for all of them, and kept as a copy of its
    // pixels: an image painted on keeps the painter's engine and its
    // buffers for its life, and making an engine costs more than the copy.
    static QImage drawn;
    QSize pixels = cell * static_cast<int>(ratio);
    if (drawn.width() < pixels.width() || drawn.height() < pixels.height() || drawn.devicePixelRatio() != ratio) {
        drawn = QImage(pixels.expandedTo(drawn.size()), QImage::Format_RGB32);
        drawn.setDevicePixelRatio(ratio);
    }
    {
        QPainter painter(&drawn);
        painter.fillRect(QRect(QPoint(0, 0), cell), qcolour(dc->bkColour));
        setTextPen(painter, dc->textColour);
        drawText(painter, dc->font, 0, 0, text, length);
    }
    r.pixels = drawn.copy(QRect(QPoint(0, 0), pixels));
    return &r.pixels;
}

bool drawRenderedText(Dc* dc, QPainter& p, const QRect& cell, const char* text, int length) {
    if (dc->type != Dc::Type::Window || dc->bkMode != OPAQUE || cell.isEmpty()) return false;
    const QImage* pixels = renderedText(dc, text, length, dc->window->image.devicePixelRatio());
    if (!pixels) return false;
    p.drawImage(cell.topLeft(), *pixels);
    return true;
}

// The same between paints, with nothing of the cell clipped away, written
// straight into the image: what it covered is kept, so that the cell is
// shown only if it changed (drawKeptPixels). No painter is needed, nor a
// measure of text already kept.
bool drawKeptText(Dc* dc, int x, int y, const char* text, int length) {
    if (dc->type != Dc::Type::Window || dc->inPaint || dc->bkMode != OPAQUE) return false;
    Window* window = dc->window;
    if (!isLive(window) || !window->surface || window->image.isNull()) return false;
    qreal ratio = window->image.devicePixelRatio();
    const QImage* pixels = renderedText(dc, text, length, ratio);
    if (!pixels) return false;
    QRect cell(QPoint(x, y), pixels->size() / static_cast<int>(ratio));
    if (dc->clipped && !(dc->clipIsRect && dc->clipRect.contains(cell))) return false;
    if (!drawKeptPixels(window, cell, *pixels)) return false;
    showLater(window, cell);
    return true;
}

}  // namespace

void qtb::forgetRenderedText(const Font* font) {
    for (RenderedText& r : renderedTexts)
        if (r.font == font) r = RenderedText{};
}

bool textOut(Dc* dc, int x, int y, const char* text, int length) {
    if (!isLiveDc(dc)) return false;
    if (!text || length < 0) length = 0;
    if (drawKeptText(dc, x, y, text, length)) return true;
    const Font* font = dc->font;
    QRect cell(x, y, textWidth(font, text, length), font->metrics.height);
    OpPainter op(dc);
    if (!op.active()) return dc->type != Dc::Type::Printer;
    QRect reach = textReach(cell, font);
    QPainter& p = op.painter(reach);
    if (drawRenderedText(dc, p, cell, text, length)) {
        op.touch(cell);
        return true;
    }
    if (dc->bkMode == OPAQUE && cell.width() > 0) p.fillRect(cell, qcolour(dc->bkColour));
    // OEM glyphs stay within the cells from the first to the last that is
    // not blank, as a raster font's do: an antialiased edge reaching into a
    // blank drawn to clear a cell would outlive it (the game's arrow, which
    // ends in such a blank, left a dotted trail as it moved).
    if (font->oem && cell.width() > 0) {
        int first = 0, last = length - 1;
        while (first <= last && (text[first] == ' ' || text[first] == '\0')) first++;
        while (last >= first && (text[last] == ' ' || text[last] == '\0')) last--;
        int step = font->metrics.maxCharWidth;
        QRect glyphs(x + first * step, reach.top(), (last - first + 1) * step, reach.height());
        p.setClipRect(glyphs, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    setTextPen(p, dc->textColour);
    drawText(p, font, x, y, text, length);
    // Glyphs may reach a little past their advance.
    op.touch(cell.adjusted(-2, 0, 2, 0));
    return true;
}

int32_t tabbedTextOut(Dc* dc, int x, int y, const char* text, int length, int tabCount, const int* tabStops,
                      int tabOrigin) {
    if (!isLiveDc(dc)) return 0;
    if (!text || length < 0) length = 0;
    const Font* font = dc->font;
    TabStops tabs = makeTabStops(tabCount, tabStops, tabOrigin, font->metrics.aveCharWidth);

    // Measure first: the opaque background covers the tab gaps too.
    auto layOut = [&](QPainter* p) {
        int position = x;
        int start = 0;
        for (int i = 0; i <= length; ++i) {
            if (i < length && text[i] != '\t') continue;
            if (p) drawText(*p, font, position, y, text + start, i - start);
            position += textWidth(font, text + start, i - start);
            start = i + 1;
            if (i == length) break;
            position = nextTabStop(&tabs, position);
        }
        return position;
    };
    int width = layOut(nullptr) - x;

    OpPainter op(dc);
    if (op.active()) {
        QRect area(x, y, width, font->metrics.height);
        QPainter& p = op.painter(textReach(area, font));
        if (dc->bkMode == OPAQUE && width > 0) p.fillRect(area, qcolour(dc->bkColour));
        setTextPen(p, dc->textColour);
        layOut(&p);
        op.touch(area.adjusted(-2, 0, 2, 0));
    }
    return makeLong(static_cast<uint16_t>(width), static_cast<uint16_t>(font->metrics.height));
}

Size getTextExtent(Dc* dc, const char* text, int length) {
    if (!isLiveDc(dc)) return Size{0, 0};
    if (!text || length < 0) length = 0;
    return Size{textWidth(dc->font, text, length), dc->font->metrics.height};
}

bool getTextMetrics(Dc* dc, TextMetrics* metrics) {
    if (!isLiveDc(dc) || !metrics) return false;
    *metrics = dc->font->metrics;
    return true;
}

// ---------------------------------------------------------------------------
// Shapes.

bool rectangle(Dc* dc, int left, int top, int right, int bottom) {
    if (!isLiveDc(dc)) return false;
    OpPainter op(dc);
    if (!op.active()) return dc->type != Dc::Type::Printer;
    QRect area = fromRect(left, top, right, bottom);
    if (area.isEmpty()) return true;
    // The outline runs along the first and the last pixel of each side, a
    // wide pen centred on it.
    int w = dc->pen->width;
    int before = (w - 1) / 2;
    QRect outer(area.left() - before, area.top() - before, area.width() - 1 + w, area.height() - 1 + w);
    QPainter& p = op.painter(outer);
    p.fillRect(area, qcolour(dc->brush->colour));
    QColor pen = qcolour(dc->pen->colour);
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), pen);
    p.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), pen);
    p.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), pen);
    p.fillRect(QRect(outer.right() - w + 1, outer.top(), w, outer.height()), pen);
    op.touch(outer);
    return true;
}

void fillRect(Dc* dc, const Rect* rect, Brush* brush) {
    if (!isLiveDc(dc) || !rect || !isLiveBrush(brush)) return;
    OpPainter op(dc);
    if (!op.active()) return;
    QRect area = fromRect(rect->left, rect->top, rect->right, rect->bottom);
    op.painter(area).fillRect(area, qcolour(brush->colour));
    op.touch(area);
}

Point moveTo(Dc* dc, int x, int y) {
    if (!isLiveDc(dc)) return Point{0, 0};
    Point previous{dc->position.x(), dc->position.y()};
    dc->position = QPoint(x, y);
    return previous;
}

bool lineTo(Dc* dc, int x, int y) {
    if (!isLiveDc(dc)) return false;
    QPoint from = dc->position;
    QPoint to(x, y);
    dc->position = to;
    OpPainter op(dc);
    if (!op.active()) return dc->type != Dc::Type::Printer;
    if (from == to) return true;
    int w = dc->pen->width;
    int before = (w - 1) / 2;
    QColor colour = qcolour(dc->pen->colour);
    QRect band;
    // Straight lines cover the pixels from the start up to, not including, the end.
    if (from.y() == to.y()) {
        band = from.x() < to.x() ? QRect(from.x(), from.y() - before, to.x() - from.x(), w)
                                 : QRect(to.x() + 1, from.y() - before, from.x() - to.x(), w);
        op.painter(band).fillRect(band, colour);
    } else if (from.x() == to.x()) {
        band = from.y() < to.y() ? QRect(from.x() - before, from.y(), w, to.y() - from.y())
                                 : QRect(from.x() - before, to.y() + 1, w, from.y() - to.y());
        op.painter(band).fillRect(band, colour);
    } else {
        band = QRect(from, to).normalized().adjusted(-w, -w, w, w);
        QPen pen(colour, w);
        pen.setCapStyle(Qt::FlatCap);
        QPainter& p = op.painter(band);
        p.setPen(pen);
        p.drawLine(from, to);
    }
    op.touch(band);
    return true;
}

int excludeClipRect(Dc* dc, int left, int top, int right, int bottom) {
    if (!isLiveDc(dc)) return 0;
    if (!dc->clipped) {
        dc->clip = QRegion(-0x8000, -0x8000, 0x10000, 0x10000);
        dc->clipped = true;
    } else if (dc->clipIsRect) {
        dc->clip = QRegion(dc->clipRect);
    }
    dc->clipIsRect = false;
    dc->clip -= fromRect(left, top, right, bottom);
    if (dc->clip.isEmpty()) return 1;             // nothing left
    return dc->clip.rectCount() == 1 ? 2 : 3;     // a rectangle, or more
}

// ---------------------------------------------------------------------------
// Memory contexts and bitmaps.

Dc* createCompatibleDC(Dc*) {
    Dc* dc = newDc(Dc::Type::Memory, nullptr);
    dc->bitmap = stockBitmap();
    dc->bitmap->selected++;
    return dc;
}

bool deleteDC(Dc* dc) {
    if (!isLiveDc(dc)) return false;
    dc->pen->selected--;
    dc->brush->selected--;
    if (dc->bitmap) dc->bitmap->selected--;
    if (dc->type == Dc::Type::Printer) deletePrinterJob(dc);
    contexts.erase(std::find(contexts.begin(), contexts.end(), dc));
    if (spareContexts.size() < 8) {
        if (spareContexts.capacity() < 8) spareContexts.reserve(8);
        dc->clip = QRegion();
        dc->printer = nullptr;
        spareContexts.push_back(dc);
    } else {
        delete dc;
    }
    return true;
}

// A smooth scaled draw of 96 rows or more Qt hands to its thread pool,
// which the first frame would have to start: the target is drawn in bands
// of fewer rows, each clipped from the same draw, so the pixels are those
// of one draw.
static void drawSmoothly(QPainter& p, const QRect& target, const QImage& image, const QRectF& from, qreal deviceRatio) {
    constexpr int BAND_DEVICE_ROWS = 64;
    int rows = std::max(1, static_cast<int>(BAND_DEVICE_ROWS / deviceRatio));
    if (target.height() <= rows) {
        p.drawImage(QRectF(target), image, from);
        return;
    }
    for (int top = target.top(); top <= target.bottom(); top += rows) {
        p.save();
        p.setClipRect(QRect(target.left(), top, target.width(), std::min(rows, target.bottom() + 1 - top)), Qt::IntersectClip);
        p.drawImage(QRectF(target), image, from);
        p.restore();
    }
}

bool stretchBlt(Dc* dest, int x, int y, int width, int height, Dc* source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, uint32_t) {
    if (!isLiveDc(dest) || !isLiveDc(source)) return false;
    const QImage* image = sourceImage(source);
    if (!image) return false;
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return true;
    OpPainter op(dest);
    if (!op.active()) return dest->type != Dc::Type::Printer;
    qreal ratio = image->devicePixelRatio();
    QRectF from(sourceX * ratio, sourceY * ratio, sourceWidth * ratio, sourceHeight * ratio);
    QRect target = QRect(x, y, width, height).normalized();
    QPainter& p = op.painter(target);
    // Pictures keep hard pixel edges however far they are stretched, but a
    // whole picture shown larger than its pixels is drawn from its larger
    // drawing, when it has one, made smaller.
    Bitmap* bitmap = source->type == Dc::Type::Memory ? source->bitmap : nullptr;
    qreal deviceRatio = p.device()->devicePixelRatioF();
    bool detailed = bitmap && hasDrawing(bitmap->picture) && sourceX == 0 && sourceY == 0 &&
                    sourceWidth == image->width() && sourceHeight == image->height() &&
                    target.width() * deviceRatio > image->width();
    if (detailed) {
        int deviceSide = qRound(std::max(target.width(), target.height()) * deviceRatio);
        image = &drawingFor(bitmap, deviceSide);
        from = QRectF(image->rect());
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, detailed);
    QTransform kept = p.transform();
    p.translate(target.center() + QPointF(0.5, 0.5));
    p.scale(width < 0 ? -1 : 1, height < 0 ? -1 : 1);
    p.translate(-(target.center() + QPointF(0.5, 0.5)));
    if (detailed)
        drawSmoothly(p, target, *image, from, deviceRatio);
    else
        p.drawImage(QRectF(target), *image, from);
    p.setTransform(kept);
    op.touch(target);
    return true;
}

// ---------------------------------------------------------------------------
// Memory blocks.

void* allocateBlock(uint32_t size) { return std::malloc(size ? size : 1); }

void freeBlock(void* block) { std::free(block); }
