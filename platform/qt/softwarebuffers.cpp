// The hardware buffer integration Qt loads on Wayland by default serves
// OpenGL surfaces, which no window here has: it would cost tens of
// megabytes of drivers and a slower start, and show nothing different.
#include "platform/qt/softwarebuffers.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

namespace qtb {
namespace {

QtMessageHandler passOn = nullptr;

// Qt says, as a warning, that the integration asked for is not there and
// which ones are: for "none" that is what was meant.
void dropNoIntegrationNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    bool notice = type == QtWarningMsg && context.category && std::strcmp(context.category, "qt.qpa.wayland") == 0 &&
                  (text.startsWith(QLatin1String("Failed to load client buffer integration")) ||
                   text.startsWith(QLatin1String("Available client buffer integrations")));
    if (!notice && passOn) passOn(type, context, text);
}

}  // namespace

void useSoftwareBuffers() {
    if (std::getenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) return;
    setenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none", 1);
    passOn = qInstallMessageHandler(dropNoIntegrationNotice);
}

}  // namespace qtb
