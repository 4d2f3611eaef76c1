// A file the layer map does not place.
#include "engine/context.h"
