// Klavio at 200 % against 100 % (klavio_pictures with QT_SCALE_FACTOR 1 and 2,
// offscreen): every element twice the size in the same place, drawn at the
// screen's density rather than blown up, and nothing cut.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {

const char* const VIEWS[] = {"opening", "speed-test", "speed-dialog", "results-display", "about", "screen-results",
                             "lesson-results", "keyboard-home"};

// A screen on which every window fits whole at 200 %, so that the two
// sizes can be compared: on a smaller one the windows are held inside it.
bool makePictures(const QString& folder, const char* scale) {
    QString screen = folder + "-screen.json";
    QFile config(screen);
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 2560, "height": 2048, )"
                 R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screen);
    env.insert("QT_SCALE_FACTOR", scale);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    QStringList views;
    for (const char* view : VIEWS) views << view;
    process.start(KLAVIO_PICTURES, {"--only", views.join(','), folder});
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int grey(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

// The picture at 2 brought back to 1 by averaging each 2 x 2 block.
QImage halved(const QImage& big) {
    QImage small(big.width() / 2, big.height() / 2, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    QRgb c = big.pixel(2 * x + dx, 2 * y + dy);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            small.setPixel(x, y, qRgb(r / 4, g / 4, b / 4));
        }
    return small;
}

// How far apart two pictures of one size are, tile by tile: the worst
// tile's mean difference in grey levels. Text drawn at two sizes differs
// a little at the edges of its strokes; a missing or misplaced element
// differs by far more within its tile.
constexpr int TILE = 12;
double worstTile(const QImage& a, const QImage& b, QPoint* where) {
    double worst = 0;
    for (int ty = 0; ty < a.height(); ty += TILE)
        for (int tx = 0; tx < a.width(); tx += TILE) {
            double sum = 0;
            int count = 0;
            for (int y = ty; y < std::min(a.height(), ty + TILE); ++y)
                for (int x = tx; x < std::min(a.width(), tx + TILE); ++x, ++count)
                    sum += std::abs(grey(a.pixel(x, y)) - grey(b.pixel(x, y)));
            if (count && sum / count > worst) {
                worst = sum / count;
                *where = QPoint(tx, ty);
            }
        }
    return worst;
}

// Ink (dark pixels) that one picture has and the other lacks nearby: a
// line or a letter cut off, or drawn in the other's place. Returns the
// share of the ink of either picture that has no match.
bool dark(QRgb c) { return grey(c) < 110; }

bool darkNear(const QImage& image, int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
            if (dark(image.pixel(x, y))) return true;
    return false;
}

double unmatchedInk(const QImage& small, const QImage& big) {
    int ink = 0, unmatched = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            if (dark(small.pixel(x, y))) {
                ++ink;
                unmatched += !darkNear(big, 2 * x - 2, 2 * y - 2, 2 * x + 3, 2 * y + 3);
            }
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            if (dark(big.pixel(x, y))) {
                ++ink;
                unmatched += !darkNear(small, x / 2 - 1, y / 2 - 1, x / 2 + 1, y / 2 + 1);
            }
    return ink ? static_cast<double>(unmatched) / ink : 0;
}

// Lines and edges at 2 are drawn in device pixels: some 2 x 2 block of
// the picture is not one colour wherever an edge runs through the middle
// of a block, which a 1-pixel picture doubled can never show.
bool drawnAtDensity(const QImage& big) {
    int mixed = 0;
    for (int y = 0; y + 1 < big.height(); y += 2)
        for (int x = 0; x + 1 < big.width(); x += 2) {
            QRgb c = big.pixel(x, y);
            mixed += big.pixel(x + 1, y) != c || big.pixel(x, y + 1) != c || big.pixel(x + 1, y + 1) != c;
        }
    return mixed > 0;
}

TEST(Scale, EveryElementDoublesAtTwoAndNothingIsCut) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString one = scratch.path() + "/one", two = scratch.path() + "/two";
    ASSERT_TRUE(makePictures(one, "1"));
    ASSERT_TRUE(makePictures(two, "2"));
    for (const char* view : VIEWS) {
        QImage small(one + "/" + view + ".png");
        QImage big(two + "/" + view + ".png");
        ASSERT_FALSE(small.isNull()) << view;
        ASSERT_FALSE(big.isNull()) << view;
        small = small.convertToFormat(QImage::Format_RGB32);
        big = big.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(big.size(), small.size() * 2) << view;
        if (big.size() != small.size() * 2) continue;
        QPoint where;
        double worst = worstTile(small, halved(big), &where);
        EXPECT_LT(worst, 40.0) << view << ": the tile at " << where.x() << "," << where.y() << " differs by " << worst;
        double ink = unmatchedInk(small, big);
        EXPECT_LT(ink, 0.01) << view << ": lines or letters in one picture have no match in the other (" << ink << ")";
        EXPECT_TRUE(drawnAtDensity(big)) << view << " is a small picture blown up";
    }
}

}  // namespace
