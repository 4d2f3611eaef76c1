// The speed test: help and students are below it, printing is above.
#include "helpprint/help.h"
#include "students/studentfile.h"
#include "helpprint/print.h"
