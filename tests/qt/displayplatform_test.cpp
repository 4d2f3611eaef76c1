// The platform Klavio says (klavio --help) and opens: Qt's own choice from
// its option, QT_QPA_PLATFORM and the desktop session; and on Wayland the
// buffers, from what the compositor offers, or the integration the user
// named.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/displayplatform.h"

namespace {

// Sets the variables of a case (null: unset) and puts them back after it.
class Environment {
public:
    // Each old value is copied into a string before the variable changes, since the pointer getenv
    // returns may not outlive a later setenv. A variable that was unset is kept as nullopt, which
    // tells it apart from one that was set but empty.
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
    // Values go back in the order they were listed, so a name may be listed once: with {A, 1} and
    // {A, 2} the second entry would save 1 and leave A at 1. A variable listed as null is also put
    // back when the code under test set it in the meantime.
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
    // The bare platform name chosenPlatform must return, without options such as ":fontconfig".
    const char* expected;
    // Searched for as a part of the help, so the rest of its wording is free to change.
    const char* said;    // in platformHelp
};

// Together the rows fix the order of precedence: the option beats QT_QPA_PLATFORM, which beats the
// session type, and with none of them the answer is xcb. A list counts by its first entry:
// "wayland;xcb" gives wayland.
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
        // Made anew for each row, so one row's variables are put back before the next row sets its
        // own. Those a row leaves null are unset, which keeps the session the tests run in from
        // deciding the result.
        Environment environment{{"QT_QPA_PLATFORM", c.qpa}, {"XDG_SESSION_TYPE", c.session},
                                {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", nullptr}};
        // A std::string must not be built from a null pointer, hence the empty value for a row
        // without an option.
        std::string program = "klavio", flag = "-platform", value = c.option ? c.option : "";
        char* args[] = {program.data(), flag.data(), value.data(), nullptr};
        // The array holds the flag and its value in every row; an argc of 1 is what hides them
        // from the code under test.
        int argc = c.option ? 3 : 1;
        EXPECT_EQ(qtb::chosenPlatform(argc, args), c.expected);
        EXPECT_NE(qtb::platformHelp(argc, args).find(c.said), std::string::npos) << qtb::platformHelp(argc, args);
    }
}

TEST(DisplayPlatform, TheUsersChoiceOfWaylandBuffersStands) {
    Environment environment{{"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl"}, {"QT_QPA_PLATFORM", "wayland"}};
    // A variable that is already set must come through this call unchanged.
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
    // Unset is expected here, not empty: getenv gives null only for a variable that does not
    // exist.
    EXPECT_EQ(std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), nullptr);
}

