// The klavio command line: which folder keeps the student files, RESULTS and
// custom.kvx (the current one, Klavio's own desktop folder, or one named),
// the --help and --version texts, and the reports that need no window, all
// settled before Qt starts.
#pragma once

#include <string>

namespace qtb {

enum class FolderChoice { Current, Desktop, Named };
// A report written to standard output instead of opening a window.
enum class Report { None, Class, Results };

struct StartOptions {
    FolderChoice choice = FolderChoice::Current;
    std::string folder;  // the folder in use, absolute
    bool help = false;
    bool version = false;
    Report report = Report::None;
    std::string error;   // a wrong command line, said as the user should read it
};

// Takes Klavio's own options out of argv (Qt's are left in place) and works
// out the folder from them and the environment; creates nothing.
StartOptions readStartOptions(int* argc, char** argv);
// $XDG_DATA_HOME/klavio, else ~/.local/share/klavio.
std::string desktopFolder();
// The profile that names the printer: the file KLAVIO_PROFILE names, else
// $XDG_CONFIG_HOME/klavio/win.ini, else ~/.config/klavio/win.ini.
std::string profilePath();
// Where the program keeps its own settings: $XDG_CONFIG_HOME/klavio, else
// ~/.config/klavio.
std::string configFolder();
const char* klavioVersion();  // "1.1"
std::string helpText(const StartOptions& options, const std::string& deliveredFolder);
// Makes the chosen folder the current one, creating the desktop folder on
// first start; false with why in *error when it cannot be had.
bool enterFolder(const StartOptions& options, std::string* error);

}  // namespace qtb
