// Help, just above the engine, reaching up into the speed test.
#include "helpprint/help.h"
#include "engine/context.h"
#include "speedtest/resultslog.h"
