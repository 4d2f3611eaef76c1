// Painting of the main window: the split into the typing area and the status
// bar strip, the opening screen and the typing view.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* OPENING_TITLE = "Klavio for Windows 1.1";

void paintMainWindow(Dc* dc);
void paintOpeningScreen(Dc* dc);
void paintTypingView(Dc* dc);
