// Where the files live in each way of starting Klavio (a terminal's current folder,
// the launcher's own folder under $XDG_DATA_HOME made on first start, a folder named
// by --folder), what --help and --version say, and the CSV reports, without a display.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/options.h"
#include "tests/support/student_bytes.h"

using qtb::FolderChoice;
using qtb::StartOptions;

namespace {

// Sets an environment variable for one test, and puts back what was there.
class ScopedEnv {
public:
    // The name and the old value are copied into strings, because the pointer getenv returns may
    // stop being valid once the variable is changed. The variable must be read before it is set.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        // A null value removes the variable, which is not the same as setting it to an empty
        // string.
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        // had_ tells a variable that was unset from one that was set but empty, so each goes back
        // to its own state.
        if (had_) setenv(name_.c_str(), old_.c_str(), 1); else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

// Builds an argument list like main's, with the program's name in front, and lets readStartOptions
// work on it. When left is given, it collects the arguments still in the list afterwards, without
// the program's name.
StartOptions read(std::vector<std::string> args, std::vector<std::string>* left = nullptr) {
    args.insert(args.begin(), "klavio");
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not grow or change from here on;
    // that is why the name goes in first.
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null is there as main's argv has it, and argc does not count it.
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    // argc goes in by address because the call lowers it as it takes out the options it knows, so
    // the loop below must use the new count.
    StartOptions options = qtb::readStartOptions(&argc, argv.data());
    if (left)
        for (int i = 1; i < argc; ++i) left->push_back(argv[i]);
    return options;
}

// One start and what should come of it. The choice is compared for each case; the folder only when
// no error is expected.
struct FolderCase {
    const char* name;
    std::vector<std::string> args;
    const char* dataHome;     // XDG_DATA_HOME, null: unset
    FolderChoice choice;
    std::string folder;       // "~" for HOME, "." for the current folder
    // The beginning of the message expected; empty when the start should succeed.
    std::string error;
};

// Replaces only the first character: with here as /work, "./class" becomes /work/class and "."
// becomes /work. A path starting with a slash comes back as it is. rfind with position 0 is a test
// for how the text begins.
std::string expand(const std::string& folder, const std::string& home, const std::string& here) {
    if (folder.rfind("~", 0) == 0) return home + folder.substr(1);
    if (folder.rfind(".", 0) == 0) return here + folder.substr(1);
    return folder;
}

TEST(StartFolder, EachWayOfStartingChoosesItsFolder) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string home = scratch.path().toStdString() + "/home";
    // HOME points into the scratch folder, so the "~" cases do not depend on who runs the test.
    ScopedEnv setHome("HOME", home.c_str());
    const std::string here = QDir::currentPath().toStdString();
    const FolderCase cases[] = {
        {"from a terminal", {}, nullptr, FolderChoice::Current, ".", ""},
        {"from the launcher", {"--desktop"}, "/srv/data", FolderChoice::Desktop, "/srv/data/klavio", ""},
        {"launcher, no XDG_DATA_HOME", {"--desktop"}, nullptr, FolderChoice::Desktop, "~/.local/share/klavio", ""},
        {"launcher, relative XDG_DATA_HOME is ignored", {"--desktop"}, "rel", FolderChoice::Desktop,
         "~/.local/share/klavio", ""},
        {"a folder named", {"--folder", "/srv/class"}, nullptr, FolderChoice::Named, "/srv/class", ""},
        {"a folder named with =", {"--folder=/srv/class"}, nullptr, FolderChoice::Named, "/srv/class", ""},
        {"a relative folder named", {"--folder", "class"}, nullptr, FolderChoice::Named, "./class", ""},
        {"--folder without its folder", {"--folder"}, nullptr, FolderChoice::Named, "", "--folder needs"},
        {"an unknown option", {"--colour"}, nullptr, FolderChoice::Current, ".", "unknown option --colour"},
        {"a class report of the folder in use", {"--class-report"}, nullptr, FolderChoice::Current, ".", ""},
        {"a class report of a folder named", {"--class-report", "/srv/class"}, nullptr, FolderChoice::Named,
         "/srv/class", ""},
        {"the results of a folder named with =", {"--results-csv=/srv/class"}, nullptr, FolderChoice::Named,
         "/srv/class", ""},
        {"a report of the folder --folder names", {"--folder", "/srv/class", "--class-report"}, nullptr,
         FolderChoice::Named, "/srv/class", ""},
        {"a report followed by another option", {"--class-report", "--desktop"}, "/srv/data", FolderChoice::Desktop,
         "/srv/data/klavio", ""},
        {"two reports at once", {"--class-report", "--results-csv"}, nullptr, FolderChoice::Current, ".",
         "--class-report and --results-csv"},
        {"two folders for one report", {"--folder", "/a", "--class-report", "/b"}, nullptr, FolderChoice::Named, "",
         "name the folder once"},
    };
    for (const FolderCase& c : cases) {
        // Made anew for each case and undone at the end of the pass, so one case's XDG_DATA_HOME
        // does not reach the next.
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        StartOptions options = read(c.args);
        EXPECT_EQ(options.choice, c.choice) << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(options.folder, expand(c.folder, home, here)) << c.name;
            EXPECT_EQ(options.error, "") << c.name;
        } else {
            // Only the beginning is compared, so a message may go on with further advice; the
            // whole of it is printed on a mismatch.
            EXPECT_EQ(options.error.rfind(c.error, 0), 0u) << c.name << ": " << options.error;
        }
    }
}

