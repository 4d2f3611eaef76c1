// The fonts the program sees: the system font (the desktop's interface font,
// Latin-1), the OEM fixed font (DejaVu Sans Mono read through code page 437,
// one cell per byte), the dialog and printer fonts; their metrics, the
// dialog base units, and drawing single-byte text with them.
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// The program's screens were laid out around a system font 16 pixels high
// (the opening screen's frame, the typing rows): a smaller desktop font is
// taken up to that height.
constexpr int SMALLEST_SYSTEM_HEIGHT = 16;
// The fixed font's cells against the system font: the keyboard picture and
// the finger pages (25 rows) must fit the window the dialog units give.
constexpr double OEM_TO_SYSTEM = 11.0 / 13.0;
constexpr int SMALLEST_OEM_PIXELS = 11;
constexpr double PRINTER_POINTS = 10.0;

double logicalDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// Fonts are sized in pixels: a point size would be read at the kept image's
// resolution, not the screen's.
int systemPixelSize() {
    static const int pixels = [] {
        QFont font = QGuiApplication::font();
        double size = font.pointSizeF() > 0 ? font.pointSizeF() * logicalDpi() / 72.0 : font.pixelSize();
        int chosen = std::max(1, static_cast<int>(std::lround(size)));
        font.setPixelSize(chosen);
        int height = QFontMetrics(font).height();
        if (height >= SMALLEST_SYSTEM_HEIGHT || height <= 0) return chosen;
        chosen = (chosen * SMALLEST_SYSTEM_HEIGHT + height - 1) / height;
        for (int tries = 0; tries < 4; ++tries, ++chosen) {
            font.setPixelSize(chosen);
            if (QFontMetrics(font).height() >= SMALLEST_SYSTEM_HEIGHT) break;
        }
        return chosen;
    }();
    return pixels;
}

struct OemGlyphs {
    quint32 index[256];
};

Font* makeFont(const QFont& qfont, bool oem) {
    auto* font = new Font{};
    font->qfont = qfont;
    font->oem = oem;
    font->fm = new QFontMetrics(qfont);
    const QFontMetrics& fm = *font->fm;
    TextMetrics& m = font->metrics;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - qfont.pixelSize());
    if (oem) {
        m.aveCharWidth = m.maxCharWidth = fm.horizontalAdvance(QChar('M'));
        m.externalLeading = 0;  // box-drawing rows must meet
        font->raw = QRawFont::fromFont(qfont);
    } else {
        // A little air between lines: the typing view puts a typed copy
        // right under each line.
        m.externalLeading = std::max(fm.leading(), (m.height + 4) / 8);
        m.aveCharWidth = fm.averageCharWidth();
        // The widest of the single-byte characters. The font's own maximum
        // counts glyphs far outside Latin-1; measuring all 190 costs start-up.
        int widest = 0;
        for (char16_t c : u"@MWmw%\u00C6\u00E6\u00BC\u00BD\u00BE\u00D0\u00DE")
            if (c) widest = std::max(widest, fm.horizontalAdvance(QChar(c)));
        m.maxCharWidth = widest;
    }
    return font;
}


const OemGlyphs& oemGlyphs(const Font* font) {
    static OemGlyphs glyphs = [font] {
        OemGlyphs g{};
        QString all;
        for (int b = 0; b < 256; ++b) all += QChar(CP437_TO_UNICODE[b]);
        QList<quint32> indexes = font->raw.glyphIndexesForString(all);
        for (int b = 0; b < 256 && b < indexes.size(); ++b)
            g.index[b] = font->raw.supportsCharacter(all[b]) ? indexes[b] : 0;
        return g;
    }();
    return glyphs;
}

int tabStep(const Font* font) { return std::max(1, 8 * font->metrics.aveCharWidth); }

}  // namespace

// What shaping gives each byte in a screen font, learnt the first time it
// is met, so that measuring and drawing a line while the user types shapes
// nothing. The font has no kerning or ligatures, and every advance is a
// whole pixel: a text measures as its characters add up, each is drawn
// where the text before it ends, and a line drawn whole looks exactly as
// the same line typed a character at a time. A byte with no plain glyph of
// its own (a control character, one another font draws) is drawn and
// measured alone by Qt.
struct TextCache {
    static constexpr int32_t UNKNOWN = INT32_MIN;
    static constexpr int32_t NOT_PLAIN = INT32_MIN + 1;
    quint32 glyph[256];
    int32_t advance[256];  // whole pixels, or NOT_PLAIN
    bool overhangs[256];   // the glyph's ink reaches past its own cell
    bool inCell[256];      // its ink stays within its advance and the font's height
    int32_t aloneWidth[256];  // bytes that are not plain: Qt's width of the character alone, -1 unknown
};

