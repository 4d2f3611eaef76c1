// The real program started where no window can be opened: no display named,
// an X display nobody serves, a Wayland display that is not there. Each ends
// with status 1 and a message that names what was tried and a command that
// starts Klavio on a virtual display, never with Qt's abort.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An X display number with neither a socket nor a lock file.
QString unservedDisplay() {
    for (int n = 173; n < 400; ++n)
        if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
            return QString(":%1").arg(n);
    return QString();
}

struct DisplayCase {
    const char* name;
    const char* display;         // DISPLAY; "unserved" for a free number, null: unset
    const char* waylandDisplay;  // null: unset
    const char* platform;        // QT_QPA_PLATFORM, null: unset
    const char* tried;           // what the message names ("" for the unserved number)
    const char* commandStart;    // the advice's command up to the program
};

class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplay, EndsWithStatusOneAndAdviceThatWorks) {
    const DisplayCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString display = c.display && QString(c.display) == "unserved" ? unservedDisplay() : QString(c.display);
    ASSERT_TRUE(!c.display || !display.isEmpty()) << "no free display number";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (c.display) env.insert("DISPLAY", display);
    if (c.waylandDisplay) env.insert("WAYLAND_DISPLAY", c.waylandDisplay);
    if (c.platform) env.insert("QT_QPA_PLATFORM", c.platform);
    env.insert("XDG_RUNTIME_DIR", folder.path());
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(KLAVIO_EXECUTABLE, {});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    QString tried = QString(c.tried).replace("unserved", display);
    EXPECT_TRUE(err.contains(tried)) << err.toStdString();
    EXPECT_FALSE(err.contains("Reinstalling")) << err.toStdString();
    // Started by its path from another folder, the advice gives the full
    // path and the folder in use, so it works wherever it is typed.
    const QString folderPath = QDir(folder.path()).canonicalPath();
    QString command = QString(c.commandStart) + QFileInfo(KLAVIO_EXECUTABLE).canonicalFilePath() + " --folder " + folderPath;
    EXPECT_TRUE(err.contains(": " + command + "\n")) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplay,
    ::testing::Values(
        DisplayCase{"NoneNamed", nullptr, nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are unset", "xvfb-run "},
        DisplayCase{"AnXDisplayNobodyServes", "unserved", nullptr, nullptr,
                    "cannot open a window on the display unserved (DISPLAY).", "xvfb-run "},
        DisplayCase{"AWaylandDisplayThatIsNotThere", nullptr, "klavio-test-none", "wayland",
                    "cannot open a window on the display klavio-test-none (WAYLAND_DISPLAY) with the platform wayland "
                    "(QT_QPA_PLATFORM).",
                    "QT_QPA_PLATFORM=xcb xvfb-run "}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
