// A router back in the engine, calling up into the speed test.
#include "engine/states.h"
#include "speedtest/speedtest.h"
