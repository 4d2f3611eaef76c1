// US key positions on a real X server with a French layout (run by
// scripts/xvfb-layout.sh under Xvfb after setxkbmap fr; skipped elsewhere):
// xdotool presses the keys by their X key codes, where a US keyboard has
// Q A Z W, and the program scores what they type.
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/context.h"
#include "engine/scoring.h"
#include "platform/qt/qttesting.h"
#include "resources/menuids.h"
#include "tests/support/practice_text.h"

namespace {

// X key codes (the evdev codes plus 8) of the keys that say Q, A, Z and W
// on a US keyboard: 16, 30, 44 and 17.
const char* const QAZW_PLACES = "24 38 52 25";

struct Typed {
    int correct = -1;
    int mistakes = -1;
    bool usKeys = false;
};

// Calls then() once ready() holds, looking every 20 ms for up to 5 s, so a
// loaded machine only makes the run slower.
void whenReady(std::function<bool()> ready, std::function<void()> then, int triesLeft = 250) {
    if (ready() || triesLeft == 0) {
        then();
        return;
    }
    QTimer::singleShot(20, [=] { whenReady(ready, then, triesLeft - 1); });
}

// One run of the program: the option turned over first when asked, then
// text put up as a speed test and the four keys pressed once the view has
// the keyboard focus.
Typed runAndType(const char* text, bool toggle) {
    Typed typed;
    qttesting::onIdle([&] {
        if (toggle) sendMessage(mainWindow, WM_COMMAND, IDM_US_KEY_POSITIONS, 0);
        typed.usKeys = isUsKeyPositionsOn();
        putPracticeText({text}, STATE_SPEED_TEST);
        QWidget* view = qttesting::clientWidget(mainWindow);
        qttesting::frameWidget(mainWindow)->activateWindow();
        view->setFocus();
        whenReady([view] { return view->hasFocus() && view->window()->isActiveWindow(); }, [&] {
            QProcess::execute("xdotool", QString("key --delay 30 %1").arg(QAZW_PLACES).split(' '));
            whenReady([] { return correctChars + mistakeCount >= 4; }, [&] {
                typed.correct = correctChars;
                typed.mistakes = mistakeCount;
                postMessage(mainWindow, WM_CLOSE, 0, 0);
            });
        });
    });
    klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
    return typed;
}

}  // namespace

TEST(UsKeysX11, OnAFrenchKeyboardTheUsPlacesTypeQazwAndTheSettingIsKept) {
    QString platform = QGuiApplication::platformName();
    if ((platform != "xcb" && !platform.startsWith("wayland")) || !qEnvironmentVariableIsSet("KLAVIO_FRENCH_XVFB"))
        GTEST_SKIP() << "needs scripts/xvfb-layout.sh";
    std::string folder = std::filesystem::temp_directory_path() / ("klavio-uskeys-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setSettingsFolder(folder.c_str());

    // Off, as at first: the layout's characters, scored as always.
    Typed off = runAndType("aqwz~", false);
    EXPECT_FALSE(off.usKeys);
    EXPECT_EQ(off.correct, 4);
    EXPECT_EQ(off.mistakes, 0);

    Typed on = runAndType("qazw~", true);
    EXPECT_TRUE(on.usKeys);
    EXPECT_EQ(on.correct, 4);
    EXPECT_EQ(on.mistakes, 0);

    Typed restarted = runAndType("qazw~", false);
    EXPECT_TRUE(restarted.usKeys) << "kept across the restart";
    EXPECT_EQ(restarted.correct, 4);
    EXPECT_EQ(restarted.mistakes, 0);

    setSettingsFolder("");
    std::filesystem::remove_all(folder);
}