// A compositor of its own on a socket in a folder of its own, offering the
// xdg-decoration manager or not (nothing binds it: its name is all a client
// reads), served on a thread of its own until the end of the case.
class Compositor {
public:
    // The global is created before the socket exists, so a client that connects at once already
    // finds it in the registry. The thread starts last, when nothing else in the constructor
    // touches the display.
    explicit Compositor(bool offersDecorations) : display_(wl_display_create()) {
        if (offersDecorations) wl_global_create(display_, &DECORATION_MANAGER, 1, nullptr, nullptr);
        // libwayland places the socket in XDG_RUNTIME_DIR, so the variable points at this object's
        // folder until the constructor ends.
        Environment runtime{{"XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData()}};
        // Kept for the test to assert on, because gtest's ASSERT macros return from the function
        // and cannot be used in a constructor.
        added_ = wl_display_add_socket(display_, SOCKET) == 0;
        serving_ = std::thread([this] {
            while (!stop_) {
                // Waits at most 20 ms for an event, which bounds how long the destructor's join
                // takes after stop_ is set.
                wl_event_loop_dispatch(wl_display_get_event_loop(display_), 20);
                // Events for clients are only queued until they are flushed; without this a client
                // would wait for its answer.
                wl_display_flush_clients(display_);
            }
        });
    }
    // The thread uses the display until it ends, so it is joined before the display is destroyed.
    // The folder is a member and goes after this body, once the socket in it is closed.
    ~Compositor() {
        stop_ = true;
        serving_.join();
        wl_display_destroy(display_);
    }
    bool added() const { return added_; }
    std::string runtimeFolder() const { return runtime_.path().toStdString(); }
    // A connection made as a compositor makes one for a client it starts.
    int connectClient() const {
        // Returns a connected descriptor that the caller must close, or -1. The connection is made
        // as soon as the socket listens, before the serving thread accepts it.
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", runtimeFolder().c_str(), SOCKET);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    static constexpr const char* SOCKET = "klavio-test-compositor";

private:
    // Version 1 with no requests and no events; the version given to wl_global_create may not
    // exceed the one here.
    static constexpr wl_interface DECORATION_MANAGER = {"zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};
    QTemporaryDir runtime_;
    wl_display* display_;
    bool added_ = false;
    // Atomic because the test's thread writes it while the serving thread reads it.
    std::atomic<bool> stop_{false};
    std::thread serving_;
};

// Qt 6.4 draws no window frame without its GL buffers; later ones do.
bool framesNeedGl() { return QT_VERSION < QT_VERSION_CHECK(6, 5, 0); }

TEST(DisplayPlatform, TheBuffersFollowWhoDrawsTheFrames) {
    using qtb::CompositorFrames;
    using qtb::WaylandBuffers;
    struct Case {
        const char* name;
        bool compositor;          // one listens at WAYLAND_DISPLAY
        bool offersDecorations;
        bool handedSocket;        // WAYLAND_SOCKET set, as a compositor that started us sets it
        CompositorFrames frames;
        WaylandBuffers buffers;   // on a Qt that needs GL for frames
        // Checked only on a Qt that needs GL for frames.
        const char* said;
    };
    // The last row offers decorations just as the first does, so the handed-over socket alone
    // turns its answer into Unknown.
    const Case cases[] = {
        {"FramesDrawnByTheCompositor", true, true, false, CompositorFrames::DrawnByCompositor,
         WaylandBuffers::SharedMemoryCompositorFrames, "buffers: shared memory only; the compositor draws the window frames"},
        {"FramesLeftToKlavio", true, false, false, CompositorFrames::LeftToClient, WaylandBuffers::GlForFrames,
         "buffers: Qt's GL integration, which this Qt needs to draw the window"},
        {"NoCompositor", false, false, false, CompositorFrames::Unknown, WaylandBuffers::QtDefault,
         "buffers: as Qt chooses (no compositor answered at klavio-test-compositor)"},
        {"AConnectionHandedOver", true, true, true, CompositorFrames::Unknown, WaylandBuffers::QtDefault,
         "buffers: as Qt chooses (on the connection the compositor handed over)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the environment below, so the variables are put back first and the
        // compositor stops after that.
        std::optional<Compositor> compositor;
        if (c.compositor) compositor.emplace(c.offersDecorations);
        if (compositor) {
            ASSERT_TRUE(compositor->added());
        }
        // With no compositor, the runtime folder is this empty one: no socket of that name can be
        // found there, even if the machine runs a compositor of its own.
        QTemporaryDir empty;
        std::string runtime = compositor ? compositor->runtimeFolder() : empty.path().toStdString();
        int handed = c.handedSocket ? compositor->connectClient() : -1;
        if (c.handedSocket) {
            ASSERT_GE(handed, 0);
        }
        std::string handedName = std::to_string(handed);
        Environment environment{{"XDG_RUNTIME_DIR", runtime.c_str()},
                                {"WAYLAND_DISPLAY", Compositor::SOCKET},
                                {"WAYLAND_SOCKET", c.handedSocket ? handedName.c_str() : nullptr},
                                {"QT_QPA_PLATFORM", "wayland"},
                                {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", nullptr}};
        EXPECT_EQ(qtb::compositorFrames(), c.frames);
        // On Qt 6.5 and later this holds for every row; on Qt 6.4 for the first row alone.
        // FramesLeftToKlavio thus leaves the variable unset on 6.4 and expects "none" on 6.5.
        bool sharedMemory = !framesNeedGl() || c.buffers == WaylandBuffers::SharedMemoryCompositorFrames;
        EXPECT_EQ(qtb::waylandBuffers("wayland"), framesNeedGl() ? c.buffers : WaylandBuffers::SharedMemory);
        char program[] = "klavio";
        char* args[] = {program, nullptr};
        // Built before chooseWaylandBuffers, which may set the variable: a value already there is
        // reported "as set", not with the reason for the choice.
        std::string help = qtb::platformHelp(1, args);
        if (framesNeedGl()) {
            EXPECT_NE(help.find(c.said), std::string::npos) << help;
        }
        qtb::chooseWaylandBuffers("wayland");
        const char* chosen = std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION");
        // EXPECT_STREQ takes a null as equal to another null only, so an empty value would fail
        // where unset is expected.
        EXPECT_STREQ(chosen, sharedMemory ? "none" : nullptr);
        // The handed-over connection is still there for Qt to take.
        if (c.handedSocket) {
            EXPECT_STREQ(std::getenv("WAYLAND_SOCKET"), handedName.c_str());
            // The descriptor stays the test's own, from connectClient to here.
            close(handed);
        }
    }
}

TEST(DisplayPlatform, KlavioHelpSaysIt) {
    // The variables go to the child process alone, so this test has nothing to put back in its own
    // environment.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("WAYLAND_DISPLAY", "wayland-7");
    env.remove("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION");
    process.setProcessEnvironment(env);
    process.start(KLAVIO_EXECUTABLE, {"--help"});
    // False on a timeout and also when the program could not be started.
    ASSERT_TRUE(process.waitForFinished(60000));
    QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(out.contains("Display:  Wayland (Qt's platform wayland, display wayland-7)")) << out.toStdString();
    // Only the label is checked, since what follows depends on the Qt version and on whether a
    // compositor answers at wayland-7.
    EXPECT_TRUE(out.contains("buffers: ")) << out.toStdString();
}

}  // namespace
