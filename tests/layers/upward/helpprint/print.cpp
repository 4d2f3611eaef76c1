// Printing stands above the speed test and students and may use help.
#include "helpprint/print.h"
#include "speedtest/resultslog.h"
#include "students/studentfile.h"
#include "helpprint/help.h"
