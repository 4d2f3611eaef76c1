// The repaint comparison's runner: one case per registered view, each in a
// fresh folder holding the delivered data files, running klavioMain with
// the view's session started from the first idle turn of its loop.
#include "tests/qt/repaint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <gtest/gtest.h>
#include <vector>

#include "engine/context.h"
#include "platform/qt/qttesting.h"

namespace repaint {

namespace {

// Plays each registered view's session against the running program and checks after every step
// that changed pixels reached the window system and that the window equals a full repaint of
// itself. Views register themselves during static initialisation, and each becomes a test case
// whose runView sets up a folder, enters klavioMain and starts the session from an idle hook. The
// session's actions go through Session::step, which acts, settles, checks and then takes new
// reference images. Those images and the handed regions carry over from step to step, so the order
// of these calls matters.
struct View {
    std::string name;
    PrepareFiles prepare;
    SessionScript script;
};

// A static inside a function, because REPAINT_VIEW calls registerView from static initialisers of
// other files, whose order is not fixed; the list is made on first use.
std::vector<View>& views() {
    static std::vector<View> list;
    return list;
}

// What each shown window looked like at the end of the last step, to tell
// the pixels a step changes.
std::vector<std::pair<Window*, QImage>>& shownBefore() {
    // Replaced as a whole by keepShownImages after each step; the Window pointers serve only as
    // keys here.
    static std::vector<std::pair<Window*, QImage>> images;
    return images;
}

// Set by runView before it changes the current folder, as an absolute path, so the images outlive
// the view's temporary folder.
std::filesystem::path& failureFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::string fileSafe(const std::string& text) {
    std::string safe;
    // The cast matters: std::isalnum is undefined for a negative char. "About Klavio" becomes
    // "About-Klavio", and a slash cannot turn the label into a path.
    for (char c : text) safe.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    return safe;
}

std::string windowLabel(Window* window) {
    if (window == qttesting::firstTopLevelWindow()) return "main";
    char title[80] = "";
    getWindowText(window, title, sizeof title);
    return title[0] ? title : "dialog";
}

// Null when the dialog has no vertical scroll bar; the callers assert on that.
QScrollBar* scrollBarOf(Window* dialog) {
    for (QScrollBar* bar : qttesting::frameWidget(dialog)->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Vertical) return bar;
    return nullptr;
}

// The pixels of now that differ from before, as a region of logical pixels;
// against a window seen first (or at another size) that is every pixel
// other than the window's plain background.
QRegion changedPixels(const QImage& before, const QImage& now, QRgb background) {
    // A null image has size 0 by 0, so a window seen for the first time takes the background
    // comparison.
    bool compare = before.size() == now.size();
    qreal ratio = now.devicePixelRatio();
    QRegion changed;
    for (int y = 0; y < now.height(); ++y) {
        // Reads each pixel as a QRgb, so both images must be in a 32-bit format.
        const auto* row = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        const auto* old = compare ? reinterpret_cast<const QRgb*>(before.constScanLine(y)) : nullptr;
        int x = 0;
        while (x < now.width()) {
            // The alpha byte is forced to opaque to match background, which the caller passes as
            // opaque.
            auto differs = [&](int i) { return old ? row[i] != old[i] : (row[i] | 0xFF000000u) != background; };
            if (!differs(x)) {
                ++x;
                continue;
            }
            // A whole run of differing pixels becomes one rectangle, which keeps the region far
            // smaller than one entry per pixel.
            int start = x;
            while (x < now.width() && differs(x)) ++x;
            QRect device(start, y, x - start, 1);
            // Both corners are inclusive and round down, so a logical pixel counts if any device
            // pixel in it changed. At ratio 2, device pixels 5 to 8 of row 3 become logical pixels
            // 2 to 4 of row 1.
            changed += QRect(QPoint(static_cast<int>(device.left() / ratio), static_cast<int>(device.top() / ratio)),
                             QPoint(static_cast<int>(device.right() / ratio), static_cast<int>(device.bottom() / ratio)));
        }
    }
    return changed;
}

std::vector<std::pair<Window*, QImage>>::iterator findShown(Window* window) {
    auto& images = shownBefore();
    return std::find_if(images.begin(), images.end(), [window](const auto& entry) { return entry.first == window; });
}

// Every pixel the step changed must have gone to the window system, or
// the screen keeps showing the old one. What a window system asks to be
// drawn at its own pace (a compositor's frame callbacks) is let in for a
// little while.
bool changesWereHanded(Window* window, const std::string& label) {
    // A deep copy, as the events handled in the loop below may draw on.
    QImage now = qttesting::keptImage(window).copy();
    auto found = findShown(window);
    QImage before = found != shownBefore().end() ? found->second : QImage();
    QRegion missing = changedPixels(before, now, qttesting::background(window).rgb() | 0xFF000000u);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Subtracted piece by piece, so a change painted in several parts passes once the parts
        // together cover it.
        missing -= qttesting::takeHandedRegion(window);
        if (missing.isEmpty()) return true;
        if (clock.elapsed() > 500) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    std::filesystem::create_directories(failureFolder());
    std::string base = (failureFolder() / fileSafe(label)).string();
    if (!before.isNull()) before.save(QString::fromStdString(base + "-before.png"));
    now.save(QString::fromStdString(base + "-drawn.png"));
    // The box around what is left; pixels inside it may have been handed over.
    QRect box = missing.boundingRect();
    ADD_FAILURE() << label << ": pixels drawn were never handed to the window system, within " << box.width() << "x"
                  << box.height() << " at (" << box.x() << ", " << box.y() << "); saved " << base
                  << "-drawn.png (and -before.png)";
    return false;
}

// After the comparison's own repaints: once they are on the window
// system's surface, what each window shows is the start of the next step.
void keepShownImages() {
    // Regions still to come from the full repaints must be taken here, or they would count for the
    // next step and hide pixels it failed to hand over.
    std::vector<Window*> shown = qttesting::shownWindows();
    QElapsedTimer clock;
    clock.start();
    std::vector<QRegion> owed;
    for (Window* window : shown) {
        // Under a dialog's controls Qt paints the controls alone.
        QWidget* client = qttesting::clientWidget(window);
        QRegion area(client->rect());
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) area -= child->geometry();
        owed.push_back(area);
    }
    for (;;) {
        bool all = true;
        for (size_t i = 0; i < shown.size(); ++i) {
            owed[i] -= qttesting::takeHandedRegion(shown[i]);
            all = all && owed[i].isEmpty();
        }
        // Running out of time is no failure here: the images are taken all the same.
        if (all || clock.elapsed() > 500) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    // Starting from empty also drops windows that have closed since the last step.
    shownBefore().clear();
    for (Window* window : shown) shownBefore().emplace_back(window, qttesting::keptImage(window).copy());
}

}  // namespace

// The result exists so that REPAINT_VIEW can initialise a static const bool with the call.
bool registerView(const char* name, PrepareFiles prepare, SessionScript script) {
    views().push_back(View{name, prepare, script});
    return true;
}

bool matchesFullRepaint(Window* window, const std::string& label) {
    // Copied before the window is invalidated, because the repaint draws over the kept image.
    QImage shown = qttesting::keptImage(window).copy();
    invalidateRect(window, nullptr, true);
    updateWindow(window);
    QImage repainted = qttesting::keptImage(window).copy();
    if (shown == repainted) return true;
    int differing = 0, firstX = -1, firstY = -1;
    // With different sizes no pixels are compared, and the failure reports 0 pixels and (-1, -1).
    if (shown.size() == repainted.size()) {
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != repainted.pixel(x, y) && differing++ == 0) {
                    // Reached once, for the first difference in row order, while the count was
                    // still 0.
                    firstX = x;
                    firstY = y;
                }
    }
    std::filesystem::create_directories(failureFolder());
    std::string base = (failureFolder() / fileSafe(label)).string();
    shown.save(QString::fromStdString(base + "-shown.png"));
    repainted.save(QString::fromStdString(base + "-repaint.png"));
    ADD_FAILURE() << label << ": the window differs from a full repaint in " << differing << " pixels, the first at ("
                  << firstX << ", " << firstY << "); saved " << base << "-shown.png and -repaint.png";
    return false;
}

