// The menu bar's overflow icon, drawn only when first shown, answers every
// question as the same icon drawn at once does: its pixmaps at every size,
// scale, mode and state, where and how large it paints, and its sizes.
#include <QIcon>
#include <QImage>
#include <QPainter>

#include "platform/qt/backend.h"
#include "tests/qt/qt_test.h"

namespace {

QImage painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode, state);
    return image;
}

TEST(OverflowIcon, DrawnWhenShownItIsTheIconDrawnAtOnce) {
    const QIcon later = qtb::overflowIcon();
    const QIcon atOnce = qtb::overflowIconDrawnAtOnce();
    ASSERT_FALSE(later.isNull());
    const QSize sizes[] = {{8, 8}, {16, 16}, {24, 24}, {12, 20}, {32, 32}};
    const qreal scales[] = {1.0, 1.5, 2.0};
    const QRect places[] = {{0, 0, 16, 16}, {3, 5, 16, 16}, {0, 0, 30, 24}, {2, 2, 10, 10}};
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", state " << state);
            EXPECT_EQ(later.availableSizes(mode, state), atOnce.availableSizes(mode, state));
            for (QSize size : sizes) {
                EXPECT_EQ(later.actualSize(size, mode, state), atOnce.actualSize(size, mode, state));
                for (qreal scale : scales) {
                    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << scale);
                    QPixmap a = later.pixmap(size, scale, mode, state), b = atOnce.pixmap(size, scale, mode, state);
                    EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
                    EXPECT_EQ(a.toImage(), b.toImage());
                }
            }
            for (const QRect& place : places)
                EXPECT_EQ(painted(later, place, mode, state), painted(atOnce, place, mode, state))
                    << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        }
    // It is the chevrons, not a blank.
    QImage shown = later.pixmap(QSize(16, 16), 1.0).toImage();
    int inked = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) inked += qAlpha(shown.pixel(x, y)) != 0;
    EXPECT_GT(inked, 10);
}

}  // namespace
