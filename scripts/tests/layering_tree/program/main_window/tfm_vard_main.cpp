// The main window calls the views and the settings directly.
#include "footprint/view.h"
#include "settings/options.h"
#include "shell/main_window.h"
