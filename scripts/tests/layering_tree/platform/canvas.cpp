// The platform and the program.
#include "program/shell/main_window.h"