TEST(StartFolder, QtsOwnOptionsAreLeftForQt) {
    std::vector<std::string> left;
    // --desktop stands between two pairs of Qt's options, so this also shows that the values stay
    // with their options and the order is kept.
    StartOptions options = read({"-platform", "offscreen", "--desktop", "-style", "fusion"}, &left);
    EXPECT_EQ(options.choice, FolderChoice::Desktop);
    EXPECT_EQ(left, (std::vector<std::string>{"-platform", "offscreen", "-style", "fusion"}));
}

TEST(StartFolder, TheDesktopFolderIsMadeOnFirstStartAndANamedOneMustExist) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // enterFolder changes the current folder of the whole test process, so the earlier one is kept
    // to return to.
    const QString here = QDir::currentPath();
    // Neither deep nor data exists yet, so entering the folder has to make the parents as well as
    // klavio itself.
    ScopedEnv data("XDG_DATA_HOME", (scratch.path() + "/deep/data").toLocal8Bit().constData());
    StartOptions desktop = read({"--desktop"});
    std::string error;
    ASSERT_TRUE(qtb::enterFolder(desktop, &error)) << error;
    EXPECT_EQ(QDir::currentPath(), scratch.path() + "/deep/data/klavio");

    StartOptions missing = read({"--folder", (scratch.path() + "/nowhere").toStdString()});
    EXPECT_FALSE(qtb::enterFolder(missing, &error));
    EXPECT_EQ(error, "there is no folder " + missing.folder);
    EXPECT_FALSE(QDir(scratch.path() + "/nowhere").exists()) << "a named folder is never made: a typo would scatter";
    // Done before scratch is destroyed, so the process is not left standing in a removed folder.
    QDir::setCurrent(here);
}

// The real program, in each way of starting, run on the offscreen platform
// until its first frame: where it works and what it says.
struct Outcome {
    int exitCode;
    QString out, err;
};

// Runs the built program to its end in a child process. The variables are set in a copy of the
// environment, so the test's own stays as it was.
Outcome runKlavio(const QStringList& args, const QString& workingFolder, const QString& dataHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KLAVIO_EXIT_AFTER_FIRST_FRAME", "1");
    env.insert("XDG_DATA_HOME", dataHome);
    // In a build with AddressSanitizer, a leak report at exit would change the exit code and add
    // to the error output.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.start(KLAVIO_EXECUTABLE, args);
    // Both streams are read after the wait, when all the output has arrived; QProcess gathers it
    // meanwhile, so a full pipe does not stall the child.
    process.waitForFinished(60000);
    return Outcome{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
               QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(StartFolder, TheProgramSaysAndUsesItsFolder) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The program may report its working folder with symbolic links resolved, so the paths
    // expected below are built from the resolved form too.
    const QString root = QDir(scratch.path()).canonicalPath();
    QDir(root).mkpath("class");
    const QString data = root + "/data";

    Outcome help = runKlavio({"--help"}, root + "/class", data);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Files in use:  " + root + "/class (the current folder)")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("/klavio/win.ini")) << "where the profile is read from";

    Outcome launcherHelp = runKlavio({"--desktop", "--help"}, root, data);
    EXPECT_TRUE(launcherHelp.out.contains("Files in use:  " + data + "/klavio (Klavio's own folder)"))
        << launcherHelp.out.toStdString();
    // This has to come before the plain --desktop start below, which makes the folder.
    EXPECT_FALSE(QDir(data).exists()) << "--help makes nothing";

    Outcome version = runKlavio({"--version"}, root, data);
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so nothing but this one line may go to standard output.
    EXPECT_EQ(version.out, QString("klavio %1\n").arg(qtb::klavioVersion()));

    Outcome launcher = runKlavio({"--desktop"}, root, data);
    EXPECT_EQ(launcher.exitCode, 0) << launcher.err.toStdString();
    EXPECT_TRUE(launcher.out.contains("first frame")) << launcher.out.toStdString();
    EXPECT_TRUE(QDir(data + "/klavio").exists()) << "made on first start";

    Outcome wrong = runKlavio({"--folder", root + "/nowhere"}, root, data);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("there is no folder " + root + "/nowhere")) << wrong.err.toStdString();

    Outcome unknown = runKlavio({"stray"}, root, data);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("unknown argument stray")) << unknown.err.toStdString();
}

