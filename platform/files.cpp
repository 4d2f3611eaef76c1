// Files in the current directory. (Placeholder until the file layer is built.)
#include "platform/files.h"
