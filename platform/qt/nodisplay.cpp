// Starting where no window can be opened: Qt ends a program whose display
// cannot be opened with an abort and advice to reinstall it; Klavio says
// which display it tried and how to start it on a virtual one.
#include "platform/qt/nodisplay.h"

#include <QString>
#include <QtGlobal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace qtb {
namespace {

// Single quotes around a word the shell would otherwise split or expand.
std::string shellWord(const std::string& word) {
    bool plain = !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                         "0123456789/._+-=:,@%") == std::string::npos;
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string thisProgram() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "klavio";
    path[length] = '\0';
    return path;
}

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* held = nullptr;
std::string* failureAdvice = nullptr;

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "klavio: cannot open a window on %s.\n%s", displaysNamed().c_str(), failureAdvice->c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    held->push_back(HeldMessage{type, context.category ? context.category : "", text});
}

}  // namespace

std::string virtualDisplayCommand(const char* argv0, const StartOptions& options) {
    bool onPath = argv0 && *argv0 && std::strchr(argv0, '/') == nullptr;
    // A virtual display is an X one; a platform named for another would
    // still not open.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    bool otherPlatform = platform && *platform && std::strcmp(platform, "xcb") != 0;
    std::string command = otherPlatform ? "QT_QPA_PLATFORM=xcb xvfb-run " : "xvfb-run ";
    command += shellWord(onPath ? argv0 : thisProgram());
    if (options.choice == FolderChoice::Desktop)
        command += " --desktop";
    else if (options.choice == FolderChoice::Named || !onPath)
        command += " --folder " + shellWord(options.folder);
    return command;
}

std::string displaysNamed() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (!named.empty()) named += " or ";
        named += "the display " + std::string(value) + " (" + variable + ")";
    }
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        named += named.empty() ? "" : " with ";
        named += "the platform " + std::string(platform) + " (QT_QPA_PLATFORM)";
    }
    return named.empty() ? "any display" : named;
}

void watchDisplayOpening(const std::string& advice) {
    held = new std::vector<HeldMessage>;
    failureAdvice = new std::string(advice);
    previousHandler = qInstallMessageHandler(holdOrFail);
}

void displayOpened() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : *held) {
        QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        if (previousHandler)
            previousHandler(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    }
    delete held;
    held = nullptr;
    delete failureAdvice;
    failureAdvice = nullptr;
}

}  // namespace qtb
