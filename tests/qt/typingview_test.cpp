// The typing view on the Qt offscreen platform with the real program: a
// line typed in part shows its grey copy below it, and the caret sits under
// the next character. The screen is saved as typingview.png to look at.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "platform/qt/qttesting.h"
#include "shell/paint.h"

namespace {

int channelMin(QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}); }
int channelMax(QRgb pixel) { return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}); }

QRgb at(const QImage& image, int x, int y) {
    qreal ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

struct Ink {
    int darkest = 255;  // the lowest channel value met
    int pixels = 0;     // pixels that are not white
};

Ink inkIn(const QImage& image, int left, int top, int right, int bottom) {
    Ink ink;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) {
            QRgb pixel = at(image, x, y);
            ink.darkest = std::min(ink.darkest, channelMin(pixel));
            if (channelMin(pixel) < 240) ink.pixels++;
        }
    return ink;
}

const char* const LINE = "The quick brown fox jumps over the lazy dog";
const char* const TYPED = "The qu";

void showPracticeLine() {
    resetTextPosition();
    clearTextCounts();
    practiceText.lines[0][0] = '\0';
    for (const char* p = LINE; *p; p++) addTextChar(practiceText.lines[0], 7, *p);
    practiceText.lineCount = 1;
    endOfText = 0;
    escPressed = 0;
    DisplayState = STATE_WARMUP;
    invalidateAll();
}

