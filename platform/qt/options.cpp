// The klavio command line and the folder it chooses: started from a
// terminal, the current folder (a class can share one); from the launcher
// (--desktop), Klavio's own folder under $XDG_DATA_HOME; or one named.
#include "platform/qt/options.h"

#include "platform/qt/keyboardlayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qtb {
namespace {

// Turns the command line and a few environment variables into a StartOptions, then makes the
// folder it names the current one. readStartOptions comes first: it strips the words it knows from
// argv, leaves a mistake as text in error and settles the folder once all words are read. helpText
// and enterFolder both rely on that folder. Relative names are resolved against the folder the
// program was started in, so the options must be read before enterFolder changes it.
std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    // Fails when the current folder has been removed or its path does not fit; the name then stays
    // relative.
    if (!getcwd(here, sizeof here)) return path;
    // Started in /home/class, "lessons" gives /home/class/lessons, while "" and "." give
    // /home/class. Dots inside a longer path are not resolved.
    return path.empty() || path == "." ? std::string(here) : std::string(here) + "/" + path;
}

// A base folder of the XDG kind: the variable when it holds an absolute
// path (a relative one is to be ignored), else the fallback under $HOME.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the fallback lies under the current folder.
    return std::string(home && home[0] ? home : ".") + "/" + fallback;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a folder counts; a path that cannot be examined does not.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p, for the desktop folder and the base folders above it.
bool makeFolders(const std::string& path) {
    // The search starts at 1 to skip the leading slash: /a/b makes /a, then /a/b.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        // A part that exists already is no failure. It may be a plain file, which is why the whole
        // path is checked at the end.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        // Must leave before the loop's step, where npos + 1 would wrap to 0 and start the search
        // over.
        if (slash == std::string::npos) break;
    }
    return isFolder(path);
}

// The report option that arg is, alone or with "=FOLDER"; null for any other.
const char* reportOption(const char* arg) {
    for (const char* option : {"--class-report", "--results-csv"}) {
        size_t length = std::strlen(option);
        // The character after the name decides: "--class-report=x" matches, "--class-reports" does
        // not. Equal prefixes mean arg is at least that long, so reading it stays within the
        // string.
        if (std::strncmp(arg, option, length) == 0 && (arg[length] == '\0' || arg[length] == '=')) return option;
    }
    return nullptr;
}

}  // namespace

const char* klavioVersion() { return KLAVIO_VERSION; }

std::string desktopFolder() { return baseFolder("XDG_DATA_HOME", ".local/share") + "/klavio"; }

std::string configFolder() { return baseFolder("XDG_CONFIG_HOME", ".config") + "/klavio"; }

std::string profilePath() {
    const char* named = std::getenv("KLAVIO_PROFILE");
    // Taken as it stands, even when relative; an empty value counts as not set.
    if (named && named[0]) return named;
    return baseFolder("XDG_CONFIG_HOME", ".config") + "/klavio/win.ini";
}

StartOptions readStartOptions(int* argc, char** argv) {
    StartOptions options;
    // The folder as typed, used only if the choice is still Named after the last word.
    std::string named;
    // Where the next word left for Qt goes; argv[0] stays. It never passes i, so only words
    // already read are overwritten.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(arg, "--version") == 0) {
            options.version = true;
        } else if (std::strcmp(arg, "--desktop") == 0) {
            // --desktop and --folder do not exclude each other: the later one decides.
            options.choice = FolderChoice::Desktop;
        } else if (std::strcmp(arg, "--folder") == 0 || std::strncmp(arg, "--folder=", 9) == 0) {
            // "--folder" has 8 characters, so arg[8] is either the end of the word or the "=", and
            // the name starts at 9.
            if (arg[8] == '=') {
                named = arg + 9;
            } else if (i + 1 < *argc) {
                // The next word is taken whatever it looks like: "--folder --desktop" names a
                // folder called --desktop.
                named = argv[++i];
            } else {
                options.error = "--folder needs the name of a folder";
            }
            options.choice = FolderChoice::Named;
            // Catches "--folder=" and an empty next word; an error already noted is kept.
            if (named.empty() && options.error.empty()) options.error = "--folder needs the name of a folder";
        } else if (const char* option = reportOption(arg)) {
            Report report = std::strcmp(option, "--class-report") == 0 ? Report::Class : Report::Results;
            // The same report asked for twice is accepted.
            if (options.report != Report::None && options.report != report && options.error.empty())
                options.error = "--class-report and --results-csv cannot go together";
            options.report = report;
            // The folder is optional: the next word, unless it is an option.
            std::string folder;
            size_t length = std::strlen(option);
            if (arg[length] == '=')
                folder = arg + length + 1;
            else if (i + 1 < *argc && argv[i + 1][0] != '-')
                folder = argv[++i];
            // Without a folder of its own the report leaves the choice as it was, so --desktop
            // --class-report reads the desktop folder.
            if (!folder.empty()) {
                // Compared as typed: after "--folder x", "--class-report x" passes, but "./x"
                // counts as a second folder.
                if (options.choice == FolderChoice::Named && named != folder && options.error.empty())
                    options.error = "name the folder once";
                options.choice = FolderChoice::Named;
                named = folder;
            }
        } else if (arg[0] == '-' && arg[1] == '-' && arg[2] != '\0') {
            // Qt's own options take one dash; two dashes are ours.
            if (options.error.empty()) options.error = std::string("unknown option ") + arg;
        } else {
            // Plain words, words with one dash and a bare "--" stay, in their order.
            argv[kept++] = argv[i];
        }
    }
    // Keeps the null that ends argv after the list has shrunk; with nothing removed it lands on
    // the old one.
    argv[kept] = nullptr;
    *argc = kept;
    // Done even when help or an error is set, since helpText prints the folder.
    switch (options.choice) {
    case FolderChoice::Current: options.folder = absolute("."); break;
    case FolderChoice::Desktop: options.folder = desktopFolder(); break;
    case FolderChoice::Named: options.folder = absolute(named); break;
    }
    return options;
}