namespace {

// Glyph runs are drawn from here: QGlyphRun reads the arrays, copying
// nothing, and the one run object is kept (a new one costs an allocation).
constexpr int RUN_CHUNK = 256;
quint32 runGlyphs[RUN_CHUNK];
QPointF runPositions[RUN_CHUNK];

void drawGlyphs(QPainter& painter, const QRawFont& font, int count) {
    if (count <= 0) return;
    static auto* run = new QGlyphRun;  // kept for the program's life
    run->setRawFont(font);
    run->setRawData(runGlyphs, runPositions, count);
    painter.drawGlyphRun(QPointF(0, 0), *run);
}

TextCache* newTextCache() {
    auto* cache = new TextCache;
    std::fill(std::begin(cache->glyph), std::end(cache->glyph), 0u);
    std::fill(std::begin(cache->advance), std::end(cache->advance), TextCache::UNKNOWN);
    std::fill(std::begin(cache->overhangs), std::end(cache->overhangs), false);
    std::fill(std::begin(cache->aloneWidth), std::end(cache->aloneWidth), -1);
    return cache;
}

// As QFontMetrics rounds a width.
int roundedWidth(qreal width) { return static_cast<int>(std::lround(width)); }

bool plainByte(unsigned char b) { return (b >= 0x20 && b < 0x7F) || (b >= 0xA0 && b != 0xAD); }

// The byte's one glyph as Qt's layout shapes it alone, or false.
bool shapeByte(const Font* font, unsigned char b, quint32* glyph, qreal* width) {
    QTextLayout layout(QString(QChar(b)), font->qfont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return false;
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != font->raw) return false;
    const QList<quint32> indexes = runs[0].glyphIndexes();
    if (indexes.size() != 1 || indexes[0] == 0) return false;
    *glyph = indexes[0];
    *width = line.horizontalAdvance();
    return true;
}

int32_t byteAdvance(const Font* font, unsigned char b) {
    TextCache* cache = font->cache;
    if (cache->advance[b] != TextCache::UNKNOWN) return cache->advance[b];
    quint32 glyph = 0;
    qreal width = 0;
    if (plainByte(b) && shapeByte(font, b, &glyph, &width)) {
        cache->glyph[b] = glyph;
        cache->advance[b] = roundedWidth(width);
        QRectF ink = font->raw.boundingRect(glyph);
        cache->overhangs[b] = !ink.isEmpty() && (ink.left() < 0 || ink.right() > cache->advance[b]);
        int descent = font->metrics.height - font->metrics.ascent;
        cache->inCell[b] = !cache->overhangs[b] && (ink.isEmpty() || (ink.top() >= -font->metrics.ascent &&
                                                                     ink.bottom() <= descent));
    } else {
        cache->advance[b] = TextCache::NOT_PLAIN;
    }
    return cache->advance[b];
}

int aloneWidth(const Font* font, unsigned char b) {
    int32_t& known = font->cache->aloneWidth[b];
    if (known < 0) known = font->fm->horizontalAdvance(QString(QChar(b)));
    return known;
}

int byteWidth(const Font* font, unsigned char b) {
    int32_t advance = byteAdvance(font, b);
    return advance == TextCache::NOT_PLAIN ? aloneWidth(font, b) : advance;
}

int runWidth(const Font* font, const char* text, int length) {
    if (length <= 0) return 0;
    if (!font->cache) return font->fm->horizontalAdvance(QString::fromLatin1(text, length));
    int width = 0;
    for (int i = 0; i < length; ++i) width += byteWidth(font, static_cast<unsigned char>(text[i]));
    return width;
}

// A glyph whose ink leaves its cell [left, right) is drawn cut to the cell:
// a character typed next to it wipes its own cell first, and a line drawn
// whole must look the same. It is drawn on a kept scratch image and only its
// cell copied over, as a clip would cost allocations with every key.
struct CutGlyphs {
    QImage image;  // premultiplied, transparent but for the glyph being cut
    QPainter* painter = nullptr;
};

void drawCut(QPainter& painter, const Font* font, quint32 glyph, int left, int right, qreal baseline) {
    static auto* cut = new CutGlyphs;  // kept for the program's life
    const int margin = font->metrics.height;  // room for ink outside the cell
    const int wide = right - left + 2 * margin, tall = 4 * font->metrics.height;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (cut->image.isNull() || cut->image.devicePixelRatio() != ratio || cut->image.width() < std::ceil(wide * ratio) ||
        cut->image.height() < std::ceil(tall * ratio)) {
        if (cut->painter) cut->painter->end();
        delete cut->painter;
        int width = std::max(static_cast<int>(std::ceil(wide * ratio)), cut->image.width());
        int height = std::max(static_cast<int>(std::ceil(tall * ratio)), cut->image.height());
        cut->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        cut->image.setDevicePixelRatio(ratio);
        cut->painter = new QPainter(&cut->image);
    }
    QPainter& scratch = *cut->painter;
    QRect area(0, 0, wide, tall);
    scratch.setCompositionMode(QPainter::CompositionMode_Source);
    scratch.fillRect(area, Qt::transparent);
    scratch.setCompositionMode(QPainter::CompositionMode_SourceOver);
    scratch.setPen(painter.pen());
    runGlyphs[0] = glyph;
    runPositions[0] = QPointF(margin, 2 * font->metrics.height);
    drawGlyphs(scratch, font->raw, 1);
    int top = static_cast<int>(std::floor(baseline)) - 2 * font->metrics.height;
    QRectF source(margin * ratio, 0, (right - left) * ratio, tall * ratio);
    painter.drawImage(QRectF(left, top, right - left, tall), cut->image, source);
}

// Keeps what is drawn next to the cell [left, right).
void clipToCell(QPainter& painter, const Font* font, qreal left, qreal right, qreal baseline) {
    qreal tall = 2.0 * font->metrics.height;  // accents and all: only the sides are cut
    QRect own = QRectF(left, baseline - tall, right - left, 2 * tall).toAlignedRect();
    // Intersected here: the kept painter's own intersection is not to be
    // trusted (see unclip).
    if (painter.hasClipping())
        painter.setClipRegion(painter.clipRegion() & own);
    else
        painter.setClipRect(own);
}

// Draws one run without tabs; returns its advance in pixels. On raster
// images the learnt glyphs go out at whole pixels, as runWidth measures
// them; anything else through Qt's layout.
int drawRun(QPainter& painter, const Font* font, qreal x, qreal baseline, const char* text, int length) {
    if (length <= 0) return 0;
    bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (!raster || !font->cache) {
        QString run = QString::fromLatin1(text, length);
        painter.setFont(font->qfont);
        painter.drawText(QPointF(x, baseline), run);
        return font->fm->horizontalAdvance(run);
    }
    const TextCache* cache = font->cache;
    int pen = 0;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        int left = pen;
        pen += byteWidth(font, b);
        bool plain = cache->advance[b] != TextCache::NOT_PLAIN;
        if (plain && !cache->overhangs[b]) {
            runGlyphs[count] = cache->glyph[b];
            runPositions[count] = QPointF(x + left, baseline);
            if (++count == RUN_CHUNK) {
                drawGlyphs(painter, font->raw, count);
                count = 0;
            }
            continue;
        }
        drawGlyphs(painter, font->raw, count);
        count = 0;
        if (plain) {
            drawCut(painter, font, cache->glyph[b], static_cast<int>(x) + left, static_cast<int>(x) + pen, baseline);
        } else {
            // Rare (a control character, or one only another font has):
            // cut by a clip.
            painter.save();
            clipToCell(painter, font, x + left, x + pen, baseline);
            painter.setFont(font->qfont);
            painter.drawText(QPointF(x + left, baseline), QString(QChar(b)));
            painter.restore();
        }
    }
    drawGlyphs(painter, font->raw, count);
    return pen;
}

