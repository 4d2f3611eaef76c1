// The start of every Qt benchmark program: Qt on the offscreen platform
// unless another one is asked for, and the benchmarks run inside the
// program's own loop once it has started and painted its window; then the
// window is closed and the program ends. Include it from one source file.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "engine/context.h"
#include "platform/platform.h"
#include "platform/qt/qttesting.h"

inline int runBenchmarksInProgram(int& argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    qttesting::onIdle([] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        postMessage(mainWindow, WM_CLOSE, 0, 0);
    });
    return klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL);
}