// The reports run where no display is: no DISPLAY, no WAYLAND_DISPLAY, no
// platform named.
Outcome runReport(const QStringList& args, const QString& workingFolder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Taken out of the inherited environment, so that a desktop session running the tests cannot
    // lend the program its display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // The lesson's time is a count of seconds, and the date printed for it would otherwise vary
    // with the machine's time zone.
    env.insert("TZ", "UTC");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.start(KLAVIO_EXECUTABLE, args);
    process.waitForFinished(60000);
    // Read as UTF-8 whatever the locale, since the report carries a name with an accented letter.
    return Outcome{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

// The file is closed when the function returns, so the bytes are there for the program started
// next. A failed ASSERT leaves only this helper, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(Reports, TheClassAndTheResultsGoToStandardOutputWithoutADisplay) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString root = QDir(scratch.path()).canonicalPath();
    QDir(root).mkpath("class");
    // The name is stored with the single byte EB for its last letter and must come out as UTF-8.
    // The one lesson record has speed 31, so last and best speed are both 31; 1709251200 is
    // midnight UTC on 1 March 2024.
    writeBytes(root + "/class/@@000001", QByteArray::fromStdString(studentHeaderBytes("Zo\xEB", 1, 1, 6, 30, 1) +
                                                                  lessonRecordBytes(2, 31, 96, 1709251200)));
    // The length is given because the second byte is zero, where a plain string would end. This
    // file is too short to be a student's and must not spoil the report for the other.
    writeBytes(root + "/class/@@000002", QByteArray("\x01\x00", 2));
    QByteArray record("General\t42\t97%\t  Mar 05 1995 14:07  Ann\n");
    // The text is 40 bytes long, and zeros fill the record up to 80.
    record.resize(80, '\0');
    writeBytes(root + "/class/RESULTS", record);

    Outcome named = runReport({"--class-report", root + "/class"}, root);
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    // Comparing the whole output also shows that the damaged file adds no row and that its warning
    // stays out of the CSV.
    EXPECT_EQ(named.out, QString::fromUtf8("name,lesson,lessons_completed,last_speed,best_speed,last_accuracy,last_date\n"
                                           "Zoë,4,1,31,31,96,2024-03-01 00:00\n"));
    EXPECT_TRUE(named.err.contains("@@000002")) << "the damaged file is named: " << named.err.toStdString();

    Outcome here = runReport({"--class-report"}, root + "/class");
    EXPECT_EQ(here.out, named.out) << "the current folder when none is named";

    Outcome results = runReport({"--results-csv", root + "/class"}, root);
    EXPECT_EQ(results.exitCode, 0) << results.err.toStdString();
    // The record gives no count of mistakes, so that column is empty; 97% loses its sign, and the
    // date is rewritten with the year first.
    EXPECT_EQ(results.out, "style,speed,mistakes,accuracy,date\nGeneral,42,,97,1995-03-05 14:07\n");

    Outcome missing = runReport({"--class-report", root + "/nowhere"}, root);
    EXPECT_NE(missing.exitCode, 0);
    // Whoever sends the output to a file gets no header or half a table from a failed report.
    EXPECT_EQ(missing.out, "");
    EXPECT_TRUE(missing.err.contains("there is no folder " + root + "/nowhere")) << missing.err.toStdString();

    Outcome help = runReport({"--help"}, root);
    EXPECT_TRUE(help.out.contains("--class-report [FOLDER]")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--results-csv [FOLDER]")) << help.out.toStdString();
}

}  // namespace
