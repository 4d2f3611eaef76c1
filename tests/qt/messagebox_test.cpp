// Message boxes on the Qt backend (caption, icon, buttons and answers by the
// MB_ flags), the other windows' paints and timers going on while one is
// up, and timers waiting behind queued messages, coalesced.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <thread>

#include "tests/qt/qt_test.h"

using namespace qttest;

namespace {

// Checks message boxes and timers by what the user and the windows would see. The boxes are table
// driven: each row pairs flags and a caption with the box they must give, the button to press and
// the answer expected. As messageBox does not return until it is answered, the checks sit in a
// hook registered beforehand, which also presses the button. The timer tests count messages in the
// log shared through received(), once while a box is up and once behind a full queue.
struct BoxCase {
    const char* name;
    uint16_t flags;
    const char* caption;
    const char* expectedTitle;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: Escape
    int answer;
};

// GoogleTest finds this by the argument's type and prints the case's name; otherwise it would dump
// the struct's bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {
protected:
    void TearDown() override {
        // Asked before clearHooks, which would wipe out the evidence: a hook still pending means
        // that its box never came up.
        EXPECT_FALSE(qttesting::hooksPending());
        qttesting::clearHooks();
    }
};

TEST_P(MessageBoxes, ShowsAndAnswersByItsFlags) {
    const BoxCase& c = GetParam();
    bool seen = false;
    qttesting::onMessageBoxShown("Line one\nline two & more", [&](QWidget* widget, Window* owner) {
        seen = true;
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(owner, nullptr);
        // A null caption must show as "Error", as in the WarningOk row; a given one is shown as it
        // is.
        EXPECT_EQ(box->windowTitle(), c.expectedTitle);
        EXPECT_EQ(box->text(), "Line one\nline two & more");
        // Left to itself Qt guesses whether a text is rich text, so the plain format is demanded.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), c.icon);
        // Compares the whole set, so a button too many fails as well as one missing.
        EXPECT_EQ(box->standardButtons(), c.buttons);
        EXPECT_TRUE(box->isModal());
        // A close box, no minimize or maximize box, a size of its own.
        Qt::WindowFlags frame = box->windowFlags();
        EXPECT_TRUE(frame & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(frame & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // Equal limits mean that the box cannot be resized.
        EXPECT_EQ(box->minimumSize(), box->maximumSize());
        // Escape has to answer even where there is no Cancel: IDOK in a box with OK alone,
        // IDCANCEL where Cancel exists.
        if (c.press == QMessageBox::NoButton)
            pressKey(box, Qt::Key_Escape);
        else
            box->button(c.press)->click();
    });
    EXPECT_EQ(messageBox(nullptr, "Line one\nline two & more", c.caption, c.flags), c.answer);
    // Without this the test could pass on the answer alone, with none of the checks in the hook
    // having run.
    EXPECT_TRUE(seen);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxes,
    ::testing::Values(
        BoxCase{"WarningOk", MB_OK | MB_ICONEXCLAMATION, nullptr, "Error", QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
                IDOK},
        BoxCase{"WarningEscape", MB_OK | MB_ICONEXCLAMATION, nullptr, "Error", QMessageBox::Warning, QMessageBox::Ok,
                QMessageBox::NoButton, IDOK},
        BoxCase{"InformationWithCaption", MB_OK | MB_ICONINFORMATION, "Results", "Results", QMessageBox::Information, QMessageBox::Ok,
                QMessageBox::Ok, IDOK},
        BoxCase{"StopIcon", MB_OK | MB_ICONSTOP, "Open File", "Open File", QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok,
                IDOK},
        BoxCase{"QuestionCancel", MB_OKCANCEL | MB_ICONQUESTION, "Save file", "Save file", QMessageBox::Question,
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, IDCANCEL},
        BoxCase{"QuestionEscapeCancels", MB_OKCANCEL | MB_ICONQUESTION, "Save file", "Save file", QMessageBox::Question,
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, IDCANCEL},
        BoxCase{"NoIconOk", MB_OKCANCEL, "Confirm new name", "Confirm new name", QMessageBox::NoIcon,
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, IDOK},
        BoxCase{"YesNoYes", MB_YESNO | MB_ICONQUESTION, "Delete", "Delete", QMessageBox::Question,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
        BoxCase{"YesNoNo", MB_YESNO | MB_ICONQUESTION, "Delete", "Delete", QMessageBox::Question,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

class Timers : public ::testing::Test {
protected:
    void SetUp() override { window = openTestWindow(120, 80); }
    void TearDown() override {
        // Timer 1 is stopped before its window goes. The test with the slow window sets no timer
        // on this one.
        killTimer(window, 1);
        closeTestWindow(window);
    }
    Window* window = nullptr;
};

TEST_F(Timers, PaintsAndTimersGoOnWhileAMessageBoxIsUp) {
    ASSERT_EQ(setTimer(window, 1, 20), 1);
    qttesting::onMessageBoxShown("", [&](QWidget* widget, Window* owner) {
        EXPECT_EQ(owner, window);
        // Cleared here so that the counts cover only the time the box is up; opening the window
        // has already left messages.
        received().clear();
        invalidateRect(window, nullptr, true);
        // Answer only after a while, from Qt's own loop.
        QTimer::singleShot(300, widget, [widget] { qobject_cast<QMessageBox*>(widget)->button(QMessageBox::Ok)->click(); });
    });
    messageBox(window, "Wait", nullptr, MB_OK);
    // One invalidation gives one paint; a window that stayed invalid would be painted over and
    // over.
    EXPECT_EQ(countOf(WM_PAINT), 1);
    // 300 ms at 20 ms a tick allows about 15; asking for 5 leaves room for a slow machine.
    EXPECT_GE(countOf(WM_TIMER), 5);
}

// A window procedure that is slow to answer, so that the timer falls due
// many times while the queue is still full.
int32_t SLOWPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    if (message == WM_USER) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Stopped at its first message, so that a later, regular tick cannot be mistaken for a second
    // one saved up behind the queue.
    if (message == WM_TIMER) killTimer(window, 1);
    return TESTPROC(window, message, wParam, lParam);
}

TEST_F(Timers, ATimerWaitsBehindQueuedMessagesAndComesOnce) {
    WindowClass windowClass{};
    // The window needs a class of its own, as that is what ties SLOWPROC to it.
    windowClass.proc = SLOWPROC;
    windowClass.backgroundSysColour = COLOR_WINDOW;
    windowClass.className = "QtTestSlow";
    ASSERT_TRUE(registerWindowClass(&windowClass));
    Window* slow = createWindow("QtTestSlow", "Slow", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
    // Set before the posts, so it falls due early on: 150 messages of at least 2 ms each take 300
    // ms or more, some 30 periods of 10 ms.
    ASSERT_EQ(setTimer(slow, 1, 10), 1);
    for (int i = 0; i < 150; ++i) postMessage(slow, WM_USER, static_cast<uint16_t>(i), 0);
    qttesting::pumpUntilIdle();

    // Every queued message came before the first timer message.
    size_t firstTimer = received().size();
    // firstTimer starts at the log's size, so with no timer message at all the sum below takes in
    // the whole log, and the final count of one is what fails.
    for (size_t i = 0; i < received().size(); ++i)
        if (received()[i].message == WM_TIMER) {
            firstTimer = i;
            break;
        }
    int userBefore = 0;
    for (size_t i = 0; i < firstTimer; ++i) userBefore += received()[i].message == WM_USER;
    EXPECT_EQ(userBefore, 150);
    // The timer fell due several times meanwhile; that came as one message.
    EXPECT_EQ(countOf(WM_TIMER), 1);
    // The window goes first, since its class is still in use until then.
    destroyWindow(slow);
    unregisterWindowClass("QtTestSlow", nullptr);
}

}  // namespace