void Session::step(const std::string& name, const std::function<void()>& act) {
    if (act) act();
    qttesting::settleShownWindows();
    // Counted after the action has been handled, so nested steps get lower numbers: after opening
    // as 001, a command whose dialog takes steps 002 and 003 is itself 004.
    std::string number = std::to_string(++steps);
    // Pads to three digits, 7 to 007; the condition keeps the unsigned subtraction from wrapping
    // at four digits or more.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    for (Window* window : qttesting::shownWindows()) {
        std::string label = view + "-" + number + "-" + name + "-" + windowLabel(window);
        // Must come before matchesFullRepaint, whose repaint of the whole window would hand over
        // the very pixels this check looks for.
        if (!changesWereHanded(window, label)) ++failures;
        if (!matchesFullRepaint(window, label)) ++failures;
    }
    keepShownImages();
}

void Session::command(uint16_t id) {
    step("command-" + std::to_string(id), [this, id] { postMessage(mainWindow(), WM_COMMAND, id, 0); });
}

void Session::type(const std::string& text) {
    for (char c : text) {
        std::string name = c == '\r' ? std::string("Enter") : std::string("key-") + c;
        step(name, [c] {
            // Looked up for each character, since the one before may have moved the focus or
            // opened a dialog.
            QWidget* target = qttesting::keyboardTarget();
            // A failed ASSERT leaves only the lambda; step still settles and compares.
            ASSERT_NE(target, nullptr) << "typing with nothing to take the keyboard";
            if (c == '\r')
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::keyClick(target, c);
        });
    }
}

