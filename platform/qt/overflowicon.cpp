// The menu bar's overflow button's icon, two chevrons. It is drawn here,
// because loading Qt's own icon for it makes Qt probe every image format
// plugin at start-up; and it is drawn the first time it is shown, not when
// the menu bar asks for it as it is made: the button is seen only in a
// window too narrow for its menus, and stroking the chevrons' lines runs the
// maths library's arc tangent, whose code and tables would otherwise stay
// resident in every Klavio (about 200 kB).
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

const QIcon& drawnIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QApplication::palette().color(QPalette::ButtonText), 1.5));
        for (int x : {3, 8}) painter.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + 4, 8), QPointF(x, 12)}));
        return QIcon(pixmap);
    }();
    return icon;
}

// Answers every question with the drawn icon's answer, drawing it first.
class LaterIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        drawnIcon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawnIcon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawnIcon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return drawnIcon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LaterIconEngine; }
};

}  // namespace

QIcon overflowIcon() {
    static const QIcon icon(new LaterIconEngine);
    return icon;
}

QIcon overflowIconDrawnAtOnce() { return drawnIcon(); }

}  // namespace qtb