TEST(TypingViewQt, ATypedLineShowsItsGreyCopyAndTheCaretUnderTheNextCharacter) {
    QImage kept, screen;
    int caretLeft = 0, caretTop = 0, nextWidth = 0;
    bool typedAll = false;

    qttesting::onIdle([&] {
        showPracticeLine();
        qttesting::onIdle([&] {
            // Keys typed into the main window, as the user types them.
            // The offscreen platform activates no window by itself; the
            // focus brings the caret.
            QWidget* frame = qttesting::frameWidget(mainWindow);
            QApplication::setActiveWindow(frame);
            qttesting::clientWidget(mainWindow)->setFocus();
            for (const char* p = TYPED; *p; p++) {
                postMessage(mainWindow, WM_CHAR, static_cast<unsigned char>(*p), 0);
            }
            qttesting::onIdle([&] {
                typedAll = practiceText.typedOnLine == static_cast<int16_t>(strlen(TYPED));
                Dc* dc = getDC(mainWindow);
                nextWidth = getTextExtent(dc, LINE + strlen(TYPED), 1).cx;
                releaseDC(mainWindow, dc);
                caretLeft = caretX;
                caretTop = caretY;
                kept = qttesting::keptImage(mainWindow);
                screen = qttesting::clientWidget(mainWindow)->grab().toImage();
                screen.save("typingview.png");
                postMessage(mainWindow, WM_CLOSE, 0, 0);
            });
        });
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);

    ASSERT_TRUE(typedAll);
    ASSERT_FALSE(kept.isNull());
    const int row = lineHeight;
    ASSERT_GT(caretLeft, 0);
    EXPECT_EQ(caretTop, row);

    // The practice line in black, the next character starting at the caret.
    EXPECT_LT(inkIn(kept, 0, 0, caretLeft, row).darkest, 60);
    EXPECT_GT(inkIn(kept, caretLeft, 0, caretLeft + nextWidth, row).pixels, 0);
    // The typed copy below it in grey, never black, and nothing after it.
    Ink copy = inkIn(kept, 0, row, caretLeft, 2 * row);
    EXPECT_GT(copy.pixels, 10);
    EXPECT_GE(copy.darkest, 100);
    EXPECT_LE(copy.darkest, 180);
    EXPECT_EQ(inkIn(kept, caretLeft + 1, row, caretLeft + 200, 2 * row).pixels, 0);

    // The caret: a 10 x 2 bar just below the typed row, under the next
    // character, drawn on the screen but not into the kept pixels.
    Ink caret = inkIn(screen, caretLeft, 2 * row, caretLeft + 10, 2 * row + 2);
    EXPECT_EQ(caret.pixels, 20);
    EXPECT_LT(caret.darkest, 30);
    EXPECT_EQ(inkIn(kept, caretLeft, 2 * row, caretLeft + 10, 2 * row + 2).pixels, 0);
    EXPECT_EQ(channelMax(at(screen, caretLeft + 12, 2 * row)), 255);
}

// A Linefeed key (Qt names no key for it: it comes as key 10 with the text
// "\n") and Ctrl+J both type character 10: a wrong key like any other, and
// every key after it lands where it belongs.
TEST(TypingViewQt, ALinefeedIsAWrongKeyAndMovesNoKeyAfterIt) {
    int16_t typed = -1, mistakes = -1, correct = -1;
    qttesting::onIdle([&] {
        showPracticeLine();
        qttesting::onIdle([&] {
            QWidget* frame = qttesting::frameWidget(mainWindow);
            QApplication::setActiveWindow(frame);
            QWidget* client = qttesting::clientWidget(mainWindow);
            client->setFocus();
            auto key = [client](int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
                QApplication::sendEvent(client, &press);
            };
            const QString first = "The q";
            for (QChar c : first) key(Qt::Key_unknown, QString(c));
            key(0x0a, QStringLiteral("\n"));
            for (QChar c : QString("uick")) key(Qt::Key_unknown, QString(c));
            key(Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
            for (QChar c : QString(" brown")) key(Qt::Key_unknown, QString(c));
            qttesting::onIdle([&] {
                typed = practiceText.typedOnLine;
                mistakes = mistakeCount;
                correct = correctChars;
                postMessage(mainWindow, WM_CLOSE, 0, 0);
            });
        });
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    EXPECT_EQ(typed, 15) << "\"The quick brown\" typed, nothing lost or moved";
    EXPECT_EQ(correct, 15);
    EXPECT_EQ(mistakes, 2) << "each character 10 a wrong key";
}

// Words whose letter pairs a proportional font tucks together ("To", "Wa",
// "AV"): each key draws its character where the text before it ends, over
// four blanks that wipe the cell, so a narrower pair would cut into the glyph
// typed before. The grey copy drawn key by key must show every glyph whole,
// as a full repaint of the same line does.
TEST(TypingViewQt, KeysTypedOneByOneDrawTheCopyAsAFullRepaintDoes) {
    const char* const PAIRS = "Tomorrow AVAWAY Wave To Ty";
    QImage typed, repainted;
    int copyWidth = 0;
    bool typedAll = false;

    qttesting::onIdle([&] {
        resetTextPosition();
        clearTextCounts();
        practiceText.lines[0][0] = '\0';
        for (const char* p = PAIRS; *p; p++) addTextChar(practiceText.lines[0], 7, *p);
        practiceText.lineCount = 1;
        endOfText = 0;
        escPressed = 0;
        DisplayState = STATE_WARMUP;
        invalidateAll();
        qttesting::onIdle([&] {
            for (const char* p = PAIRS; p[1]; p++)  // all but the last, so the text does not end
                postMessage(mainWindow, WM_CHAR, static_cast<unsigned char>(*p), 0);
            qttesting::onIdle([&] {
                typedAll = practiceText.typedOnLine == static_cast<int16_t>(strlen(PAIRS) - 1);
                copyWidth = caretX;
                typed = qttesting::keptImage(mainWindow).copy();
                invalidateRect(mainWindow, nullptr, true);
                updateWindow(mainWindow);
                repainted = qttesting::keptImage(mainWindow).copy();
                postMessage(mainWindow, WM_CLOSE, 0, 0);
            });
        });
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);

    ASSERT_TRUE(typedAll);
    ASSERT_FALSE(typed.isNull());
    ASSERT_EQ(typed.size(), repainted.size());
    // A glyph cut short leaves white where the repaint has grey ink; a glyph
    // placed a fraction of a pixel aside only shades its edges a little.
    int cut = 0;
    for (int y = lineHeight; y < 2 * lineHeight; y++)
        for (int x = 0; x < copyWidth; x++)
            if (channelMin(at(typed, x, y)) - channelMin(at(repainted, x, y)) > 80) cut++;
    EXPECT_EQ(cut, 0) << "pixels of the typed copy wiped by the next key";
}

}  // namespace