void drawOem(QPainter& painter, const Font* font, int x, int y, const char* text, int length) {
    const OemGlyphs& glyphs = oemGlyphs(font);
    int cell = font->metrics.maxCharWidth;
    int baseline = y + font->metrics.ascent;
    int count = 0;
    auto flush = [&] {
        if (count == 0) return;
        drawGlyphs(painter, font->raw, count);
        count = 0;
    };
    for (int i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        QChar c(CP437_TO_UNICODE[b]);
        if (c == QChar(' ') || c == QChar(0)) continue;
        QPointF at(x + i * cell, baseline);
        if (glyphs.index[b] != 0) {
            runGlyphs[count] = glyphs.index[b];
            runPositions[count] = at;
            if (++count == RUN_CHUNK) flush();
        } else {
            painter.setFont(font->qfont);
            painter.drawText(at, QString(c));  // another font has it
        }
    }
    flush();
}

Font* makeScreenFont(const QFont& given) {
    // The program draws a line whole in a paint and a character at a time
    // as it is typed, each at the width of the text before it: without
    // kerning the two come out as the same pixels.
    QFont qfont = given;
    qfont.setKerning(false);
    // Nor ligatures: "fi" typed as two keys is two characters.
    qfont.setStyleStrategy(QFont::StyleStrategy(qfont.styleStrategy() | QFont::PreferNoShaping));
    Font* font = makeFont(qfont, false);
    font->raw = QRawFont::fromFont(qfont);
    if (font->raw.isValid()) font->cache = newTextCache();
    return font;
}

}  // namespace

