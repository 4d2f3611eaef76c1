// Paints and shown pixels on the Qt backend: drawing outside a paint shows
// at once and raises no paint message, a paint is clipped to what was
// invalid, scrolling moves the kept pixels and invalidates the uncovered
// strip, and a resize repaints the whole client area.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/qt/keycap.h"
#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

constexpr QRgb WHITE = 0xFFFFFF;
constexpr QRgb RED = 0xFF0000;
constexpr QRgb BLUE = 0x0000FF;

void fill(Dc* dc, int left, int top, int right, int bottom, Colour colour) {
    Brush* brush = createSolidBrush(colour);
    Rect rect{left, top, right, bottom};
    fillRect(dc, &rect, brush);
    deleteBrush(brush);
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override { window = openTestWindow(200, 150); }
    void TearDown() override { closeTestWindow(window); }
    Window* window = nullptr;
};

TEST_F(PaintTest, DrawingOutsideAPaintShowsWithoutAPaintMessage) {
    int paints = qttesting::paintMessages(window);
    EXPECT_GE(paints, 1) << "a shown window gets its first paint";
    Dc* dc = getDC(window);
    fill(dc, 10, 10, 20, 20, rgb(255, 0, 0));
    textOut(dc, 40, 10, "Klavio", 6);
    releaseDC(window, dc);
    qttesting::pumpUntilIdle();

    EXPECT_EQ(qttesting::paintMessages(window), paints);
    EXPECT_EQ(countOf(WM_PAINT), 0);
    QImage screen = shown(window);
    EXPECT_EQ(pixelAt(screen, 15, 15), RED);
    EXPECT_EQ(pixelAt(screen, 20, 20), WHITE) << "right and bottom edges are exclusive";
    EXPECT_EQ(pixelAt(qttesting::keptImage(window), 15, 15), RED);
    bool text = false;
    for (int x = 40; x < 90 && !text; ++x)
        for (int y = 10; y < 25 && !text; ++y) text = pixelAt(screen, x, y) != WHITE;
    EXPECT_TRUE(text);
}

TEST_F(PaintTest, APaintIsClippedToTheInvalidRegion) {
    Dc* dc = getDC(window);
    fill(dc, 10, 10, 20, 20, rgb(255, 0, 0));
    releaseDC(window, dc);
    // Painted here rather than by the window's own procedure, which only
    // reports its box: the whole client area in blue.
    Rect invalid{30, 30, 40, 45};
    invalidateRect(window, &invalid, false);
    PaintInfo paint{};
    Dc* painting = beginPaint(window, &paint);
    EXPECT_EQ(paint.paintRect.left, 30);
    EXPECT_EQ(paint.paintRect.top, 30);
    EXPECT_EQ(paint.paintRect.right, 40);
    EXPECT_EQ(paint.paintRect.bottom, 45);
    fill(painting, 0, 0, 200, 150, rgb(0, 0, 255));
    endPaint(window, &paint);
    qttesting::pumpUntilIdle();

    QImage screen = shown(window);
    EXPECT_EQ(pixelAt(screen, 35, 35), BLUE);
    EXPECT_EQ(pixelAt(screen, 15, 15), RED) << "outside the invalid region";
    EXPECT_EQ(pixelAt(screen, 45, 35), WHITE);
    EXPECT_EQ(countOf(WM_PAINT), 0) << "beginPaint validated the region";
}

// The main window draws its status bar, then shuts that strip out of the
// clip: what the paint erased and drew there before must reach the screen.
TEST_F(PaintTest, APaintShowsWhatItDrewBeforeExcludingPartOfItsClip) {
    PaintEvents repainted(qttesting::clientWidget(window));
    invalidateRect(window, nullptr, true);
    PaintInfo paint{};
    Dc* painting = beginPaint(window, &paint);
    fill(painting, 0, 130, 200, 150, rgb(0, 0, 255));
    excludeClipRect(painting, 0, 120, 200, 150);
    fill(painting, 0, 0, 200, 150, rgb(255, 0, 0));
    endPaint(window, &paint);
    qttesting::pumpUntilIdle();

    EXPECT_TRUE(repainted.region.contains(QPoint(10, 110))) << "drawn inside the clip";
    EXPECT_TRUE(repainted.region.contains(QPoint(10, 125))) << "erased, then shut out";
    EXPECT_TRUE(repainted.region.contains(QPoint(10, 140))) << "drawn before it was shut out";
    QImage screen = shown(window);
    EXPECT_EQ(pixelAt(screen, 10, 110), RED);
    EXPECT_EQ(pixelAt(screen, 10, 125), WHITE);
    EXPECT_EQ(pixelAt(screen, 10, 140), BLUE);
}

