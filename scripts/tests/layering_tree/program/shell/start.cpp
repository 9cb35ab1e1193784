// The start that reaches up to the settings window.
#include "settings/options.h"
