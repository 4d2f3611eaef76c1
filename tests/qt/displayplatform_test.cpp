// The platform Klavio says (klavio --help) and opens: Qt's own choice from
// its option, QT_QPA_PLATFORM and the desktop session; and on Wayland the
// buffer integration the user named stands.
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/displayplatform.h"

namespace {

// Sets the variables of a case (null: unset) and puts them back after it.
class Environment {
public:
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct PlatformCase {
    const char* name;
    const char* option;  // -platform's value, or null
    const char* qpa;     // QT_QPA_PLATFORM
    const char* session; // XDG_SESSION_TYPE
    const char* expected;
    const char* said;    // in platformHelp
};

const PlatformCase PLATFORM_CASES[] = {
    {"NothingNamed", nullptr, nullptr, nullptr, "xcb", "Display:  X11"},
    {"AnX11Session", nullptr, nullptr, "x11", "xcb", "Display:  X11"},
    {"AWaylandSession", nullptr, nullptr, "wayland", "wayland", "Display:  Wayland"},
    {"TheVariableOverTheSession", nullptr, "xcb", "wayland", "xcb", "Display:  X11"},
    {"TheFirstOfAList", nullptr, "wayland;xcb", nullptr, "wayland", "Display:  Wayland"},
    {"AVariableWithOptions", nullptr, "offscreen:fontconfig", nullptr, "offscreen", "Qt's platform offscreen"},
    {"TheOptionOverAll", "wayland", "xcb", "x11", "wayland", "Display:  Wayland"},
};

TEST(DisplayPlatform, IsTheOneQtPicks) {
    for (const PlatformCase& c : PLATFORM_CASES) {
        SCOPED_TRACE(c.name);
        Environment environment{{"QT_QPA_PLATFORM", c.qpa}, {"XDG_SESSION_TYPE", c.session},
                                {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", nullptr}};
        std::string program = "klavio", flag = "-platform", value = c.option ? c.option : "";
        char* args[] = {program.data(), flag.data(), value.data(), nullptr};
        int argc = c.option ? 3 : 1;
        EXPECT_EQ(qtb::chosenPlatform(argc, args), c.expected);
        EXPECT_NE(qtb::platformHelp(argc, args).find(c.said), std::string::npos) << qtb::platformHelp(argc, args);
    }
}

TEST(DisplayPlatform, TheUsersChoiceOfWaylandBuffersStands) {
    Environment environment{{"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl"}, {"QT_QPA_PLATFORM", "wayland"}};
    qtb::chooseWaylandBuffers("wayland");
    EXPECT_STREQ(std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), "wayland-egl");
    char program[] = "klavio";
    char* args[] = {program, nullptr};
    EXPECT_NE(qtb::platformHelp(1, args).find("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl, as set"),
              std::string::npos);
}

TEST(DisplayPlatform, X11IsGivenNoWaylandBuffers) {
    Environment environment{{"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", nullptr}};
    qtb::chooseWaylandBuffers("xcb");
    EXPECT_EQ(std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), nullptr);
}

TEST(DisplayPlatform, KlavioHelpSaysIt) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("WAYLAND_DISPLAY", "wayland-7");
    env.remove("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION");
    process.setProcessEnvironment(env);
    process.start(KLAVIO_EXECUTABLE, {"--help"});
    ASSERT_TRUE(process.waitForFinished(60000));
    QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(out.contains("Display:  Wayland (Qt's platform wayland, display wayland-7)")) << out.toStdString();
    EXPECT_TRUE(out.contains("buffers: ")) << out.toStdString();
}

}  // namespace
