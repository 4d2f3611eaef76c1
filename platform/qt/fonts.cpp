// The fonts the program sees: the system font (the desktop's interface font,
// Latin-1), the OEM fixed font (DejaVu Sans Mono read through code page 437,
// one cell per byte), the dialog and printer fonts; their metrics, the
// dialog base units, and drawing single-byte text with them.
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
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

// Screen text is laid out as the program's first platform laid it out: each
// byte has a whole-pixel advance of its own, a string is as wide as the sum
// of its bytes, and each glyph stands at the sum of the advances before it,
// with no kerning and no fractional pen positions. So a line drawn in one go
// and the same line drawn key by key at the widths of what was typed before
// give the same pixels, and measuring and drawing while the user types
// shapes nothing. Each byte's advance and glyph are learnt when first met.
struct TextCache {
    static constexpr int16_t UNKNOWN = INT16_MIN;
    int16_t advance[256];  // whole pixels
    // The font's own glyph for the byte; 0 when Qt draws the byte alone (a
    // control character, or a character only another font has).
    quint32 glyph[256];
    // How far right of its pen position the glyph's ink may reach, pixels.
    int16_t reach[256];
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
    std::fill(std::begin(cache->advance), std::end(cache->advance), TextCache::UNKNOWN);
    std::fill(std::begin(cache->glyph), std::end(cache->glyph), 0u);
    std::fill(std::begin(cache->reach), std::end(cache->reach), int16_t{0});
    return cache;
}

bool plainByte(unsigned char b) { return (b >= 0x20 && b < 0x7F) || (b >= 0xA0 && b != 0xAD); }

// The byte's advance in whole pixels, as Qt rounds a lone character's.
int byteAdvance(const Font* font, unsigned char b) {
    TextCache* cache = font->cache;
    if (cache->advance[b] != TextCache::UNKNOWN) return cache->advance[b];
    QChar c(static_cast<char16_t>(b));
    if (plainByte(b) && font->raw.supportsCharacter(c)) {
        QList<quint32> indexes = font->raw.glyphIndexesForString(QString(c));
        if (indexes.size() == 1) cache->glyph[b] = indexes[0];
    }
    int advance = std::clamp(font->fm->horizontalAdvance(QString(c)), 0, 1000);
    // A byte Qt draws alone may come from any font: it is always cut.
    int reach = cache->glyph[b] != 0 ? static_cast<int>(std::ceil(font->raw.boundingRect(cache->glyph[b]).right()))
                                     : advance + 1;
    cache->reach[b] = static_cast<int16_t>(std::clamp(reach, advance, 2000));
    cache->advance[b] = static_cast<int16_t>(advance);
    return cache->advance[b];
}

int runWidth(const Font* font, const char* text, int length) {
    if (length <= 0) return 0;
    if (!font->cache) return font->fm->horizontalAdvance(QString::fromLatin1(text, length));
    int width = 0;
    for (int i = 0; i < length; ++i) width += byteAdvance(font, static_cast<unsigned char>(text[i]));
    return width;
}

// Draws one run without tabs, each glyph at the whole-pixel sum of the
// advances before it; returns the run's advance. A glyph whose ink reaches
// past its advance (the hook of an f) is cut at the end of its cell, as the
// next typed character's background would cut it: so the line looks the
// same typed key by key as drawn in one go.
int drawRun(QPainter& painter, const Font* font, int x, int baseline, const char* text, int length) {
    if (length <= 0) return 0;
    if (!font->cache) {
        QString run = QString::fromLatin1(text, length);
        painter.setFont(font->qfont);
        painter.drawText(QPointF(x, baseline), run);
        return font->fm->horizontalAdvance(run);
    }
    const TextCache* cache = font->cache;
    const int tall = 4 * font->metrics.height;
    int pen = x;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        int advance = byteAdvance(font, b);
        bool cut = cache->reach[b] > advance;
        if (cut) {
            drawGlyphs(painter, font->raw, count);
            count = 0;
            painter.save();
            QRect cell(pen - tall, baseline - tall, tall + advance, 2 * tall);
            painter.setClipRect(cell, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        if (cache->glyph[b] != 0) {
            runGlyphs[count] = cache->glyph[b];
            runPositions[count] = QPointF(pen, baseline);
            if (++count == RUN_CHUNK || cut) {
                drawGlyphs(painter, font->raw, count);
                count = 0;
            }
        } else {
            drawGlyphs(painter, font->raw, count);
            count = 0;
            painter.setFont(font->qfont);
            painter.drawText(QPointF(pen, baseline), QString(QChar(static_cast<char16_t>(b))));
        }
        if (cut) painter.restore();
        pen += advance;
    }
    drawGlyphs(painter, font->raw, count);
    return pen - x;
}

void drawOem(QPainter& painter, const Font* font, int x, int y, const char* text, int length) {
    const OemGlyphs& glyphs = oemGlyphs(font);
    int cell = font->metrics.maxCharWidth;
    int baseline = y + font->metrics.ascent;
    int count = 0;
    auto flush = [&] {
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

Font* makeScreenFont(const QFont& qfont) {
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