void Session::key(int qtKey, Qt::KeyboardModifiers modifiers) {
    step("key-" + std::to_string(qtKey), [qtKey, modifiers] {
        QWidget* target = qttesting::keyboardTarget();
        ASSERT_NE(target, nullptr) << "a key with nothing to take it";
        QTest::keyClick(target, static_cast<Qt::Key>(qtKey), modifiers);
    });
}

void Session::inDialog(const char* templateName, std::function<void(Window* dialog)> script) {
    // The hook runs later, so it keeps its own copy of the name and script. It also holds this:
    // the session must outlive its hooks, which runView ensures by clearing them before it
    // returns.
    qttesting::onDialogShown(templateName, [this, script, name = std::string(templateName)](QWidget*, Window* dialog) {
        step(name + "-shown", nullptr);
        script(dialog);
    });
}

void Session::answerMessageBox(const std::string& text, const QString& button) {
    qttesting::onMessageBoxShown(text, [this, button](QWidget* widget, Window*) {
        // Compares the box while it is still up; the click below is not a step of its own.
        step("message-box-up", nullptr);
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) {
                b->click();
                return;
            }
        ADD_FAILURE() << "the message box has no button " << button.toStdString();
        // Some button is pressed even so, since the box would otherwise stay open and hold up the
        // session.
        box->buttons().front()->click();
    });
}

void Session::click(Window* dialog, int id) {
    step("click-" + std::to_string(id), [dialog, id] {
        auto* button = qobject_cast<QAbstractButton*>(qttesting::controlWidget(dialog, id));
        ASSERT_NE(button, nullptr) << "no button " << id;
        button->click();
    });
}