// Besides the fixed text it reports what is in effect for this start, so options must come from
// readStartOptions.
std::string helpText(const StartOptions& options, const std::string& deliveredFolder) {
    std::string text =
        "Usage: klavio [--folder FOLDER | --desktop]\n"
        "       klavio --class-report [FOLDER]\n"
        "       klavio --results-csv [FOLDER]\n"
        "Klavio, a touch-typing tutor with lessons, speed tests and a history per student.\n"
        "\n"
        "  --folder FOLDER  keep the student files, RESULTS and custom.kvx in FOLDER\n"
        "  --desktop        keep them in Klavio's own folder, " + desktopFolder() + "\n"
        "                   (made on first start); the desktop launcher starts Klavio so\n"
        "  --class-report [FOLDER]\n"
        "                   write the class of FOLDER (or of the folder in use) as CSV to\n"
        "                   standard output and exit, no display needed: one row per\n"
        "                   student, sorted by name, with the columns\n"
        "                   name,lesson,lessons_completed,last_speed,best_speed,\n"
        "                   last_accuracy,last_date (lesson: the one the student starts\n"
        "                   next; speeds in words per minute, accuracy in per cent,\n"
        "                   date as YYYY-MM-DD HH:MM local time). Student files that\n"
        "                   cannot be read are named on standard error and left out;\n"
        "                   the exit status is 0 when the folder could be read\n"
        "  --results-csv [FOLDER]\n"
        "                   write the speed tests of RESULTS in FOLDER (or in the folder\n"
        "                   in use) as CSV to standard output, oldest first, and exit:\n"
        "                   style,speed,mistakes,accuracy,date (RESULTS keeps no\n"
        "                   count of mistakes, so that column is empty)\n"
        "  --help           show this help and exit\n"
        "  --version        print the version and exit\n"
        "\n"
        "Without an option Klavio keeps its files in the current folder, so that a\n"
        "class can share one folder. The reports are UTF-8 CSV with LF line ends;\n"
        "File > Class report shows the class and saves it as class.csv.\n"
        "\n";
    const char* how = options.choice == FolderChoice::Current   ? "the current folder"
                      : options.choice == FolderChoice::Desktop ? "Klavio's own folder"
                                                                : "the folder named";
    text += "Files in use:  " + options.folder + " (" + how + ")\n";
    text += "Style texts and help:  read there first, then from " + deliveredFolder + "\n";
    text += "Printer:  the device entry of [windows] in " + profilePath() + ";\n"
            "          without one the default printer, or with no printer at all\n"
            "          results.pdf and history.pdf in the folder of the files\n";
    std::string found;
    // Asked in a statement of its own, so that found is filled before the text below reads it. An
    // empty layout is shown as unknown, still with what was found.
    std::string layout = desktopKeyboardLayout(&found);
    text += "Keyboard layout:  " + (layout.empty() ? std::string("unknown") : layout) + " (" + found + ");\n"
            "          the lessons teach the US key positions, which Options > US key\n"
            "          positions teaches on any layout\n";
    return text;
}

bool enterFolder(const StartOptions& options, std::string* error) {
    // Only the desktop folder is created. A mistyped --folder ends in the error below instead of a
    // new, empty folder.
    if (options.choice == FolderChoice::Desktop && !makeFolders(options.folder)) {
        *error = "cannot make the folder " + options.folder + ": " + std::strerror(errno);
        return false;
    }
    if (!isFolder(options.folder)) {
        *error = "there is no folder " + options.folder;
        return false;
    }
    // A folder that exists can still refuse entry, for example without search permission. Once
    // this succeeds, relative file names throughout the program mean files in this folder.
    if (chdir(options.folder.c_str()) != 0) {
        *error = "cannot use the folder " + options.folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace qtb