TEST_F(PaintTest, InvalidatingRaisesOnePaintOfThatRegion) {
    Rect first{5, 5, 15, 15};
    Rect second{50, 60, 70, 80};
    invalidateRect(window, &first, true);
    invalidateRect(window, &second, true);
    qttesting::pumpUntilIdle();
    EXPECT_EQ(countOf(WM_PAINT), 1);
    EXPECT_EQ(lastPaintRect().left, 5);
    EXPECT_EQ(lastPaintRect().top, 5);
    EXPECT_EQ(lastPaintRect().right, 70);
    EXPECT_EQ(lastPaintRect().bottom, 80);
}

TEST_F(PaintTest, ScrollingMovesPixelsAndInvalidatesOnlyTheUncoveredStrip) {
    Dc* dc = getDC(window);
    fill(dc, 10, 30, 20, 40, rgb(255, 0, 0));
    releaseDC(window, dc);
    Rect area{0, 0, 200, 120};
    scrollWindow(window, 0, -20, &area, &area);
    qttesting::pumpUntilIdle();

    QImage screen = shown(window);
    EXPECT_EQ(pixelAt(screen, 15, 15), RED);
    EXPECT_EQ(pixelAt(screen, 15, 35), WHITE);
    EXPECT_EQ(countOf(WM_PAINT), 1);
    EXPECT_EQ(lastPaintRect().top, 100);
    EXPECT_EQ(lastPaintRect().bottom, 120);
    EXPECT_EQ(lastPaintRect().left, 0);
    EXPECT_EQ(lastPaintRect().right, 200);
}

TEST_F(PaintTest, ResizingReportsTheSizeAndRepaintsEverything) {
    qttesting::frameWidget(window)->resize(260, 190);
    qttesting::pumpUntilIdle();
    Rect client{};
    getClientRect(window, &client);
    ASSERT_GT(countOf(WM_SIZE), 0);
    LParam size = 0;
    for (const Received& r : received())
        if (r.message == WM_SIZE) size = r.lParam;
    EXPECT_EQ(lowWord(size), client.right);
    EXPECT_EQ(highWord(size), client.bottom);
    EXPECT_EQ(countOf(WM_PAINT), 1);
    EXPECT_EQ(lastPaintRect().right, client.right);
    EXPECT_EQ(lastPaintRect().bottom, client.bottom);
}

TEST_F(PaintTest, ShapesFollowTheClassicPixelRules) {
    Dc* dc = getDC(window);
    Pen* pen = createPen(PS_SOLID, 3, rgb(0, 0, 255));
    Pen* old = selectPen(dc, pen);
    Brush* brush = createSolidBrush(rgb(255, 0, 0));
    Brush* oldBrush = selectBrush(dc, brush);
    rectangle(dc, 20, 20, 60, 50);  // a 3-pixel outline centred on the edge pixels
    selectPen(dc, old);
    moveTo(dc, 100, 10);
    lineTo(dc, 140, 10);            // the end pixel stays out
    selectBrush(dc, oldBrush);
    EXPECT_FALSE(deletePen(old)) << "the stock pen";
    releaseDC(window, dc);
    EXPECT_TRUE(deletePen(pen));
    EXPECT_TRUE(deleteBrush(brush));
    EXPECT_FALSE(deleteBrush(brush)) << "already gone";
    qttesting::pumpUntilIdle();

    QImage screen = shown(window);
    struct Expect {
        int x, y;
        QRgb colour;
    };
    const Expect expected[] = {
        {18, 30, WHITE}, {19, 30, BLUE}, {21, 30, BLUE}, {22, 30, RED},  // left edge: 19..21
        {57, 30, RED},   {58, 30, BLUE}, {60, 30, BLUE}, {61, 30, WHITE},  // right edge: 58..60
        {40, 19, BLUE},  {40, 18, WHITE}, {40, 50, BLUE}, {40, 51, WHITE},
        {100, 10, 0},    {139, 10, 0},   {140, 10, WHITE},
    };
    for (const Expect& e : expected) EXPECT_EQ(pixelAt(screen, e.x, e.y), e.colour) << e.x << "," << e.y;
}

