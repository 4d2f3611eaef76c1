// The klavio command line and the folder it chooses: started from a
// terminal, the current folder (a class can share one); from the launcher
// (--desktop), Klavio's own folder under $XDG_DATA_HOME; or one named.
#include "platform/qt/options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qtb {
namespace {

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return path.empty() || path == "." ? std::string(here) : std::string(here) + "/" + path;
}

// A base folder of the XDG kind: the variable when it holds an absolute
// path (a relative one is to be ignored), else the fallback under $HOME.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/" + fallback;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p, for the desktop folder and the base folders above it.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return isFolder(path);
}

}  // namespace

const char* klavioVersion() { return KLAVIO_VERSION; }

std::string desktopFolder() { return baseFolder("XDG_DATA_HOME", ".local/share") + "/klavio"; }

std::string configFolder() { return baseFolder("XDG_CONFIG_HOME", ".config") + "/klavio"; }

std::string profilePath() {
    const char* named = std::getenv("KLAVIO_PROFILE");
    if (named && named[0]) return named;
    return baseFolder("XDG_CONFIG_HOME", ".config") + "/klavio/win.ini";
}

StartOptions readStartOptions(int* argc, char** argv) {
    StartOptions options;
    std::string named;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (std::strcmp(arg, "--desktop") == 0) {
            options.choice = FolderChoice::Desktop;
        } else if (std::strcmp(arg, "--folder") == 0 || std::strncmp(arg, "--folder=", 9) == 0) {
            if (arg[8] == '=') {
                named = arg + 9;
            } else if (i + 1 < *argc) {
                named = argv[++i];
            } else {
                options.error = "--folder needs the name of a folder";
            }
            options.choice = FolderChoice::Named;
            if (named.empty() && options.error.empty()) options.error = "--folder needs the name of a folder";
        } else if (arg[0] == '-' && arg[1] == '-' && arg[2] != '\0') {
            // Qt's own options take one dash; two dashes are ours.
            if (options.error.empty()) options.error = std::string("unknown option ") + arg;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    *argc = kept;
    switch (options.choice) {
    case FolderChoice::Current: options.folder = absolute("."); break;
    case FolderChoice::Desktop: options.folder = desktopFolder(); break;
    case FolderChoice::Named: options.folder = absolute(named); break;
    }
    return options;
}

std::string helpText(const StartOptions& options, const std::string& deliveredFolder) {
    std::string text =
        "Usage: klavio [--folder FOLDER | --desktop]\n"
        "Klavio, a touch-typing tutor with lessons, speed tests and a history per student.\n"
        "\n"
        "  --folder FOLDER  keep the student files, RESULTS and custom.kvx in FOLDER\n"
        "  --desktop        keep them in Klavio's own folder, " + desktopFolder() + "\n"
        "                   (made on first start); the desktop launcher starts Klavio so\n"
        "  --help           show this help and exit\n"
        "  --version        print the version and exit\n"
        "\n"
        "Without an option Klavio keeps its files in the current folder, so that a\n"
        "class can share one folder.\n"
        "\n";
    const char* how = options.choice == FolderChoice::Current   ? "the current folder"
                      : options.choice == FolderChoice::Desktop ? "Klavio's own folder"
                                                                : "the folder named";
    text += "Files in use:  " + options.folder + " (" + how + ")\n";
    text += "Style texts and help:  read there first, then from " + deliveredFolder + "\n";
    text += "Printer:  the device entry of [windows] in " + profilePath() + ";\n"
            "          without one the default printer, or with no printer at all\n"
            "          results.pdf and history.pdf in the folder of the files\n";
    return text;
}

bool enterFolder(const StartOptions& options, std::string* error) {
    if (options.choice == FolderChoice::Desktop && !makeFolders(options.folder)) {
        *error = "cannot make the folder " + options.folder + ": " + std::strerror(errno);
        return false;
    }
    if (!isFolder(options.folder)) {
        *error = "there is no folder " + options.folder;
        return false;
    }
    if (chdir(options.folder.c_str()) != 0) {
        *error = "cannot use the folder " + options.folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace qtb
