// The yardstick for the X benchmark: the least a Qt Widgets typing screen
// can do. One widget with a backing image; each typed glyph drawn into the
// image with one drawText on a painter kept open, and only its rectangle
// updated. With --caret it also moves and blinks a caret, as a typing
// screen with a caret must.
//
// With --menus it is the toolkit's floor under Klavio's typing screen
// instead: the same window below a menu bar of Klavio's six menus and their
// items, and a dialog of two lines and four buttons that the second menu's
// first item opens and Enter on its first button closes, as Klavio's typing
// screen is reached. What Klavio costs above this is its own.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

const int CARET_WIDTH = 10;
const int CARET_HEIGHT = 2;

class TypingWindow : public QWidget {
public:
    explicit TypingWindow(bool withCaret) : caret(withCaret) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        QFont typed = font();
        typed.setPixelSize(16);
        setFont(typed);
        QFontMetrics metrics(typed);
        lineHeight = metrics.height();
        ascent = metrics.ascent();
        if (!caret) return;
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
        painter.end();
        QImage grown(size(), QImage::Format_RGB32);
        grown.fill(Qt::white);
        if (!image.isNull()) QPainter(&grown).drawImage(0, 0, image);
        image = grown;
        painter.begin(&image);
        painter.setFont(font());
        painter.setPen(Qt::darkGray);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter screen(this);
        screen.drawImage(event->rect(), image, event->rect());
        if (caret && caretOn) screen.fillRect(caretRect(), Qt::black);
    }

    void keyPressEvent(QKeyEvent* event) override {
        QRect oldCaret = caretRect();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            x = 0;
            y += lineHeight;
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            int advance = painter.fontMetrics().horizontalAdvance(event->text().at(0));
            painter.drawText(x, y + ascent, event->text());
            update(x, y, advance, lineHeight);
            x += advance;
        } else {
            return;
        }
        if (x + CARET_WIDTH > width()) {
            x = 0;
            y += lineHeight;
        }
        if (y + lineHeight + CARET_HEIGHT > height()) {
            y = 0;
            image.fill(Qt::white);
            update();
        }
        if (!caret) return;
        // A caret that has moved shows at once and stays a whole phase.
        caretOn = true;
        blink.start();
        update(oldCaret);
        update(caretRect());
    }

private:
    QRect caretRect() const { return QRect(x, y + lineHeight, CARET_WIDTH, CARET_HEIGHT); }

    QImage image;
    QPainter painter;
    QTimer blink;
    bool caret;
    bool caretOn = true;
    int x = 0, y = 0, lineHeight = 16, ascent = 12;
};

// Klavio's menus as they open at first: depth 0 a menu of the bar, 1 its
// items, 2 the items of a pop-up within it; "-" a separator. A checked item
// shows its check mark and a greyed one is disabled, as in Klavio.
enum { CHECKED = 1, GREYED = 2 };
struct MenuEntry {
    int depth;
    const char* text;
    int flags = 0;
};
const MenuEntry MENUS[] = {
    {0, "&File"}, {1, "&New..."}, {1, "&Open...\tCtrl+O"}, {1, "&Tidy..."}, {1, "&Class report..."}, {1, "-"},
    {1, "&Exit"},
    {0, "&Speed"}, {1, "&Start test..."}, {1, "-"}, {1, "&General", CHECKED}, {1, "&Legal"}, {1, "&Medical"},
    {1, "&Techno"}, {1, "&Custom"}, {1, "-"}, {1, "&Define custom..."}, {1, "-"}, {1, "&Results display"},
    {1, "Results &Print"},
    {0, "&Tutorial"}, {1, "&Start tutorial..."}, {1, "-"}, {1, "&WPM threshold..."}, {1, "&Number of screens..."},
    {1, "&Lesson number..."}, {1, "-"}, {1, "&Finger placement"}, {2, "&Home keys"}, {2, "&This lesson", GREYED},
    {2, "&Any key"}, {1, "-"}, {1, "&History display", GREYED}, {1, "History &Print", GREYED},
    {0, "&Game"}, {1, "&Start game..."},
    {0, "&Options"}, {1, "&Beeper\tF2", CHECKED}, {1, "&Status bar\tF3", CHECKED}, {1, "&US key positions"},
    {1, "&High contrast"}, {1, "&Large text"}, {2, "&Off"}, {2, "&150 %"}, {2, "&200 %"},
    {0, "&Help"}, {1, "&Overview"}, {1, "&Speed"}, {2, "&Overview"}, {2, "&Style"}, {2, "&Results"},
    {1, "&Tutorial"}, {2, "&Overview"}, {2, "&WPM threshold"}, {2, "&Number of screens"}, {2, "&Lesson number"},
    {2, "&History display"}, {1, "&Game"}, {1, "O&ptions"}, {2, "&Beeper"}, {2, "&Status bar"},
    {2, "&US key positions"}, {2, "&High contrast"}, {2, "&Large text"}, {1, "-"}, {1, "&About..."},
};

void runDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Speed Test"));
    auto* lines = new QVBoxLayout(&dialog);
    lines->addWidget(new QLabel(QStringLiteral("Select WARM UP for some practice, or")));
    lines->addWidget(new QLabel(QStringLiteral("Select REAL TEST to start the actual speed test.")));
    auto* buttons = new QHBoxLayout;
    lines->addLayout(buttons);
    QPushButton* first = nullptr;
    for (const char* text : {"Warm Up", "Real Test", "Cancel", "Help"}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        buttons->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        if (!first) first = button;
    }
    first->setFocus();
    dialog.exec();
}

// The menu bar over the typing window, in one window of the given size.
QWidget* withMenus(TypingWindow* typing) {
    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QMenuBar(frame);
    column->setMenuBar(bar);
    column->addWidget(typing);
    QMenu* menu = nullptr;
    QMenu* inner = nullptr;
    bool startTest = true;
    for (const MenuEntry& entry : MENUS) {
        QString text = QString::fromLatin1(entry.text);
        if (entry.depth == 0) {
            menu = bar->addMenu(text);
            inner = nullptr;
            continue;
        }
        QMenu* into = entry.depth == 2 ? inner : menu;
        if (std::strcmp(entry.text, "-") == 0) {
            into->addSeparator();
            continue;
        }
        // An item followed by deeper ones is a pop-up.
        const MenuEntry* next = &entry + 1;
        if (entry.depth == 1 && next < MENUS + sizeof MENUS / sizeof MENUS[0] && next->depth == 2) {
            inner = menu->addMenu(text);
            continue;
        }
        QAction* action = into->addAction(text);
        action->setCheckable(entry.flags & CHECKED);
        action->setChecked(entry.flags & CHECKED);
        action->setEnabled(!(entry.flags & GREYED));
        if (entry.depth == 1 && text == QStringLiteral("&Start test...") && startTest) {
            startTest = false;
            QObject::connect(action, &QAction::triggered, frame, [frame, typing] {
                runDialog(frame);
                typing->setFocus();
            });
        }
    }
    typing->setFocus();
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int width = 560, height = 380;
    if (argc > 2 && std::sscanf(argv[1], "%d", &width) == 1 && std::sscanf(argv[2], "%d", &height) == 1) {
        width = width > 50 ? width : 50;
        height = height > 50 ? height : 50;
    }
    bool caret = false, menus = false;
    for (int i = 3; i < argc; ++i) {
        caret = caret || std::strcmp(argv[i], "--caret") == 0;
        menus = menus || std::strcmp(argv[i], "--menus") == 0;
    }
    auto* typing = new TypingWindow(caret);
    QWidget* window = menus ? withMenus(typing) : typing;
    window->setWindowTitle(QStringLiteral("Minimal"));
    window->resize(width, height);
    window->show();
    int code = application.exec();
    delete window;
    return code;
}
