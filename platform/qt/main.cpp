// The klavio executable: the command line and the folder it chooses, the
// folder of the delivered data files, the reports that need no display, the
// Qt application, and the program's entry point.
#include <QApplication>
#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/qt/nodisplay.h"
#include "platform/qt/displayplatform.h"
#include "platform/qt/keycap.h"
#include "platform/qt/options.h"

namespace {

bool isFolder(const std::string& path) { return access((path + "/.").c_str(), F_OK) == 0; }

// A folder whose entries can be listed: a report of one that cannot would
// look like an empty class.
bool isReadableFolder(const char* path) {
    DIR* folder = opendir(path);
    if (!folder) return false;
    closedir(folder);
    return true;
}

std::string canonical(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Installed, the data sits in ../share/klavio beside bin/; run from the
// build tree, in the source's data/ folder (this file is platform/qt/main.cpp).
std::string deliveredDataFolder() {
    char executable[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length > 0) {
        executable[length] = '\0';
        std::string bin(executable);
        bin.erase(bin.rfind('/'));
        if (isFolder(bin + "/../share/klavio")) return canonical(bin + "/../share/klavio");
    }
    std::string source(__FILE__);
    source.erase(source.rfind('/'));
    return canonical(source + "/../../data");
}

// Reading the font configuration takes some milliseconds of start-up; it
// is done while Qt connects to the display. The library is Qt's own.
std::atomic<bool> fontsRead{false};
void readFontConfiguration() {
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
    fontsRead = true;
}

// Large text is Qt's own scaling, so that the menus, the dialogs and every
// picture grow together and are drawn at the screen's density. It must be
// set before the application is made; a factor the user set already
// (QT_SCALE_FACTOR) is multiplied, not replaced.
void scaleForLargeText(int percent) {
    if (percent == 100) return;
    double factor = percent / 100.0;
    if (const char* own = std::getenv("QT_SCALE_FACTOR")) {
        double given = std::strtod(own, nullptr);
        if (given > 0) factor *= given;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", factor);
    setenv("QT_SCALE_FACTOR", text, 1);
}

}  // namespace

int main(int argc, char** argv) {
    qtb::StartOptions options = qtb::readStartOptions(&argc, argv);
    static const std::string delivered = deliveredDataFolder();
    if (!options.error.empty()) {
        std::fprintf(stderr, "klavio: %s\nTry 'klavio --help' for more information.\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs((qtb::helpText(options, delivered) + qtb::platformHelp(argc, argv)).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("klavio %s\n", qtb::klavioVersion());
        return 0;
    }
    std::string error;
    if (!qtb::enterFolder(options, &error)) {
        std::fprintf(stderr, "klavio: %s\n", error.c_str());
        return 2;
    }
    if (options.report != qtb::Report::None) {
        if (!isReadableFolder(".")) {
            std::fprintf(stderr, "klavio: cannot read the folder %s: %s\n", options.folder.c_str(), std::strerror(errno));
            return 2;
        }
        return klavioReportMain(options.report == qtb::Report::Class ? REPORT_CLASS_CSV : REPORT_RESULTS_CSV,
                                STDOUT_FILENO, STDERR_FILENO);
    }
    // Started from a terminal in some folder, the class seen is that
    // folder's; say so, since an empty class is otherwise a puzzle.
    if (options.choice == qtb::FolderChoice::Current && isatty(STDERR_FILENO))
        std::fprintf(stderr, "klavio: keeping the student files, RESULTS and custom.kvx in %s (klavio --help)\n",
                     options.folder.c_str());

    // Without a display, or with one that cannot be opened, Qt would abort
    // with advice to reinstall it.
    const std::string advice = "Start Klavio on a desktop, or on a virtual display (package xvfb): " +
                               qtb::virtualDisplayCommand(argv[0], options) + "\n";
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "klavio: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n%s",
                     advice.c_str());
        return 1;
    }
    static const std::string settings = qtb::configFolder();
    setSettingsFolder(settings.c_str());
    scaleForLargeText(klavioTextScale());
    // Qt's own event dispatcher does less for every key than GLib's. GLib's
    // main loop is wanted only by the GTK platform theme's own file, colour
    // and font dialogs, which Klavio never opens (the accessibility bridge
    // and the input methods speak D-Bus through Qt). A user's own setting
    // stands. Set before any other thread runs, and left set.
    if (!std::getenv("QT_NO_GLIB")) setenv("QT_NO_GLIB", "1", 1);
    qtb::chooseWaylandBuffers(qtb::chosenPlatform(argc, argv));
    // Every thread allocates from the one heap. Otherwise the first
    // allocation of a thread gives it a heap of its own, whose free pieces no
    // other thread fills: the font configuration read below leaves about
    // 100 kB of them resident for the program's life. Threads here allocate
    // little at the same time, so sharing one heap costs no start-up time.
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 1);
#endif
    std::thread fonts(readFontConfiguration);
    qtb::watchDisplayOpening(advice);
    QApplication application(argc, argv);
    qtb::displayOpened();
    // Connected before the font configuration is read (as on Wayland), the
    // opening screen's picture is drawn meanwhile, which needs no font.
    if (!fontsRead) qtb::drawKeycapAhead();
    fonts.join();
    if (argc > 1) {
        std::fprintf(stderr, "klavio: unknown argument %s\nTry 'klavio --help' for more information.\n", argv[1]);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Klavio"));
    QApplication::setApplicationVersion(QString::fromLatin1(qtb::klavioVersion()));
    // The launcher's name, so a desktop matches the window to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("klavio"));
    setDataFolder(delivered.c_str());
    return klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
}