// Text drawn outside a paint is handed to the window system only where its
// pixels changed: the status bar's figures are drawn after every key over
// the blanks that wipe them, and when the figure is the same the screen
// already shows it. Whatever else is drawn, or where the caret moves, is
// handed as it always was.
TEST_F(PaintTest, TextDrawnBackToTheSamePixelsIsNotHandedAgain) {
    auto drawFigure = [&](const char* figure) {
        Dc* dc = getDC(window);
        setBkMode(dc, OPAQUE);
        setBkColour(dc, rgb(192, 192, 192));
        setTextColour(dc, rgb(64, 64, 64));
        textOut(dc, 100, 80, "     ", 5);
        int width = getTextExtent(dc, figure, static_cast<int>(std::strlen(figure))).cx;
        textOut(dc, 150 - width, 80, figure, static_cast<int>(std::strlen(figure)));
        releaseDC(window, dc);
    };
    const QRect pane(90, 70, 70, 40);
    struct Case {
        const char* name;
        std::function<void()> act;
        bool handed;
    };
    const Case cases[] = {
        {"the same figure again", [&] { drawFigure("17 wpm"); }, false},
        {"another figure", [&] { drawFigure("18 wpm"); }, true},
        {"the same again, and a fill elsewhere", [&] {
             drawFigure("18 wpm");
             Dc* dc = getDC(window);
             fill(dc, 10, 10, 20, 20, rgb(255, 0, 0));
             releaseDC(window, dc);
         }, true},
        {"the same again, twice over", [&] { drawFigure("18 wpm"); drawFigure("18 wpm"); }, false},
        {"another and back within one turn", [&] { drawFigure("9 wpm"); drawFigure("18 wpm"); }, false},
    };
    drawFigure("17 wpm");
    qttesting::pumpUntilIdle();
    qttesting::takeHandedRegion(window);
    for (const Case& c : cases) {
        qttesting::pumpUntilIdle();
        qttesting::takeHandedRegion(window);
        QImage before = qttesting::keptImage(window).copy();
        c.act();
        qttesting::pumpUntilIdle();
        QRegion handed = qttesting::takeHandedRegion(window);
        EXPECT_EQ(handed.intersects(pane), c.handed) << c.name;
        if (!c.handed) {
            EXPECT_EQ(qttesting::keptImage(window), before) << c.name;
        }
    }

    // The caret's move is shown, over pixels that did not change.
    createCaret(window, nullptr, 2, 16);
    setCaretPos(60, 60);
    showCaret(window);
    qttesting::pumpUntilIdle();
    qttesting::takeHandedRegion(window);
    setCaretPos(120, 81);
    drawFigure("18 wpm");
    qttesting::pumpUntilIdle();
    EXPECT_TRUE(qttesting::takeHandedRegion(window).contains(QPoint(121, 85)));
    destroyCaret();
}

// The caret turns over the pixels under it (each colour to its opposite)
// on what the window system is handed and on a full render alike, and
// nowhere else; a paint of part of it turns over that part only, leaving
// the rest as shown.
TEST_F(PaintTest, TheCaretTurnsOverExactlyThePixelsUnderIt) {
    QStyleHints* hints = QGuiApplication::styleHints();
    int flash = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);  // no blink: the caret stays on
    Dc* dc = getDC(window);
    fill(dc, 50, 40, 60, 80, rgb(255, 0, 0));
    releaseDC(window, dc);
    createCaret(window, nullptr, 4, 20);
    setCaretPos(58, 50);  // half over the red, half over the white
    showCaret(window);
    qttesting::pumpUntilIdle();

    QWidget* surface = qttesting::clientWidget(window);
    auto handed = [&] {
        QWidget* top = surface->window();
        QPoint at = surface->mapTo(top, QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(top->winId(), at.x(), at.y(), surface->width(), surface->height())
            .toImage();
    };
    struct Expect {
        int x, y;
        QRgb colour;
    };
    const Expect expected[] = {
        {58, 50, 0x00FFFF}, {59, 69, 0x00FFFF},  // red under the caret
        {60, 50, 0x000000}, {61, 69, 0x000000},  // white under it
        {57, 50, RED},      {62, 50, WHITE},     // beside it
        {58, 49, RED},      {60, 70, WHITE},     // above and below it
    };
    auto check = [&](const QImage& image, const char* what) {
        for (const Expect& e : expected)
            EXPECT_EQ(pixelAt(image, e.x, e.y), e.colour) << what << " " << e.x << "," << e.y;
    };
    check(handed(), "handed");
    check(shown(window), "rendered");

    Rect topHalf{0, 0, 200, 60};
    invalidateRect(window, &topHalf, false);
    qttesting::pumpUntilIdle();
    check(handed(), "after a paint of its top half");

    hideCaret(window);
    qttesting::pumpUntilIdle();
    EXPECT_EQ(pixelAt(handed(), 58, 50), RED);
    EXPECT_EQ(pixelAt(handed(), 60, 69), WHITE);
    destroyCaret();
    hints->setCursorFlashTime(flash);
}

int threadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

// Klavio's picture shown larger than its 32 pixels comes out as its drawing
// made smaller with every pixel of it taken in (here one drawn at 1024
// pixels and averaged down), at every size, with no seam where one part of
// the draw meets the next; and drawing it starts no threads, which the
// first frame would wait for.
TEST_F(PaintTest, ThePictureShownLargerIsItsDrawingMadeSmaller) {
    Bitmap* picture = loadBitmap(&KLAVIO_RESOURCES, "KLAVIO");
    ASSERT_NE(picture, nullptr);
    Dc* memory = createCompatibleDC(nullptr);
    selectBitmap(memory, picture);
    int threads = threadsOfThisProcess();
    const int sides[] = {40, 56, 64, 72, 120, 136};
    std::vector<QImage> shownAt;
    for (int side : sides) {
        Dc* dc = getDC(window);
        fill(dc, 0, 0, 200, 150, rgb(255, 0, 0));
        stretchBlt(dc, 5, 5, side, side, memory, 0, 0, 32, 32, SRCCOPY);
        releaseDC(window, dc);
        shownAt.push_back(qttesting::keptImage(window).copy());
    }
    EXPECT_EQ(threadsOfThisProcess(), threads);
    deleteDC(memory);
    deleteBitmap(picture);

    const QImage ideal = qtb::drawKeycap(qtb::Keycap::Picture, 1024);
    for (size_t i = 0; i < shownAt.size(); ++i) {
        int side = sides[i];
        const QImage& kept = shownAt[i];
        QImage expected = ideal.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long total = 0;
        int worst = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                QRgb got = pixelAt(kept, 5 + x, 5 + y), want = expected.pixel(x, y);
                int difference = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                           std::abs(qBlue(got) - qBlue(want))});
                total += difference;
                worst = std::max(worst, difference);
            }
        }
        double mean = static_cast<double>(total) / (side * side);
        EXPECT_LE(mean, 4.0) << side;
        EXPECT_LE(worst, 64) << side;
        EXPECT_EQ(pixelAt(kept, 4, 5 + side / 2), RED) << side << ": nothing drawn beside it";
        EXPECT_EQ(pixelAt(kept, 5 + side, 5 + side / 2), RED) << side << ": nor past it";
    }
}

// The picture drawn ahead at start-up is the one a fresh bitmap would make:
// the same pixels, whether the size shown can use it or needs a larger one.
TEST_F(PaintTest, ThePictureDrawnAheadShowsAsOneDrawnWhenShown) {
    auto show = [&](int side) {
        Bitmap* picture = loadBitmap(&KLAVIO_RESOURCES, "KLAVIO");
        Dc* memory = createCompatibleDC(nullptr);
        selectBitmap(memory, picture);
        Dc* dc = getDC(window);
        fill(dc, 0, 0, 200, 150, rgb(255, 0, 0));
        stretchBlt(dc, 5, 5, side, side, memory, 0, 0, 32, 32, SRCCOPY);
        releaseDC(window, dc);
        deleteDC(memory);
        deleteBitmap(picture);
        return qttesting::keptImage(window).copy();
    };
    for (int side : {120, 136}) {
        qtb::drawKeycapAhead();
        QImage ahead = show(side);
        QImage fresh = show(side);
        EXPECT_EQ(ahead, fresh) << side;
    }
}

}  // namespace