void Session::scrollLines(Window* dialog, int lines) {
    // One step per line, so every position on the way is compared: -3 gives three "line-up" steps,
    // and 0 gives none.
    for (int i = 0; i < std::abs(lines); ++i)
        step(lines > 0 ? "line-down" : "line-up", [dialog, lines] {
            QScrollBar* bar = scrollBarOf(dialog);
            ASSERT_NE(bar, nullptr);
            bar->triggerAction(lines > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        });
}

void Session::scrollPages(Window* dialog, int pages) {
    for (int i = 0; i < std::abs(pages); ++i)
        step(pages > 0 ? "page-down" : "page-up", [dialog, pages] {
            QScrollBar* bar = scrollBarOf(dialog);
            ASSERT_NE(bar, nullptr);
            bar->triggerAction(pages > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        });
}

void Session::dragThumb(Window* dialog, int position) {
    step("thumb-" + std::to_string(position), [dialog, position] {
        QScrollBar* bar = scrollBarOf(dialog);
        ASSERT_NE(bar, nullptr);
        // Moves the thumb as a drag would: pressed, moved, released. A scroll bar without tracking
        // changes its value only at the release.
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
    });
}

void Session::wheel(Window* dialog, int notches) {
    for (int i = 0; i < std::abs(notches); ++i)
        step(notches < 0 ? "wheel-down" : "wheel-up", [dialog, notches] {
            QWidget* client = qttesting::clientWidget(dialog);
            ASSERT_NE(client, nullptr);
            QPointF inside(client->width() / 2.0, client->height() / 2.0);
            // 120 is Qt's angle for one ordinary notch, and positive means away from the user, so
            // -2 notches send two events of -120.
            QWheelEvent event(inside, client->mapToGlobal(inside), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(client, &event);
        });
}

// Asked for anew each time, because the session exists before the program has made its window.
Window* Session::mainWindow() const { return qttesting::firstTopLevelWindow(); }

}  // namespace repaint

namespace {

class Repaint : public ::testing::TestWithParam<size_t> {};

// Runs the view's session; the look the program drew in is returned.
bool runView(const repaint::View& view) {
    std::filesystem::path home = std::filesystem::current_path();
    repaint::failureFolder() = home / "repaint-failures";
    // One folder per process: other checkouts may run the same case at once.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("klavio-repaint-" + view.name + "-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, since copy_file fails on a
    // file that already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KLAVIO_SOURCE_DIR) + "/data"))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    std::filesystem::current_path(folder);
    setenv("TZ", "UTC", 1);
    // Runs after the copying and with the new folder current, so it can add to the delivered files
    // or replace them.
    if (view.prepare) view.prepare();

    repaint::Session session;
    session.view = view.name;
    // A new window could have the address of one from the view before and be compared with the
    // wrong image.
    repaint::shownBefore().clear();
    qttesting::takeHandedRegion(nullptr);  // from the first window's first paint on
    bool ran = false, monochrome = false;
    qttesting::onIdle([&] {
        ran = true;
        // Read while the program is running and returned for the tests to check.
        monochrome = isMonochrome();
        session.step("opening", nullptr);
        view.script(session);
        // Queued only after the script has returned, so the program stays open for all of its
        // steps.
        qttesting::onIdle([&] { postMessage(session.mainWindow(), WM_CLOSE, 0, 0); });
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    // Read before clearHooks, which would wipe out the evidence of a dialog that never came.
    bool hooksLeft = qttesting::hooksPending();
    qttesting::clearHooks();
    // Leaves the folder before it is removed.
    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(hooksLeft) << "a dialog or message box of the session never came up";
    EXPECT_EQ(session.failures, 0);
    return monochrome;
}

TEST_P(Repaint, WindowEqualsAFullRepaint) {
    // A theme set in the caller's environment could otherwise make this run monochrome.
    unsetenv("GTK_THEME");
    EXPECT_FALSE(runView(repaint::views()[GetParam()]));
}

// The same sessions in black and white, as a desktop's high-contrast theme
// has the program draw them.
TEST_P(Repaint, WindowEqualsAFullRepaintInHighContrast) {
    setenv("GTK_THEME", "HighContrast", 1);
    // Kept in a variable so that the theme is unset before the check and does not reach later
    // cases.
    bool monochrome = runView(repaint::views()[GetParam()]);
    unsetenv("GTK_THEME");
    EXPECT_TRUE(monochrome);
}

// GoogleTest evaluates the range when it is initialised in main, after the static initialisers, so
// the views of every linked file are counted; three views give indices 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Views, Repaint, ::testing::Range(size_t{0}, repaint::views().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return repaint::views()[info.param].name;
                         });

}  // namespace