Font* systemFont() {
    static Font* font = [] {
        QFont qfont = QGuiApplication::font();
        qfont.setPixelSize(systemPixelSize());
        // The typing view draws each typed key where the text before it
        // ends: a kerned pair ("To", "AV") would end short, and the next
        // key's blanks would wipe part of the glyph before it.
        qfont.setKerning(false);
        return makeScreenFont(qfont);
    }();
    return font;
}

Font* oemFont() {
    static Font* font = [] {
        QFont qfont(QStringLiteral("DejaVu Sans Mono"));
        qfont.setStyleHint(QFont::TypeWriter);
        qfont.setFixedPitch(true);
        qfont.setKerning(false);
        qfont.setPixelSize(std::max(SMALLEST_OEM_PIXELS, static_cast<int>(std::lround(systemPixelSize() * OEM_TO_SYSTEM))));
        return makeFont(qfont, true);
    }();
    return font;
}

Font* dialogFont(const char*, int pointSize) {
    // "Helv" 8 and its kind stand for the desktop's dialog font: the system
    // font at 8 points, scaled for other sizes.
    if (pointSize <= 0 || pointSize == 8) return systemFont();
    static auto* fonts = new std::vector<std::pair<int, Font*>>;  // never freed, like the stock fonts
    for (auto& entry : *fonts)
        if (entry.first == pointSize) return entry.second;
    QFont qfont = systemFont()->qfont;
    qfont.setPixelSize(std::max(6, static_cast<int>(std::lround(systemPixelSize() * pointSize / 8.0))));
    fonts->emplace_back(pointSize, makeScreenFont(qfont));
    return fonts->back().second;
}

Font* newPrinterFont(int dotsPerInch) {
    QFont qfont = systemFont()->qfont;
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(PRINTER_POINTS * dotsPerInch / 72.0))));
    return makeFont(qfont, false);
}

void deleteFontObject(Font* font) {
    if (!font) return;
    forgetRenderedText(font);
    delete font->fm;
    delete font->cache;
    delete font;
}

int32_t baseUnitsOf(const Font* font) {
    // As the classic system computes them: the average width of the 52
    // letters, rounded, and the character height.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int horizontal = (font->fm->horizontalAdvance(letters) + 26) / 52;
    return makeLong(static_cast<uint16_t>(horizontal), static_cast<uint16_t>(font->metrics.height));
}

QString latin1(const char* text) { return QString::fromLatin1(text ? text : ""); }

std::string bytesOf(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) bytes.push_back(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

QString decodeText(const Font* font, const char* text, int length) {
    if (!font->oem) return QString::fromLatin1(text, length);
    QString decoded;
    decoded.reserve(length);
    for (int i = 0; i < length; ++i) decoded += QChar(CP437_TO_UNICODE[static_cast<unsigned char>(text[i])]);
    return decoded;
}

// Tabs in plain text move to the next stop of 8 average characters from the
// start of the text, so a line with tabs measures as it is drawn.
int textWidth(const Font* font, const char* text, int length) {
    if (length <= 0) return 0;
    if (font->oem) return length * font->metrics.maxCharWidth;
    int width = 0;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\t') continue;
        width += runWidth(font, text + start, i - start);
        if (i < length) width = (width / tabStep(font) + 1) * tabStep(font);
        start = i + 1;
    }
    return width;
}

bool inkStaysInCell(const Font* font, const char* text, int length) {
    if (font->oem || !font->cache) return false;
    for (int i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b > 0x7E || byteAdvance(font, b) == TextCache::NOT_PLAIN || !font->cache->inCell[b])
            return false;
    }
    return true;
}

void drawText(QPainter& painter, const Font* font, int x, int y, const char* text, int length) {
    if (length <= 0) return;
    if (font->oem) {
        drawOem(painter, font, x, y, text, length);
        return;
    }
    int offset = 0;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\t') continue;
        offset += drawRun(painter, font, x + offset, y + font->metrics.ascent, text + start, i - start);
        if (i < length) offset = (offset / tabStep(font) + 1) * tabStep(font);
        start = i + 1;
    }
}

}  // namespace qtb

int32_t getDialogBaseUnits() { return qtb::baseUnitsOf(qtb::systemFont()); }
