// The Qt backend's test program: a QApplication (on the offscreen platform
// unless another one is asked for) and the GoogleTest main.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/qt/displayplatform.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own event dispatcher, as the klavio executable runs on.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    // The buffers the klavio executable picks on Wayland.
    qtb::chooseWaylandBuffers(qtb::chosenPlatform(argc, argv));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
