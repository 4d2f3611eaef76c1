// The fonts the program sees: the system font (the desktop's interface font,
// Latin-1), the OEM fixed font (DejaVu Sans Mono read through code page 437,
// one cell per byte), the dialog and printer fonts; their metrics, the
// dialog base units, and drawing single-byte text with them.
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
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

void drawOem(QPainter& painter, const Font* font, int x, int y, const char* text, int length) {
    const OemGlyphs& glyphs = oemGlyphs(font);
    int cell = font->metrics.maxCharWidth;
    int baseline = y + font->metrics.ascent;
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (int i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        QChar c(CP437_TO_UNICODE[b]);
        if (c == QChar(' ') || c == QChar(0)) continue;
        QPointF at(x + i * cell, baseline);
        if (glyphs.index[b] != 0) {
            indexes.append(glyphs.index[b]);
            positions.append(at);
        } else {
            painter.drawText(at, QString(c));  // another font has it
        }
    }
    if (indexes.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(font->raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace

Font* systemFont() {
    static Font* font = [] {
        QFont qfont = QGuiApplication::font();
        qfont.setPixelSize(systemPixelSize());
        return makeFont(qfont, false);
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
    fonts->emplace_back(pointSize, makeFont(qfont, false));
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
        width += font->fm->horizontalAdvance(QString::fromLatin1(text + start, i - start));
        if (i < length) width = (width / tabStep(font) + 1) * tabStep(font);
        start = i + 1;
    }
    return width;
}

void drawText(QPainter& painter, const Font* font, int x, int y, const char* text, int length) {
    if (length <= 0) return;
    painter.setFont(font->qfont);
    if (font->oem) {
        drawOem(painter, font, x, y, text, length);
        return;
    }
    int offset = 0;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\t') continue;
        QString run = QString::fromLatin1(text + start, i - start);
        if (!run.isEmpty()) painter.drawText(QPointF(x + offset, y + font->metrics.ascent), run);
        offset += font->fm->horizontalAdvance(run);
        if (i < length) offset = (offset / tabStep(font) + 1) * tabStep(font);
        start = i + 1;
    }
}

}  // namespace qtb

int32_t getDialogBaseUnits() { return qtb::baseUnitsOf(qtb::systemFont()); }
