// The yardstick for the X benchmark: the least a Qt Widgets typing screen
// can do. One window, a backing image, each typed glyph drawn into the
// image with only its rectangle updated, and a caret that blinks.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

const int CARET_WIDTH = 10;
const int CARET_HEIGHT = 2;

class TypingWindow : public QWidget {
public:
    TypingWindow() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        QFont typed = font();
        typed.setPixelSize(16);
        setFont(typed);
        lineHeight = QFontMetrics(typed).height();
        int flash = QGuiApplication::styleHints()->cursorFlashTime();
        blink.setInterval(flash > 0 ? flash / 2 : 500);
        connect(&blink, &QTimer::timeout, this, [this] {
            caretOn = !caretOn;
            update(caretRect());
        });
        blink.start();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (image.size() == size()) return;
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(Qt::white);
        if (!image.isNull()) QPainter(&grown).drawImage(0, 0, image);
        image = grown;
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect(), image, event->rect());
        if (caretOn) painter.fillRect(caretRect(), Qt::black);
    }

    void keyPressEvent(QKeyEvent* event) override {
        QRect oldCaret = caretRect();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            x = 0;
            y += lineHeight;
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            QPainter painter(&image);
            painter.setFont(font());
            QRect cell(x, y, painter.fontMetrics().horizontalAdvance(event->text()), lineHeight);
            painter.fillRect(cell, Qt::white);
            painter.setPen(Qt::darkGray);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, event->text());
            update(cell);
            x += cell.width();
        } else {
            return;
        }
        if (x + CARET_WIDTH > width()) {
            x = 0;
            y += lineHeight;
        }
        if (y + lineHeight + CARET_HEIGHT > height()) y = 0;
        update(oldCaret);
        update(caretRect());
    }

private:
    QRect caretRect() const { return QRect(x, y + lineHeight, CARET_WIDTH, CARET_HEIGHT); }

    QImage image;
    QTimer blink;
    bool caretOn = true;
    int x = 0, y = 0, lineHeight = 16;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int width = 560, height = 380;
    if (argc > 2 && std::sscanf(argv[1], "%d", &width) == 1 && std::sscanf(argv[2], "%d", &height) == 1) {
        width = width > 50 ? width : 50;
        height = height > 50 ? height : 50;
    }
    TypingWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(width, height);
    window.show();
    return application.exec();
}
