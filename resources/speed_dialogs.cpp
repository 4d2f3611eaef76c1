// Templates of the speed test dialogs. (Placeholders until the speed test is built.)
#include "resources/dialogs.h"

const DialogTemplate SPEED_DLG = {"SpeedDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
const DialogTemplate RESULTS_DLG = {"ResultsDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
const DialogTemplate CUSTOM_DLG = {"CustomDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
